#include "gdstabimpexp.h"

#include "gdrw.h"
#include "gdsdatentransfer.h"
#include "gdsmvonbis.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gtextdatei.h"
#include "guiservice.h"
#include "tgdat_erf.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {
const QString kFileNameParam = QStringLiteral("FILENAME");
const QStringList kFields{QStringLiteral("tab"), QStringLiteral("tab_arg"), QStringLiteral("lfdnr"),
                          QStringLiteral("funktion")};

// A part file beside the export's file that no other export writes: two
// instances exporting to one name at once (the instances of two users are
// both numbered 0001 and are offered the same name) would otherwise write
// into one part file and each rename the other's. When none can be made,
// the plain part name is taken, whose creation then says why.
QString ownPartName(const QString &directory, const QString &fileName)
{
    const QString base = fileName + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
    for (int n = 0; n < 100; ++n) {
        const QString candidate =
            base + (n ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".part");
        QFile file(platform::os::nativePath(directory + candidate));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (!file.exists())
            break;  // not taken by another export: it cannot be made at all
    }
    return fileName + QStringLiteral(".part");
}
}  // namespace

GDSTabImpExp::GDSTabImpExp(QWidget *owner) : QWidget(owner), TextFilePath(G_PATH_LOCAL + QStringLiteral("tmp\\"))
{
    setObjectName(QStringLiteral("GDSTabImpExp"));
    hide();
    FileNameDialog = [](QWidget *dialogOwner, GDRW *drw, GVARDefinition *varServ, const QString &setName,
                        GParams &params) { return DatInputDialog(dialogOwner, drw, varServ, setName, params); };
}

GDSTabImpExp::~GDSTabImpExp() = default;

void GDSTabImpExp::ExportTable(const QString &alias, const QString &table, bool unattended, GMRKVonBis &marks,
                               const QString &fileName)
{
    GMRKVonBis working(this);
    working.SetDRW(m_drw);
    QString name = fileName;
    if (!unattended) {
        GDSMVonBis range(this);
        range.SetDRW(m_drw);
        range.SetIMGList(m_imgList);
        range.SetVBFunktion(vbfDump);
        range.SetKanalSource(seVBSource);
        range.SetKanalDestin(seVBDest);
        range.SetMrk(marks);
        range.ExecuteRange();
        // The caller's marks show the range last used.
        marks.Assign(&range.Mrk());
        if (range.FktReturn() == 0)
            return;
    }
    working.Assign(&marks);
    if (!unattended && AskFileName(name) != 1)
        return;
    if (!name.contains(QLatin1Char('!'))) {
        TransferRows(alias, table, TextFilePath, name, troTable, troFile, working);
        return;
    }
    // The new file is written beside the old one and takes its place only
    // when complete: an export that fails (a full disk) keeps the file
    // there was instead of leaving it emptied or cut short.
    name.remove(QLatin1Char('!'));
    // A new installation has no exchange directory until the first export.
    QDir().mkpath(platform::os::nativePath(TextFilePath));
    // A name that is a link stays that link: the file it names is replaced,
    // from beside it, and keeps its rights.
    const QFileInfo named(platform::os::nativePath(TextFilePath + name));
    const bool link = named.isSymLink() && named.exists();
    const QString target = link ? named.canonicalFilePath() : platform::os::nativePath(TextFilePath + name);
    const QString partDirectory = link ? QFileInfo(target).absolutePath() + QLatin1Char('/') : TextFilePath;
    const QString part = ownPartName(partDirectory, link ? QFileInfo(target).fileName() : name);
    const QString partPath = platform::os::nativePath(partDirectory + part);
    try {
        GTextDatei file;
        file.SetFileName(partDirectory + part);
        file.CreateFile(0);
        file.WriteLine(kHeader);
        file.CloseFile();
    } catch (const GAbort &) {
        QFile::remove(partPath);
        throw;
    }
    if (!TransferRows(alias, table, partDirectory, part, troTable, troFile, working)) {
        QFile::remove(partPath);
        return;
    }
    if (QFileInfo::exists(target))
        QFile::setPermissions(partPath, QFile::permissions(target));
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(partPath);
        ShowMessage(QStringLiteral("Rename File\nFile Name=\n") + TextFilePath + name + QStringLiteral("Msg:") +
                    GetDosErrorText(DosErrorCode(error)));
    }
}

void GDSTabImpExp::ImportTable(const QString &fileName, const QString &alias, const QString &table, bool unattended)
{
    GMRKVonBis working(this);
    working.SetDRW(m_drw);
    QString name = fileName;
    if (!unattended && AskFileName(name) != 1)
        return;
    TransferRows(TextFilePath, name, alias, table, troFile, troTable, working);
}

int GDSTabImpExp::AskFileName(QString &fileName)
{
    GParams params;
    params.AddParam(kFileNameParam, QString(), fileName);
    for (;;) {
        const int result = FileNameDialog(this, m_drw, m_varServ, kFormName, params);
        if (result != 1)
            return result;
        GParam *param = nullptr;
        if (params.FindParam(kFileNameParam, QString(), param) && param)
            fileName = param->Value.toString().trimmed();
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('!')))
            return result;
        GTextDatei probe;
        probe.SetFileName(TextFilePath + fileName);
        if (probe.OpenFile(0)) {
            probe.CloseFile();
            return result;
        }
        GMSGText message;
        message.SetDRW(m_drw);
        message.Text = QStringLiteral("Datei ") + TextFilePath + fileName + QStringLiteral(" nicht gefunden");
        message.Status = msNachricht;
        if (m_msgBar) {
            m_msgBar->MSGTxt().Number = 0;
            m_msgBar->MSGTxt().Text = message.Text;
        }
        MsgShow(message);
        params.Clear();
        params.AddParam(kFileNameParam, QString(), fileName);
    }
}

bool GDSTabImpExp::TransferRows(const QString &srcAlias, const QString &srcTable, const QString &dstAlias,
                                const QString &dstTable, GDSTransferObject srcKind, GDSTransferObject dstKind,
                                GMRKVonBis &marks)
{
    GDSDatenTransfer transfer(this);
    transfer.Owner = this;
    transfer.SetDRW(m_drw);
    transfer.SetMsgBar(m_msgBar);
    transfer.SrcKanal = seVBSource;
    transfer.DstKanal = seVBDest;
    transfer.SrcAliasName = srcAlias;
    transfer.SrcTabName = srcTable;
    transfer.DstAliasName = dstAlias;
    transfer.DstTabName = dstTable;
    transfer.SrcFldNames = kFields;
    transfer.DstFldNames = kFields;
    transfer.DTMode = trmVonBis;
    transfer.DTType = trtInsert;
    transfer.DTSrcObject = srcKind;
    transfer.DTDstObject = dstKind;
    transfer.DTSrcSeparator = QStringLiteral(";");
    transfer.DTDstSeparator = QStringLiteral(";");
    transfer.Mrk.Assign(&marks);
    transfer.DstFldValues.Clear();
    bool complete = false;
    try {
        transfer.ExecuteTransfer();
        complete = !transfer.Failed();
    } catch (const std::exception &) {
        // The rows written so far stay; the command ends without a message.
    }
    G_DBG_APLOPTION = false;
    return complete;
}

#include "tgfrm_mnx.h"

// The selector's items: the client's groups, the item sets scanned for a
// call name, the command lines started, the history, and dropped files
// written as items of the client's own group.

#include "gdsadmparam.h"
#include "gdsreadtab.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "ghlpfldlist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "paramtext.h"
#include "querychannel.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/process.h"
#include "platform/os/session.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>
#include <optional>

namespace {

const QString kModule = QString::fromLatin1(TGFRM_MNX::ModuleCode);
const QString kItemSection = QStringLiteral("MNXITEM");
const QString kDropMaster = QStringLiteral("900001");

// A file of the program directory: the configured path ends with its
// separator already, which is not doubled.
QString inProgramDirectory(const QString &name)
{
    return G_PATH_APPL.endsWith(QLatin1Char('\\')) ? G_PATH_APPL + name : G_PATH_APPL + QLatin1Char('\\') + name;
}

// A dropped program as a command line: a path with blanks or quotes goes in
// quotes, so that it stays the program instead of splitting into arguments
// or losing its quotes.
QString commandLineOfFile(const QString &file)
{
    return platform::os::commandLineWord(file);
}

bool hasParam(GParams &params, const QString &name)
{
    bool present = false;
    ParamText(params, name, &present);
    return present;
}


// Call names compare in upper case and in one spelling of their accents:
// a name pasted from a file name may carry "e" and a combining accent where
// the item has "é", and the user sees no difference.
QString callNameKey(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).toUpper();
}

}  // namespace

// ---- Groups and items -----------------------------------------------------------

void TGFRM_MNX::LoadGroups()
{
    m_groups.clear();
    const QString table = QStringLiteral("GFRA000");
    if (!m_drw || !m_drw->Active() || !DefineQueryChannel(m_drw, this, seAct02, G_DB_APPL, table))
        return;
    const int channel = SourceChannel(seAct02);
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(channel);
    if (!desc || desc->IndexDesc.isEmpty() || desc->IndexDesc.first().Fields.size() < 2)
        return;
    const QStringList keys = desc->IndexDesc.first().Fields;
    GDSReadVonBis reader(this);
    reader.SetDRW(m_drw);
    reader.Sender = this;
    reader.TableName = table;
    reader.AliasName = G_DB_APPL;
    reader.AccessKind = atQuery;
    reader.Source = troTable;
    reader.KanalSource = seAct02;
    GMRKVonBis &marks = reader.Mrk();
    marks.ClearMarks();
    for (int i = 0; i < keys.size(); ++i) {
        marks.MFld.append(keys.at(i));
        marks.MVon.AddValue(i == 0 ? G_MANDANT : QStringLiteral(" "));
        marks.MBis.AddValue(i == 0 ? G_MANDANT : QStringLiteral("üü"));
        marks.Comp.AddValue(i == 0 ? QStringLiteral("sqequal") : QStringLiteral("sqgrequ"));
    }
    try {
        for (reader.ReadNextInRange(); reader.Ende != 5; reader.ReadNextInRange())
            m_groups.append(m_drw->GetFieldValue(reader.Search.Kanal, keys.at(1), -1).toString());
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        G_DB_ERRTEXT = e.message();
    }
}

// Items of a master beginning with "9" are the client's own, in the
// application's table; the others are the installation's. False when that
// table cannot be opened (its error text is in G_DB_ERRTEXT): the channel
// then names a table that is not there and must not be read.
bool TGFRM_MNX::switchItemTable(const QString &master)
{
    const bool own = master.startsWith(QLatin1Char('9'));
    return DefineQueryChannel(m_drw, this, seAct03, own ? G_DB_APPL : G_DB_SYS,
                              own ? QStringLiteral("GMNX001") : QStringLiteral("GMNX000"));
}

void TGFRM_MNX::ScanItems(ScanMode mode, const QString &callName, bool &found)
{
    found = false;
    QStringList lines;
    const QString wanted = callNameKey(callName);
    for (const QString &group : std::as_const(m_groups)) {
        const QString master = group + QStringLiteral("001");
        // A group whose item table is missing has no items.
        if (!switchItemTable(master))
            continue;
        m_store->Source = seAct03;
        m_store->Clear();
        if (!m_store->LoadParams(this, m_usage, master, kItemSection))
            continue;
        do {
            GParams *item = m_store->PaL();
            // Only item sections are items (a set may hold other sections).
            if (!item || item->Slave != kItemSection)
                continue;
            CurrentLabel.clear();
            CurrentAlias.clear();
            CurrentProgram.clear();
            CurrentPrgNr.clear();
            CurrentFunction.clear();
            CurrentParams.clear();
            const QString reference = item->Referenz.toUpper();
            if (mode == scanFind && callNameKey(item->Referenz) != wanted)
                continue;
            CurrentLabel = ParamText(*item, QStringLiteral("MNXNAME"));
            CurrentAlias = ParamText(*item, QStringLiteral("PROGALIAS"));
            CurrentProgram = ParamText(*item, QStringLiteral("PROGNAME"));
            CurrentPrgNr = ParamText(*item, QStringLiteral("PRGNR"));
            if (hasParam(*item, QStringLiteral("PARAM")))
                CurrentParams.append(ParamText(*item, QStringLiteral("PARAM")));
            CurrentFunction = ParamText(*item, QStringLiteral("FUNKTION"));
            if (mode == scanFind) {
                found = true;
                CurrentGroup = group;
                return;
            }
            QString display = m_drw->GetMsgText(QStringLiteral("MNX01") + CurrentLabel);
            if (display.contains(QStringLiteral("MNX01")))
                display = CurrentLabel;
            lines.append(reference + QStringLiteral("%%") + display + QStringLiteral("%%") + CurrentProgram
                         + QStringLiteral("%%"));
        } while (m_store->NextSection(true, false));
    }
    if (mode == scanList) {
        std::sort(lines.begin(), lines.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        m_callName->HlpData().HlpList.append(lines);
    }
}

void TGFRM_MNX::RefreshItems()
{
    m_callName->HlpData().HlpList.clear();
    bool found = false;
    ScanItems(scanList, QString(), found);
    CurrentLabel.clear();
    CurrentAlias.clear();
    CurrentProgram.clear();
    CurrentPrgNr.clear();
    CurrentFunction.clear();
    CurrentParams.clear();
    applyFieldHelp();
}

void TGFRM_MNX::applyFieldHelp()
{
    const GHLPData &help = m_callName->HlpData();
    m_helpList->Verwend = help.HlpVerwend;
    m_helpList->Master = help.HlpMaster;
    m_helpList->Slave = help.HlpSlave;
    m_hlpFld = help.HlpFldNb;
    m_hlpCon = help.HlpConNb;
    m_helpList->LoadFieldHelp();
    m_helpList->HlpValList.Clear();
    for (const QString &entry : help.HlpList)
        m_helpList->HlpValList.AddValue(entry);
    // Below two values there is nothing to choose from.
    if (help.HlpList.size() >= 2) {
        m_keyMode[0] = QLatin1Char('0');
        m_softkey->SetSKeyMode(m_keyMode);
    }
}

// ---- Starting -------------------------------------------------------------------

void TGFRM_MNX::StartCallName()
{
    const QString typed = m_callName->Caption();
    if (typed.isEmpty())
        return;
    bool found = false;
    ScanItems(scanFind, typed, found);
    if (!found) {
        CurrentLabel.clear();
        CurrentAlias.clear();
        CurrentPrgNr.clear();
        CurrentFunction.clear();
        CurrentParams.clear();
        CurrentProgram = typed;
    }
    bool started = false;
    if (!(CurrentAlias + CurrentProgram + CurrentPrgNr).isEmpty()) {
        m_callName->SetCaption(QString());
        if (!CurrentAlias.isEmpty())
            ResolveAlias();
        started = StartProgram();
    } else {
        started = found;
    }
    if (!CurrentFunction.isEmpty()) {
        static const struct {
            const char *name;
            int flags;
        } functions[] = {{"LOGOFF", 0}, {"POWEROFF", 8}, {"REBOOT", 2}, {"TERMINATE", 4}, {"SHUTDOWN", 1}};
        for (const auto &f : functions)
            if (CurrentFunction == QLatin1String(f.name))
                ExitWindowsWith(f.flags);
        CurrentFunction.clear();
    }
    m_historyIndex = m_history.size() + 1;
    if (started) {
        AddHistory(typed);
        showMinimized();
    }
}

void TGFRM_MNX::ResolveAlias()
{
    GDSReadTab reader(this);
    reader.SetDRW(m_drw);
    reader.SetTab(QStringLiteral("PG000"));
    reader.SetArgument(CurrentAlias);
    reader.SetLfdNr(0);
    reader.ReadCodeTable(seSysTab, 0);
    if (reader.SrcMsg() != smsgOk) {
        ShowMessage(QStringLiteral("Satz nicht gefunde: PG000 ") + CurrentAlias);
        return;
    }
    QString name = reader.TabVal().trimmed();
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".exe");
    // A name with a directory part, in the Windows or the native form, is used as it is.
    if (!name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')))
        name = inProgramDirectory(name);
    CurrentProgram = name;
}

bool TGFRM_MNX::StartProgram()
{
    QString commandLine = CurrentProgram;
    if (!CurrentParams.isEmpty() && CurrentParams.first() == QLatin1String("OWN")) {
        commandLine += QLatin1Char(' ') + CurrentGroup + QLatin1Char(' ') + CurrentPrgNr;
        CurrentParams.clear();
    } else {
        for (const QString &param : std::as_const(CurrentParams))
            commandLine += QLatin1Char(' ') + param;
    }
    commandLine = m_varServ->EvaluateVariables(commandLine);
    const bool started = m_starter(commandLine);
    m_msgBar->MSGTxt().Values.Clear();
    m_msgBar->MSGTxt().Values.AddValue(commandLine);
    m_msgBar->ShowMessageInBar(QString(), started ? 9 : 23, msNachricht);
    CurrentLabel.clear();
    CurrentAlias.clear();
    CurrentProgram.clear();
    CurrentPrgNr.clear();
    return started;
}

// The session manager checks the user's right itself: there is no privilege
// of this process to switch on first.
bool TGFRM_MNX::ExitWindowsWith(int flags)
{
    using platform::os::SessionEnd;
    SessionEnd how = SessionEnd::LogOff;
    switch (flags) {
    case 0:
        how = SessionEnd::LogOff;
        break;
    case 1:
        how = SessionEnd::ShutDown;
        break;
    case 2:
        how = SessionEnd::Reboot;
        break;
    case 4:
        how = SessionEnd::ForcedLogOff;
        break;
    case 8:
        how = SessionEnd::PowerOff;
        break;
    default:
        return false;
    }
    return platform::os::sessionManager().end(how);
}

void TGFRM_MNX::StartCalendar()
{
    m_starter(inProgramDirectory(QStringLiteral("kln000.exe")));
}

// ---- History --------------------------------------------------------------------

void TGFRM_MNX::AddHistory(const QString &text)
{
    const bool known = std::any_of(m_history.cbegin(), m_history.cend(), [&](const QString &entry) {
        return entry.compare(text, Qt::CaseInsensitive) == 0;
    });
    if (!known)
        m_history.append(text);
    m_historyIndex = m_history.size() + 1;
}

void TGFRM_MNX::HistoryNext()
{
    if (m_history.isEmpty())
        return;
    if (m_historyIndex == 0)
        m_historyIndex = m_history.size();
    m_historyIndex = std::min(m_historyIndex + 1, int(m_history.size()));
    m_callName->SetCaption(m_history.at(m_historyIndex - 1));
}

void TGFRM_MNX::HistoryPrevious()
{
    if (m_history.isEmpty())
        return;
    if (m_historyIndex == 0)
        m_historyIndex = m_history.size();
    m_historyIndex = std::max(m_historyIndex - 1, 1);
    m_callName->SetCaption(m_history.at(m_historyIndex - 1));
}

// ---- Dropped files ----------------------------------------------------------------

void TGFRM_MNX::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TGFRM_MNX::dropEvent(QDropEvent *event)
{
    // The item dialog opens once the drop is over: a modal dialog inside the
    // drop would keep the program the files came from waiting for its end.
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    QMetaObject::invokeMethod(this, [this, urls] { DropFiles(urls); }, Qt::QueuedConnection);
}

void TGFRM_MNX::DropFiles(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isFile())
            AddDroppedFile(info.absoluteFilePath());
    }
}

void TGFRM_MNX::AddDroppedFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return;  // folders are no programs
    // An item's command line has its "$" names expanded when it starts: a
    // path holding "$" would start another program or none.
    if (file.contains(QLatin1Char('$'))) {
        ShowMessage(InLanguage(QStringLiteral("Ein Programm, dessen Pfad \"$\" enthält, kann der Selektor "
                                              "nicht starten:\n"),
                               QStringLiteral("The selector cannot start a program whose path holds \"$\":\n"))
                    + file);
        return;
    }
    GParams params;
    params.AddParam(QStringLiteral("MNXNAME"), QString(), QString());
    params.AddParam(QStringLiteral("PROGNAME"), QString(), commandLineOfFile(file));
    params.AddParam(QStringLiteral("PROGALIAS"), QString(), QString());
    params.AddParam(QStringLiteral("PROGPAR"), QString(), QString());
    params.AddParam(QStringLiteral("CALLNAME"), QString(), QString());
    if (NewItemDialog(params) == 1)
        WriteNewItem(params);
    RefreshItems();
}

int TGFRM_MNX::NewItemDialog(GParams &params)
{
    for (;;) {
        if (m_itemDialog(this, QStringLiteral("FLD-MNXPROGNEW"), params) != 1)
            return 0;
        if (!ParamText(params, QStringLiteral("MNXNAME")).isEmpty()
            && !ParamText(params, QStringLiteral("PROGNAME")).isEmpty())
            return 1;
        GMSGText message;
        message.SetDRW(m_drw);
        MsgShowError(message, QStringLiteral("Selektorbezeichnung und Programmname muss eingegeben werden"), 0,
                     msNachricht, QString());
    }
}

void TGFRM_MNX::WriteNewItem(GParams &params)
{
    // Said as the store says a record it could not write.
    if (!switchItemTable(kDropMaster)) {
        m_msgBar->ShowMessageInBar(G_DB_ERRTEXT, 0, msWarnung);
        return;
    }
    // The last number is read and the new item written under one write
    // lock: a selector adding an item at the same moment would otherwise
    // take the same number, and one item would replace the other.
    std::optional<platform::db::WriteTransaction> transaction;
    try {
        transaction.emplace(m_drw->ChannelDatabase(SourceChannel(seAct03)));
    } catch (const platform::db::DbError &e) {
        m_msgBar->ShowMessageInBar(e.message(), 0, msWarnung);
        return;
    }
    GDSAdmParam store(this);
    store.SetDRW(m_drw);
    store.SetMsgBar(m_msgBar);
    store.Source = seAct03;
    store.Clear();
    store.UserName = GDSAdmParam::kAdminGroup;
    store.Verwend = m_usage;
    store.Master = kDropMaster;
    store.First = true;
    int last = 0;
    for (;;) {
        store.ReadParamRecord();
        if (!store.Found || store.UserName != GDSAdmParam::kAdminGroup || store.Verwend != m_usage
            || store.Master != kDropMaster)
            break;
        // A running number names one row of the set, whatever its section:
        // the new item follows them all rather than writing over another.
        last = std::max(last, store.Lfdnr);
    }

    GParams item;
    item.UserName = GDSAdmParam::kAdminGroup;
    item.Verwend = m_usage;
    item.Master = kDropMaster;
    item.Lfdnr = last + 20;
    item.Slave = kItemSection;
    item.IniTyp = kItemSection;
    item.Referenz = hasParam(params, QStringLiteral("CALLNAME")) ? ParamText(params, QStringLiteral("CALLNAME"))
                                                                 : QStringLiteral("NOTFOUND");
    item.AddParam(QStringLiteral("MNXNAME"), QString(), ParamText(params, QStringLiteral("MNXNAME")));
    item.AddParam(QStringLiteral("PROGNAME"), QString(), ParamText(params, QStringLiteral("PROGNAME")));
    item.AddParam(QStringLiteral("PROGALIAS"), QString(), ParamText(params, QStringLiteral("PROGALIAS")));
    item.AddParam(QStringLiteral("PARAM"), QString(), ParamText(params, QStringLiteral("PROGPAR")));
    item.AddParam(QStringLiteral("CALLNAME"), QString(), ParamText(params, QStringLiteral("CALLNAME")));
    store.SetPaL(&item);
    store.StrComment.clear();
    G_LOGCAV_NAME = kModule;
    G_LOGCOMP_NAME = QStringLiteral("TGFRM_MNX.WriteNewItem");
    G_DBG_PRGOPTION = true;
    const bool written = store.WriteParamRecord(1);
    G_DBG_PRGOPTION = false;
    store.SetPaL(nullptr);
    if (!written)
        return;  // the store has said why; the transaction is rolled back
    try {
        transaction->commit();
    } catch (const platform::db::DbError &e) {
        m_msgBar->ShowMessageInBar(e.message(), 0, msWarnung);
    }
}

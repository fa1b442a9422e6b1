// Running a profile: its definitions read from the code tables, their sides
// opened, the selected conversions run and the sides closed again.

#include "gdataconvert.h"

#include "gconversiontable.h"
#include "gdrw.h"
#include "gdslog.h"
#include "gdsreadtab.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "gtextdatei.h"
#include "guiservice.h"
#include "gvardefinition.h"
#include "ubasdt01.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/filestamp.h"
#include "platform/os/paths.h"

#include <algorithm>

namespace {

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

}  // namespace

bool TextLineReader::Next(QString &line)
{
    for (;;) {
        if (m_next < m_parts.size()) {
            line = m_parts.at(m_next++);
            return true;
        }
        if (m_end)
            return false;
        m_end = m_file.ReadLine();
        m_next = 0;
        m_parts.clear();
        if (m_end && m_file.RecLine().isEmpty())
            return false;
        m_parts = m_file.RecLine().split(QLatin1Char('\r'));
        // A CR that ends the line is its line end, not an empty line.
        if (m_parts.size() > 1 && m_parts.constLast().isEmpty())
            m_parts.removeLast();
    }
}

QStringList ReadTextLines(GTextDatei &file)
{
    QStringList lines;
    TextLineReader reader(file);
    QString line;
    while (reader.Next(line))
        lines.append(line);
    return lines;
}

void ReplaceTextLines(const QString &fileName, const QStringList &lines)
{
    // The text file's rewrite puts the new lines in place only when all of
    // them are out, and keeps a link and the file's rights.
    GTextDatei file;
    file.SetFileName(fileName);
    try {
        file.RewriteFile();
    } catch (const GInOutError &e) {
        ShowMessage(QStringLiteral("Create File on Rewrite \nFile Name=\n") + fileName + QStringLiteral("Msg:")
                    + e.message());
        throw GAbort();
    }
    for (const QString &line : lines)
        file.WriteLine(line);
    file.CloseFile();
}

QString LookupPathCode(GDSReadTab &reader, const QString &code)
{
    // An empty code would read the first row of every code; it stays empty.
    if (code.isEmpty())
        return code;
    reader.SetTab(QStringLiteral("PDI00"));
    reader.SetArgument(code);
    reader.SetLfdNr(0);
    reader.ReadCodeTable(seSysTab, 0);
    if (reader.SrcMsg() != smsgOk || reader.Argument() != code)
        return code;
    return trimmedRight(CopyFromTo(reader.TabVal(), 1, 80));
}

void GDataConvert::StartConvert(const QString &profile)
{
    // A run holds its files until it ends. A second run would free the
    // files the first one is reading and writing; the press that asked for
    // it is dropped.
    if (m_sourceFile)
        return;
    m_errorFlag = false;
    // Lines a run that was cut short left behind belong to no record.
    m_log->LogText.clear();
    m_sourceFile = std::make_unique<GTextDatei>();
    m_destinationFile = std::make_unique<GTextDatei>();
    m_nrDatFile = std::make_unique<GTextDatei>();
    struct FreeFiles {
        GDataConvert &window;
        ~FreeFiles()
        {
            window.m_sourceFile.reset();
            window.m_destinationFile.reset();
            window.m_nrDatFile.reset();
        }
    } freeFiles{*this};

    RunProfile(profile);
    writeLog(GLogEvent::Msg, QStringLiteral("GDataConvert.StartConvert"),
             QStringLiteral("After Conversion - Selection:") + profile + QLatin1Char(' '));
    if (m_errorFlag)
        m_msgBar->ShowMessageInBar(ErrorText(), 0, msInfo);
}

void GDataConvert::RunProfile(const QString &profile)
{
    // An empty name would run the definitions of every profile.
    if (profile.isEmpty() || !m_drw)
        return;
    m_runningProfile = profile;
    // A side a definition lacks takes the previous definition's of this run
    // only; the first definition of a run finds both sides empty.
    m_source = GConvertSide();
    m_destination = GConvertSide();
    if (!m_varServ) {
        m_ownVarServ = new GVARDefinition(this);
        m_ownVarServ->SetDRW(m_drw);
        m_ownVarServ->SetMsgBar(m_msgBar);
        m_varServ = m_ownVarServ;
    }
    GDSReadTab reader(this);
    reader.SetDRW(m_drw);
    reader.SetTab(QStringLiteral("T0180"));
    reader.SetArgument(profile);
    reader.SetLfdNr(0);
    reader.ReadCodeTable(seSysTab, 0);
    while (reader.SrcMsg() == smsgOk && reader.Argument() == profile) {
        const QString argument = reader.Argument();
        const int lfdNr = reader.LfdNr();
        m_definitionName = trimmedRight(CopyFromTo(reader.TabVal(), 1, kDefinitionNameLength));
        ReadDefinition(reader, m_definitionName);
        try {
            OpenChannels();
            m_log->LogText.append(QStringLiteral("Profile:") + m_definitionName + QStringLiteral(" Quelle:")
                                  + m_source.Path + m_source.Name + QStringLiteral(" Ziel:")
                                  + m_destination.Path + m_destination.Name);
            for (const GConversionEntry &entry : SelectConversions(m_source.Format))
                if (entry.Run)
                    entry.Run(*this);
            // The destination's last lines go out when it is closed; a close
            // that fails has lost them, so it ends the run as a failed write
            // does (its box has been shown).
            if (m_destinationFile)
                m_destinationFile->CloseFile();
        } catch (...) {
            CloseFiles();
            throw;
        }
        CloseFiles();
        // Cancel or End closed the window while the definition ran: the run
        // stops here, with that definition's files complete and closed.
        if (m_finished)
            break;

        // The next definition is the first one after the kept running
        // number; a successor read, which needs the kept row, would end the
        // run when the profile was edited meanwhile and that row is gone.
        reader.SetTab(QStringLiteral("T0180"));
        reader.SetArgument(argument);
        reader.SetLfdNr(lfdNr + 1);
        reader.ReadCodeTable(seSysTab, 0);
    }
    reader.SetDRW(nullptr);
}

bool GDataConvert::readSide(GDSReadTab &reader, const QString &name, const QString &suffix, GConvertSide &side)
{
    const QString key = name.leftJustified(kDefinitionNameLength, QLatin1Char(' ')) + suffix;
    reader.SetTab(QStringLiteral("T0181"));
    reader.SetArgument(key);
    reader.SetLfdNr(0);
    reader.ReadCodeTable(seSysTab, 0);
    if (reader.SrcMsg() != smsgOk || reader.Argument() != key)
        return false;
    const QString value = reader.TabVal();
    side.Format = trimmedRight(CopyFromTo(value, 1, 6));
    side.Kind = CopyFromTo(value, 8, 8);
    const QString path = trimmedRight(CopyFromTo(value, 10, 89));
    side.Name = trimmedRight(CopyFromTo(value, 91, 120));
    side.Path = LookupPathCode(reader, path);
    return true;
}

void GDataConvert::ReadDefinition(GDSReadTab &reader, const QString &name)
{
    readSide(reader, name, QStringLiteral("-SRC"), m_source);
    readSide(reader, name, QStringLiteral("-DST"), m_destination);
    for (GConvertSide *side : {&m_source, &m_destination}) {
        side->Path = m_varServ->EvaluateVariables(side->Path);
        side->Name = m_varServ->EvaluateVariables(side->Name);
    }
}

void GDataConvert::openSide(const GConvertSide &side, GSource source, GSearch &search,
                            std::unique_ptr<GTextDatei> &file, const QString &announce, bool destination)
{
    if (side.Kind == QLatin1String("F")) {
        if (!file)
            file = std::make_unique<GTextDatei>();
        file->SetFileName(side.Path + side.Name);
        m_msgBar->ShowMessageInBar(announce + file->FileName(), 0, msInfo);
        // The destination is created when it is missing, and a "!" in its
        // name makes it an empty new file; a source is only read, never
        // emptied or created.
        file->OpenFile(destination ? 1 : 0);
    } else if (side.Kind == QLatin1String("T")) {
        search.SetSearch(source, 0, 1, 1, -1, 1);
        m_drw->DefineChannel(this, search, side.Path, side.Name, QStringLiteral("none"), atTable);
    }
}

void GDataConvert::OpenChannels()
{
    openSide(m_source, seVBSource, m_sourceSearch, m_sourceFile, QStringLiteral("Open Source:"), false);
    // A source file that is not there fails the first read of a conversion
    // that reads it. It fails here instead, before a "!" empties the
    // destination: a run that cannot read its source keeps the destination
    // of the run before. Conversions that do not read the file run as ever.
    const QList<GConversionEntry> conversions = SelectConversions(m_source.Format);
    const bool readsSource = std::any_of(conversions.cbegin(), conversions.cend(),
                                         [](const GConversionEntry &entry) { return entry.ReadsSourceFile; });
    if (m_source.Kind == QLatin1String("F") && m_sourceFile && !m_sourceFile->IsOpen() && readsSource)
        m_sourceFile->ReadLine();
    // A destination that is the source file itself would be emptied by its
    // "!" before the source is read, or would have the lines appended to it
    // read back as source: the run ends before the destination is opened.
    if (readsSource && m_sourceFile && m_source.Kind == QLatin1String("F")
        && m_destination.Kind == QLatin1String("F")) {
        QString destination = m_destination.Path + m_destination.Name;
        const QString named = destination;
        if (const qsizetype bang = GTextDatei::NewFileMark(destination); bang >= 0)
            destination.remove(bang, 1);
        // The source by the name it was opened with (the open takes its own
        // "!" out); the files themselves are compared, not their names, so a
        // hard or symbolic link to the source is the source too.
        const auto source = platform::os::fileStamp(platform::os::nativePath(m_sourceFile->FileName()));
        const auto target = platform::os::fileStamp(platform::os::nativePath(destination));
        if (source && target && source->Device == target->Device && source->Inode == target->Inode) {
            ShowMessage(InLanguage(QStringLiteral("Quelle und Ziel sind dieselbe Datei"),
                                   QStringLiteral("Source and destination are the same file"))
                        + QStringLiteral("\nFile Name=\n") + named);
            throw GAbort();
        }
    }
    openSide(m_destination, seVBDest, m_destinationSearch, m_destinationFile,
             QStringLiteral("Open Destination:"), true);
    const QString list = m_varServ->GetVariable(QStringLiteral("$GVXANRDAT")).toString().trimmed();
    if (list.isEmpty())
        return;
    if (!m_nrDatFile)
        m_nrDatFile = std::make_unique<GTextDatei>();
    m_nrDatFile->SetFileName(m_varServ->GetVariable(QStringLiteral("$GVXAPATH_NRDAT")).toString() + list);
    m_msgBar->ShowMessageInBar(QStringLiteral("Open NrDat:") + m_nrDatFile->FileName(), 0, msInfo);
    m_nrDatFile->OpenFile(0);
}

void GDataConvert::CloseFiles()
{
    for (GTextDatei *file : {m_sourceFile.get(), m_destinationFile.get()}) {
        if (!file)
            continue;
        try {
            file->CloseFile();
        } catch (const GError &) {
            // The close has shown its message; the run ends or goes on as it would.
        }
    }
}

bool GDataConvert::ReadParamFile(GParams &list, const QString &variableName)
{
    if (!m_varServ)
        return false;
    GTextDatei file;
    file.SetFileName(m_varServ->GetVariable(variableName).toString());
    // A missing file fails its first read with the file's error: a run
    // without its parameters would classify every record wrongly.
    file.OpenFile(0);
    QString section;
    for (const QString &text : ReadTextLines(file)) {
        const QString line = text.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype open = line.indexOf(QLatin1Char('['));
        if (open >= 0) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            section = close > open ? line.mid(open + 1, close - open - 1) : line.mid(open + 1);
            continue;
        }
        GParam entry;
        entry.SetParamFromLine(line, 0);
        list.AddParam(section, entry.Name, entry.Value);
    }
    return true;
}

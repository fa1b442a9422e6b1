#include "gdsreadtab.h"

#include "gdrw.h"
#include "gdschangedata.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "gmrkvonbis.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/db/database.h"

namespace {

const QString kTab = QStringLiteral("tab");
const QString kArgument = QStringLiteral("tab_arg");
const QString kLfdNr = QStringLiteral("lfdnr");
const QString kFunktion = QStringLiteral("funktion");

// The argument's size when the table does not describe it.
constexpr int kDefaultArgumentSize = 40;

// The reader/writer gives a Null field as one blank. Text is stored without
// trailing blanks, so a lone blank can only stand for an empty field.
QString fieldText(const QVariant &value)
{
    const QString text = value.toString();
    return text == QLatin1String(" ") ? QString() : text;
}

bool isCodeTableKey(const QStringList &fields)
{
    return fields.size() == 3 && fields.at(0).compare(kTab, Qt::CaseInsensitive) == 0
        && fields.at(1).compare(kArgument, Qt::CaseInsensitive) == 0
        && fields.at(2).compare(kLfdNr, Qt::CaseInsensitive) == 0;
}

}  // namespace

GDSReadTab::GDSReadTab(QObject *owner)
    : QObject(owner),
      m_marks(std::make_unique<GMRKVonBis>()),
      m_reader(std::make_unique<GDSReadVonBis>()),
      m_writer(std::make_unique<GDSChangeData>())
{
    m_marks->Sender = this;
    m_reader->Sender = this;
    m_writer->Owner = this;
}

GDSReadTab::~GDSReadTab() = default;

void GDSReadTab::SetDRW(GDRW *drw)
{
    m_drw = drw;
    m_marks->SetDRW(drw);
    m_reader->SetDRW(drw);
    m_writer->SetDRW(drw);
    // Channels and the writer's destination belong to the old reader/writer.
    m_search.Stat = 0;
    m_writer->Clear();
    m_writerAlias.clear();
    m_writerTable.clear();
}

void GDSReadTab::SetTab(const QString &tab)
{
    m_tab = tab;
    m_search.Stat = 0;
}

void GDSReadTab::SetArgument(const QString &argument)
{
    m_argument = argument;
    m_search.Stat = 0;
}

void GDSReadTab::SetLfdNr(int lfdNr)
{
    m_lfdNr = lfdNr;
    m_search.Stat = 0;
}

QString GDSReadTab::BlankComment(const QString &value)
{
    const qsizetype open = value.indexOf(QLatin1String("/*"));
    if (open < 0)
        return value;
    const qsizetype close = value.indexOf(QLatin1String("*/"));
    // The last character blanked: the "/" of the first "*/", or the end.
    const qsizetype last = close < 0 ? value.size() - 1 : close + 1;
    if (last < open)
        return value;
    QString blanked = value;
    for (qsizetype i = open; i <= last; ++i)
        blanked[i] = QLatin1Char(' ');
    return blanked;
}

void GDSReadTab::ReadCodeTable(GSource source, int mode)
{
    m_srcMsg = smsgFail;
    m_failed = false;
    if (!m_drw || !m_drw->Active()) {
        m_failed = true;
        G_DB_ERRTEXT = InLanguage(QStringLiteral("Codetabelle: kein aktiver Datenzugriff"),
                                  QStringLiteral("Code table: no active data reader/writer"));
        return;
    }
    try {
        if ((m_search.Stat == 0 || source != m_search.Src) && !startSequence(source))
            return;
        switch (mode) {
        case 0: readStep(Match::Exact); break;
        case 1: readStep(Match::Prefix); break;
        case 2: readSuccessor(); break;
        case 3: writeValue(source); break;
        case 5: readAndDelete(); break;
        default: break;
        }
    } catch (const GAbort &) {
        throw;
    } catch (const GError &e) {
        recordFailure(e.message());
    } catch (const platform::db::DbError &e) {
        recordFailure(e.message());
    }
}

bool GDSReadTab::startSequence(GSource source)
{
    m_search.SetSearch(source, 0, 1, 1, 0, 0);
    const int k = channel();
    m_alias = m_drw->GetChannelAlias(k);
    m_table = m_drw->GetChannelTable(k);
    if (m_table.isEmpty()) {
        recordFailure(InLanguage(QStringLiteral("Für diese Quelle ist keine Codetabelle festgelegt"),
                                 QStringLiteral("No code table is defined for this source")));
        return false;
    }
    try {
        m_drw->DefineChannel(this, m_search, m_alias, m_table, QStringLiteral("none"), atTable);
        m_marks->Search = m_search;
        m_marks->InitMarks(0);
    } catch (...) {
        m_search.Stat = 0;
        throw;
    }
    if (!isCodeTableKey(m_marks->MFld)) {
        m_search.Stat = 0;
        recordFailure(InLanguage(QStringLiteral("Der Primärindex ist nicht (tab, tab_arg, lfdnr)"),
                                 QStringLiteral("The primary index is not (tab, tab_arg, lfdnr)")));
        return false;
    }
    restartRange();
    m_haveLast = false;
    m_search.Stat = 1;
    m_startArgument = m_argument;
    return true;
}

void GDSReadTab::restartRange()
{
    m_reader->RecNo = 0;
    m_reader->RecCount = 0;
}

void GDSReadTab::setRange(Match match)
{
    int size = m_drw->GetFieldSize(channel(), kArgument);
    if (size <= 0)
        size = kDefaultArgumentSize;
    QString upper;
    if (m_startArgument.isEmpty()) {
        // Every argument of the table code: the last character there is.
        upper = QStringLiteral("\U0010FFFF").repeated(size);
    }
    else if (match == Match::Prefix) {
        // The size counts characters, as the range cuts and compares them:
        // cut by units, a character beyond U+FFFF would end the range early.
        int kept = 0;
        upper = m_startArgument.left(CharacterUnits(m_startArgument, size, &kept));
        upper += QString(size - kept, QLatin1Char('z'));
    }
    else
        upper = m_startArgument;

    GMRKVonBis &marks = *m_marks;
    marks.MVon.PutValue(0, m_tab);
    marks.MVon.PutValue(1, m_argument);
    marks.MVon.PutValue(2, m_lfdNr);
    marks.MBis.PutValue(0, m_tab);
    marks.MBis.PutValue(1, upper);
    marks.MBis.PutValue(2, kMaxLfdNr);

    GDSReadVonBis &reader = *m_reader;
    reader.TableName = m_table;
    reader.AliasName = m_alias;
    reader.KanalSource = m_search.Src;
    reader.KanalDestin = seNo;
    reader.Source = troTable;
    reader.AccessKind = atTable;
    reader.SetMrk(marks);
}

bool GDSReadTab::readRow(Row &row)
{
    m_search.Typ = 1;
    GDSReadVonBis &reader = *m_reader;
    reader.Ende = 0;
    reader.ReadNextInRange();
    if (reader.Ende == 5)
        return false;
    const int k = channel();
    row.tab = fieldText(m_drw->GetFieldValue(k, kTab, -1));
    row.argument = fieldText(m_drw->GetFieldValue(k, kArgument, -1));
    row.lfdNr = m_drw->GetFieldValue(k, kLfdNr, -1).toLongLong();
    row.value = fieldText(m_drw->GetFieldValue(k, kFunktion, -1));
    reader.Search.Dir = 2;
    return true;
}

// Whether the channel still stands on the row delivered last. Every code-
// table reader of a reader/writer walks the same channel, so a read of
// another one in between moves it elsewhere.
bool GDSReadTab::channelOnLastRow() const
{
    const int k = channel();
    const platform::db::DataSet *rows = m_drw->ChannelTable(k);
    if (!rows || !rows->isOpen() || rows->isEmpty() || rows->eof()
        || m_drw->GetChannelTable(k).compare(m_table, Qt::CaseInsensitive) != 0)
        return false;
    return fieldText(m_drw->GetFieldValue(k, kTab, -1)) == m_lastTab
        && fieldText(m_drw->GetFieldValue(k, kArgument, -1)) == m_lastArgument
        && m_drw->GetFieldValue(k, kLfdNr, -1).toLongLong() == m_lastLfdNr;
}

// Running numbers beyond the bound and the row delivered last (met again
// after a new positioning) are passed over.
bool GDSReadTab::readNext(Match match, Row &row)
{
    if (m_reader->RecNo > 0 && m_haveLast && !channelOnLastRow())
        restartRange();
    for (;;) {
        setRange(match);
        if (!readRow(row))
            return false;
        if (row.lfdNr > kMaxLfdNr)
            continue;
        if (m_haveLast && row.lfdNr == m_lastLfdNr && row.argument == m_lastArgument)
            continue;
        return true;
    }
}

void GDSReadTab::deliver(const Row &row)
{
    m_argument = row.argument;
    m_lfdNr = static_cast<int>(row.lfdNr);
    m_tabRecord = row.value;
    m_tabVal = BlankComment(row.value);
    m_haveLast = true;
    m_lastTab = row.tab;
    m_lastArgument = row.argument;
    m_lastLfdNr = row.lfdNr;
    m_srcMsg = smsgOk;
}

void GDSReadTab::deliverNothing()
{
    m_tabVal.clear();
    m_tabRecord.clear();
}

void GDSReadTab::readStep(Match match)
{
    Row row;
    if (readNext(match, row))
        deliver(row);
    else
        deliverNothing();
}

bool GDSReadTab::sameArgument(const QString &a, const QString &b) const
{
    int size = m_drw->GetFieldSize(channel(), kArgument);
    if (size <= 0)
        size = kDefaultArgumentSize;
    return a.leftJustified(size, QLatin1Char(' '), true) == b.leftJustified(size, QLatin1Char(' '), true);
}

// The row at the given key must exist; its successor is the result. The
// range is positioned anew at the key, so the result does not depend on
// where an earlier read left it.
void GDSReadTab::readSuccessor()
{
    const QString givenArgument = m_argument;
    const int givenLfdNr = m_lfdNr;
    restartRange();
    m_haveLast = false;
    Row row;
    if (!readNext(Match::Exact, row) || row.lfdNr != givenLfdNr || !sameArgument(row.argument, givenArgument)) {
        // No row at the key: the next read starts from the key again.
        restartRange();
        deliverNothing();
        return;
    }
    m_haveLast = true;
    m_lastTab = row.tab;
    m_lastArgument = row.argument;
    m_lastLfdNr = row.lfdNr;
    Row successor;
    if (readNext(Match::Exact, successor))
        deliver(successor);
    else
        deliverNothing();
}

void GDSReadTab::writeValue(GSource source)
{
    if (!configureWriter(source))
        return;
    GDSChangeData &writer = *m_writer;
    writer.FldNames = m_marks->MFld;
    writer.FldNames.append(kFunktion);
    writer.FldValues.Clear();
    writer.FldValues.AddValue(m_tab);
    writer.FldValues.AddValue(m_argument);
    writer.FldValues.AddValue(m_lfdNr);
    writer.FldValues.AddValue(m_tabRecord);
    const bool written = writer.ExecuteChange();
    // The writer moved the channel: a read after the write positions anew.
    restartRange();
    if (written && writer.ErrorState == 0)
        m_srcMsg = smsgOk;
    else
        m_failed = true;
}

bool GDSReadTab::configureWriter(GSource source)
{
    GDSChangeData &writer = *m_writer;
    if (writer.DstKanal == source && m_writerAlias == m_alias && m_writerTable == m_table)
        return true;
    writer.Clear();
    m_writerAlias.clear();
    m_writerTable.clear();
    writer.SetDRW(m_drw);
    writer.SrcKanal = seNo;
    writer.DstKanal = source;
    writer.DstAliasName = m_alias;
    writer.DstTabName = m_table;
    writer.DstObject = troTable;
    try {
        writer.OpenDestination();
    } catch (...) {
        writer.Clear();
        throw;
    }
    m_writerAlias = m_alias;
    m_writerTable = m_table;
    return true;
}

void GDSReadTab::readAndDelete()
{
    Row row;
    if (!readNext(Match::Exact, row)) {
        deliverNothing();
        return;
    }
    deliver(row);
    m_srcMsg = smsgFail;
    // Msg 1 makes a failure raise the local flag; the caller's G_DB_ERROR
    // stays as it was, G_DB_ERRTEXT names the failure.
    int failed = 0;
    m_search.Typ = 4;
    m_search.Stat = 1;
    m_search.Msg = 1;
    m_drw->DBSSearch(m_search, failed);
    if (!failed) {
        m_search.Typ = 5;
        m_search.Stat = 1;
        m_drw->DBSSearch(m_search, failed);
    }
    m_search.Stat = 1;
    m_search.Msg = 0;
    // The cursor moved on to the next row; the next read finds it by key.
    restartRange();
    if (!failed)
        m_srcMsg = smsgOk;
    else
        m_failed = true;
}

void GDSReadTab::recordFailure(const QString &message)
{
    m_failed = true;
    int ignored = 0;
    GSearch search = m_search;
    search.Msg = 0;
    if (m_drw)
        m_drw->SetDBError(search, message, ignored);
    else
        G_DB_ERRTEXT = message;
}

#include "gdsdocrecord.h"

#include "gdrw.h"
#include "gerrors.h"
#include "ubasini.h"

#include "platform/db/database.h"

namespace {

// The tables keep no trailing blanks, so keys compare without them; this
// also turns the single blank that an empty field reads as back into "".
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

}  // namespace

GDSDocRecord::GDSDocRecord(QObject *owner) : QObject(owner) {}

void GDSDocRecord::ReadDocText()
{
    m_hlpText.clear();
    m_hlpComment.clear();
    Info.clear();

    bool found = false;
    if (m_drw && m_drw->Active() && selectDocument() && firstRowIsDocument()) {
        found = true;
        Archiv = rowText(m_indexFields.at(0));
        Regal = rowText(m_indexFields.at(1));
        Fach = rowText(m_indexFields.at(2));
        m_drw->GetMemoField(m_search.Kanal, QStringLiteral("DOCTEXT"), -1, m_hlpText);
    }
    if (!found)
        m_hlpText = QStringList{kNotFound};
}

// Opens the source channel on the rows of the document's key: archive,
// shelf, compartment and language, or help number and language. False
// when the channel has no four-field index or the selection failed.
bool GDSDocRecord::selectDocument()
{
    m_search.SetSearch(Source, 0, 1, 1, 1, 1);
    m_indexFields.clear();
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(m_search.Kanal);
    if (desc && desc->CurrentIndex >= 0 && desc->CurrentIndex < desc->IndexDesc.size())
        m_indexFields = desc->IndexDesc.at(desc->CurrentIndex).Fields;
    if (m_indexFields.size() < 4)
        return false;

    GSQLParam &par = m_drw->SqlPar;
    par.ClearSqlParam();
    par.Mode = QStringLiteral("S0000");
    par.DestField.append(QStringLiteral("*"));
    par.SrcTable.append(m_drw->GetChannelTable(m_search.Kanal));
    if (HlpNr == 0) {
        const QString values[] = {Archiv, Regal, Fach, G_LANGUAGE};
        for (int i = 0; i < 4; ++i) {
            par.CmpField.append(m_indexFields.at(i));
            par.CmpFieldVal.AddValue(withoutTrailingBlanks(values[i]));
        }
    } else {
        par.CmpField = QStringList{QStringLiteral("HLPNR"), m_indexFields.at(3)};
        par.CmpFieldVal.AddValue(QString::number(HlpNr));
        par.CmpFieldVal.AddValue(G_LANGUAGE);
        par.CmpOp = QStringList{QStringLiteral("sqequal"), QStringLiteral("sqequal")};
    }
    // In key order the document itself comes first of its selection, and
    // of several with one help number the result does not depend on the plan.
    par.Sort = m_indexFields;

    m_search.Stat = 0;
    int failed = 0;
    m_drw->DBSSearch(m_search, failed);
    if (failed)
        G_DB_ERROR = 1;
    return !failed;
}

bool GDSDocRecord::firstRowIsDocument() const
{
    const int k = m_search.Kanal;
    const platform::db::DataSet *rows = m_drw->ChannelQuery(k);
    if (m_drw->DBTabList.Desc(k)->AccessType == atTable)
        rows = m_drw->ChannelTable(k);
    if (!rows || !rows->isOpen() || rows->isEmpty())
        return false;

    if (HlpNr == 0) {
        return rowText(m_indexFields.at(0)) == withoutTrailingBlanks(Archiv)
            && rowText(m_indexFields.at(1)) == withoutTrailingBlanks(Regal)
            && rowText(m_indexFields.at(2)) == withoutTrailingBlanks(Fach);
    }
    const QString number = rowText(QStringLiteral("HLPNR")).trimmed();
    int rowNumber = 0;
    if (!number.isEmpty()) {
        bool ok = false;
        rowNumber = number.toInt(&ok);
        if (!ok)
            throw GConvertError(NoIntegerText(number));
    }
    return rowNumber == HlpNr && rowText(m_indexFields.at(3)) == G_LANGUAGE;
}

QString GDSDocRecord::rowText(const QString &field) const
{
    return withoutTrailingBlanks(m_drw->GetFieldValue(m_search.Kanal, field, -1).toString());
}

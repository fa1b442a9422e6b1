// Field access of a channel's current record, stamps, key values, record
// numbers and the message lookup.

#include "gdrw.h"

#include "gdrwcolumns.h"
#include "gerrors.h"
#include "greadcache.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QRegularExpression>

using platform::db::DataSet;
using platform::db::DbError;
using platform::db::FieldType;

namespace {

QString noFieldText(int channel, const QString &fieldName)
{
    return InLanguage(QStringLiteral("Kanal %1 hat kein Feld '%2'"), QStringLiteral("Channel %1 has no field '%2'"))
        .arg(channel)
        .arg(fieldName);
}

const QString kOneBlank = QStringLiteral(" ");

// Empty text is stored as NULL, so it reads as Null too.
bool isNull(const QVariant &value)
{
    // The text is looked at in place: a copy per field read adds up on long
    // walks. Text, the most common value, asks nothing more.
    if (value.typeId() == QMetaType::QString)
        return static_cast<const QString *>(value.constData())->isEmpty();
    return !value.isValid() || value.isNull();
}

bool editing(const DataSet &ds)
{
    return ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert;
}

bool isBlobType(FieldType type)
{
    switch (type) {
    case FieldType::Blob:
    case FieldType::Memo:
    case FieldType::Graphic:
    case FieldType::FmtMemo:
    case FieldType::Bytes:
    case FieldType::VarBytes:
    case FieldType::TypedBinary:
    case FieldType::ParadoxOle:
    case FieldType::DBaseOle:
        return true;
    default:
        return false;
    }
}

// The lines of a memo text, as a string list takes them over: a final line
// break ends the last line and starts no new one.
QStringList memoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The data set's field for a name, else for the descriptor at number; -1
// when neither names a field of the data set.
int fieldFor(const DataSet &ds, const GDBTableProperty *desc, const QString &name, int number)
{
    int i = name.isEmpty() ? -1 : ds.fieldIndex(name);
    if (i < 0 && desc && number >= 0 && number < desc->FieldDesc.size())
        i = ds.fieldIndex(desc->FieldDesc.at(number).FieldName);
    return i;
}

// The field's value, a blank for Null; one return of one local, so the
// value is built in place of the result.
QVariant valueOrBlank(const DataSet &ds, int field)
{
    QVariant value = ds.value(field);
    if (isNull(value))
        value = kOneBlank;
    return value;
}

}  // namespace

QVariant GDRW::GetFieldValue(int channel, const QString &fieldName, int number)
{
    // One descriptor lookup serves the kind and the field by number.
    const GDBTableProperty *desc = DBTabList.Desc(channel);
    Channel *ch = channelAt(channel);
    const GAccessType kind = desc ? desc->AccessType : atQuery;
    if (kind == atFile) {
        const GTextDatei *file = ch ? ch->textFile.get() : nullptr;
        return file ? file->GetRecordValue(fieldName) : QString();
    }
    const DataSet *ds = nullptr;
    if (ch)
        ds = kind == atTable ? static_cast<const DataSet *>(ch->table.get()) : ch->query.get();
    if (!ds || !ds->isOpen())
        return kOneBlank;
    // The name as the data set's lookup finds it, kept for the next row.
    int i = -1;
    if (!fieldName.isEmpty()) {
        if (!ch->columns)
            ch->columns = std::make_unique<GDRWColumns>();
        i = ch->columns->Find(*ds, fieldName, number);
    }
    if (i < 0)
        i = fieldFor(*ds, desc, QString(), number);
    if (i < 0)
        throw GIndexError(InLanguage(QStringLiteral("Kanal %1 hat kein Feld '%2' und keine Feldnummer %3"),
                                     QStringLiteral("Channel %1 has no field '%2' and no field number %3"))
                              .arg(QString::number(channel), fieldName, QString::number(number)));
    if (ds->isEmpty() && ds->state() == DataSet::State::Browse)
        return kOneBlank;
    return valueOrBlank(*ds, i);
}

bool GDRW::SetFieldValue(int channel, const QString &fieldName, int number, const QVariant &value)
{
    if (kindOf(channel) == atFile) {
        GTextDatei *file = ChannelTextFile(channel);
        if (!file)
            return false;
        file->RecValue().append(value.toString());
        return true;
    }
    DataSet *ds = dataSetOf(channel);
    if (!ds)
        return false;
    int i = -1;
    if (!fieldName.isEmpty())
        i = ds->fieldIndex(fieldName);
    else
        i = fieldFor(*ds, DBTabList.Desc(channel), QString(), number);
    if (i < 0)
        return false;
    try {
        ds->setValue(i, value);
        return true;
    } catch (const DbError &) {
        return false;
    } catch (const GConvertError &) {
        return false;
    }
}

void GDRW::PostFieldValue(int channel, const QString &fieldName, int number, const QVariant &value)
{
    if (kindOf(channel) == atFile)
        return;
    DataSet *ds = dataSetOf(channel);
    if (!ds)
        return;
    const int i = fieldFor(*ds, DBTabList.Desc(channel), fieldName, number);
    if (i < 0)
        throw GIndexError(noFieldText(channel, fieldName));
    ds->edit();
    try {
        ds->setValue(i, value);
        ds->post();
    } catch (...) {
        ds->cancel();
        throw;
    }
}

QStringList &GDRW::GetMemoField(int channel, const QString &fieldName, int number, QStringList &strings)
{
    const GAccessType kind = kindOf(channel);
    if (kind == atFile)
        return strings;
    const DataSet *ds = dataSetOf(channel);
    if (!ds || !ds->isOpen())
        return strings;
    if (kind == atQuery) {
        try {
            strings = memoLines(ds->value(fieldName).toString());
        } catch (const DbError &) {
        }
        return strings;
    }
    const int i = fieldFor(*ds, DBTabList.Desc(channel), fieldName, number);
    if (i < 0)
        throw GIndexError(noFieldText(channel, fieldName));
    strings = memoLines(ds->value(i).toString());
    return strings;
}

bool GDRW::BlobFieldStream(int channel, const QString &fieldName, int mode, QByteArray &stream)
{
    if (kindOf(channel) == atFile)
        return true;
    DataSet *ds = dataSetOf(channel);
    if (!ds || !ds->isOpen())
        return false;
    const int i = ds->fieldIndex(fieldName);
    if (i < 0 || !isBlobType(ds->fields().at(i).type))
        return false;
    if (mode == 0) {
        const QVariant value = ds->isEmpty() ? QVariant() : ds->value(i);
        stream = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        return true;
    }
    if (mode != 3)
        return true;
    try {
        ds->edit();
        ds->setValue(i, stream);
        ds->post();
        return true;
    } catch (const DbError &e) {
        if (editing(*ds))
            ds->cancel();
        G_DB_ERRTEXT = QStringLiteral("Channel:%1 Table:%2\r\n%3").arg(channel).arg(GetChannelTable(channel), e.message());
        G_DB_ERROR = 1;
        return false;
    }
}

void GDRW::StampRecord(int type, int channel)
{
    const QString stamp = DateTimeToStrFmt(3, G_DATE_SEP, G_TIME_SEP, platform::os::now());
    SetFieldValue(channel, QStringLiteral("port"), -1, G_PORT);
    // The system's user name may be longer than the field; a value that does
    // not fit would leave the name of whoever wrote the row before.
    SetFieldValue(channel, QStringLiteral("user_name"), -1,
                  FittedToField(channel, QStringLiteral("user_name"), G_USERNAME));
    if (type == 2) {
        SetFieldValue(channel, QStringLiteral("datum_change"), -1, stamp);
    } else if (type == 1) {
        SetFieldValue(channel, QStringLiteral("datum_first"), -1, stamp);
        SetFieldValue(channel, QStringLiteral("datum_change"), -1, QString());
    }
}

// Every field of the current index becomes a compare field; its value is
// the value of the destination field of that name, or Null when there is
// none, so the values of later fields keep their places.
void GDRW::SetKeyFromValues(int channel)
{
    const GDBTableProperty *desc = DBTabList.Desc(channel);
    if (!desc || desc->CurrentIndex < 0 || desc->CurrentIndex >= desc->IndexDesc.size())
        return;
    for (const QString &field : desc->IndexDesc.at(desc->CurrentIndex).Fields) {
        SqlPar.CmpField.append(field);
        QVariant value;
        for (int j = 0; j < SqlPar.DestField.size(); ++j) {
            if (SqlPar.DestField.at(j).compare(field, Qt::CaseInsensitive) == 0 && j < SqlPar.FieldVal.Count()) {
                value = SqlPar.FieldVal.GetValue(j);
                break;
            }
        }
        SqlPar.CmpFieldVal.AddValue(value);
    }
}

int GDRW::GetRecNo(int channel) const
{
    if (kindOf(channel) == atFile) {
        const GTextDatei *file = ChannelTextFile(channel);
        return file ? file->RecCount() : 0;
    }
    const DataSet *ds = dataSetOf(channel);
    return ds && ds->isOpen() ? ds->recNo() : 0;
}

QString GDRW::GetMsgText(const QString &code)
{
    if (!m_active)
        return QString();
    const QString group = code.left(5);
    const QString key = code.mid(5).toUpper();
    const QString fallback = group + QLatin1Char('/') + key + QLatin1Char('/') + G_LANGUAGE;

    // Every window looks up the same captions and words.
    static GReadCache<QString> texts;
    GReadCache<QString>::Ticket ticket;
    if (const std::optional<QString> kept =
            texts.Find(this, seSysMsg, group + QLatin1Char('\x1f') + key + QLatin1Char('\x1f') + G_LANGUAGE, ticket))
        return *kept;

    GSearch search;
    search.SetSearch(seSysMsg, 0, 1, 1, 0, 0);
    SqlPar.ClearSqlParam();
    SqlPar.Mode = QStringLiteral("S0000");
    SqlPar.DestField.append(QStringLiteral("*"));
    SqlPar.SetTableKey(DBTabList, search.Kanal);
    SqlPar.SetExactCompare(DBTabList, search.Kanal);
    SqlPar.CmpFieldVal.AddValue(group);
    SqlPar.CmpFieldVal.AddValue(key);
    SqlPar.CmpFieldVal.AddValue(G_LANGUAGE);
    try {
        DBSSearch(search, G_DB_ERROR);
        const QString text = GetFieldValue(search.Kanal, QStringLiteral("info"), 3).toString();
        if (text == kOneBlank)
            return fallback;
        texts.Insert(ticket, text);
        return text;
    } catch (const DbError &) {
    } catch (const GAbort &) {
        throw;
    } catch (const GError &) {
    }
    return fallback;
}

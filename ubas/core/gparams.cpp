#include "gparams.h"

#include "gformatsettings.h"
#include "guiservice.h"
#include "ubasini.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString dateText(const QDate &date)
{
    const QString sep(formatSettings().dateSeparator);
    return twoDigits(date.day()) + sep + twoDigits(date.month()) + sep
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(const QTime &time)
{
    const QString sep(formatSettings().timeSeparator);
    return twoDigits(time.hour()) + sep + twoDigits(time.minute()) + sep + twoDigits(time.second());
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Why the parameter cannot be written as one KEY=VALUE line; empty when it can.
QString unwritableReason(const QString &name, const QString &value)
{
    if (hasLineBreak(value))
        return InLanguage(QStringLiteral("sein Wert enthält einen Zeilenumbruch"),
                          QStringLiteral("its value holds a line break"));
    if (hasLineBreak(name))
        return InLanguage(QStringLiteral("sein Name enthält einen Zeilenumbruch"),
                          QStringLiteral("its name holds a line break"));
    if (name.contains(QLatin1Char('=')))
        return InLanguage(QStringLiteral("sein Name enthält \"=\""), QStringLiteral("its name holds \"=\""));
    if (name.isEmpty() && !value.isEmpty())
        return InLanguage(QStringLiteral("er hat einen Wert, aber keinen Namen"),
                          QStringLiteral("it has a value but no name"));
    return {};
}

}  // namespace

QString ValueToText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        QString text = QString::number(value.toDouble(), 'g', 15);
        return text.replace(QLatin1Char('.'), formatSettings().decimalMark);
    }
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A moment at midnight is a plain date, as the date fields give it.
        if (moment.time() == QTime(0, 0))
            return dateText(moment.date());
        return dateText(moment.date()) + QLatin1Char(' ') + timeText(moment.time());
    }
    default:
        return value.toString();
    }
}

QString storedValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return text.replace(QLatin1Char('.'), formatSettings().decimalMark);
    }
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        const int msec = value.typeId() == QMetaType::QTime ? value.toTime().msec() : value.toDateTime().time().msec();
        const QString text = ValueToText(value);
        return msec ? text + QStringLiteral(".%1").arg(msec, 3, 10, QLatin1Char('0')) : text;
    }
    default:
        return ValueToText(value);
    }
}

// ---- GParam -------------------------------------------------------------------

void GParam::AssignParam(const GParam *other)
{
    if (!other || other == this)
        return;
    Name = other->Name;
    Number = other->Number;
    Group = other->Group;
    Value = other->Value;
    Stream = other->Stream;
    DefPrefix = other->DefPrefix;
    VarType = other->VarType;
    DefNumber = other->DefNumber;
    ValueText = other->ValueText;
    ValueTable = other->ValueTable;
    ValueKey = other->ValueKey;
    DefSuffix = other->DefSuffix;
}

void GParam::SetParamFromLine(const QString &line, int number)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    Name = equals <= 0 ? line : line.left(equals);
    Value = equals < 0 ? line : line.mid(equals + 1);
    Number = number;
}

// ---- GParams ------------------------------------------------------------------

void GParams::Clear()
{
    m_lastAdded = nullptr;
    m_cursor = 0;
    m_items.clear();
}

GParam *GParams::AddParam(const QString &name, const QString &group, const QVariant &value, int number)
{
    m_items.push_back(std::make_unique<GParam>(name, group, value, number));
    m_lastAdded = m_items.back().get();
    return m_lastAdded;
}

GParam *GParams::AddParamItem(std::unique_ptr<GParam> param)
{
    if (!param)
        return nullptr;
    m_items.push_back(std::move(param));
    return m_items.back().get();
}

bool GParams::FindParam(const QString &name, const QString &group, GParam *&param, int number)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        GParam *item = m_items[i].get();
        param = item;
        if (item->Name != name || item->Number != number)
            continue;
        m_cursor = int(i) + 1;
        if (group.isEmpty() || group == item->Group)
            return true;
    }
    return false;
}

bool GParams::NextParam(GParam *&param)
{
    if (m_cursor < 0 || m_cursor >= Count())
        return true;
    param = m_items[std::size_t(m_cursor)].get();
    ++m_cursor;
    return false;
}

bool GParams::SaveParamLines(QByteArray &stream) const
{
    QByteArray lines;
    for (const auto &item : m_items) {
        const QString value = ValueToText(item->Value);
        const QString reason = unwritableReason(item->Name, value);
        if (!reason.isEmpty()) {
            // Written as it is, the line would read back as another key.
            ShowMessage(InLanguage(QStringLiteral("Parameter \"%1\" kann nicht gespeichert werden: %2."),
                                   QStringLiteral("Parameter \"%1\" cannot be saved: %2."))
                            .arg(item->Name, reason));
            return false;
        }
        if (!item->Name.isEmpty())
            lines += (item->Name + QLatin1Char('=') + value).toUtf8();
        lines += "\r\n";
    }
    stream += lines;
    return true;
}

GParam *GParams::Items(int index) const
{
    return index >= 0 && index < Count() ? m_items[std::size_t(index)].get() : nullptr;
}

// ---- GObjectParams ------------------------------------------------------------

int GObjectParams::AddList(std::unique_ptr<GParams> list)
{
    m_lists.push_back(std::move(list));
    return Count() - 1;
}

GParams *GObjectParams::Items(int index) const
{
    return index >= 0 && index < Count() ? m_lists[std::size_t(index)].get() : nullptr;
}

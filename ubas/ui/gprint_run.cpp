// The print run of the print window: the records become the engine's
// variables and fields, the engine prints, previews or opens its editor.

#include "gprint.h"

#include "gdbdesc.h"
#include "gdrw.h"
#include "gerrors.h"
#include "gdsreadvonbis.h"
#include "gdstablelist.h"
#include "ghlpview.h"
#include "gvardefinition.h"
#include "gmessagebar.h"
#include "guiservice.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <cmath>

using namespace platform::report;
using platform::db::FieldType;

namespace {

const QDate kDayZero(1899, 12, 30);

ReportValue textItem(const QString &name, const QString &content)
{
    return {name, content, QByteArray(), ValueType::Text};
}

ValueType typeOf(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Float:
        return ValueType::Number;
    case FieldType::Boolean:
        return ValueType::Boolean;
    case FieldType::Date:
        return ValueType::Date;
    case FieldType::Memo:
        return ValueType::RichText;  // decided by the content below
    default:
        return ValueType::Text;
    }
}

// A date text as the day number the engine takes; empty for no date.
QString dayNumber(const QString &text)
{
    QDate date;
    try {
        date = StrToDateSep(text.trimmed(), G_DATE_SEP);
    } catch (const GError &) {
    }
    return date.isValid() ? QString::number(kDayZero.daysTo(date)) : QString();
}

}  // namespace

void GPrint::report(const QString &operation, int answer)
{
    if (answer == 0 || answer == kWarnPageFull || answer == kErrCancelled)
        return;
    const QString digits = QStringLiteral("%1").arg(-answer, 5, 10, QLatin1Char('0'));
    ShowMessage(operation + QLatin1Char('\n') + digits + QStringLiteral(" -- ")
                + msgText(QStringLiteral("MPLL0") + digits));
}

std::unique_ptr<GDSReadVonBis> GPrint::openReader()
{
    if (!m_drw)
        return nullptr;
    const int channel = SourceChannel(m_source);
    GDSTableList tables;
    tables.SrcAlias = m_drw->GetChannelAlias(channel);
    tables.SrcTable = m_drw->GetChannelTable(channel);
    tables.AddTable();
    auto reader = std::make_unique<GDSReadVonBis>();
    reader->SetDRW(m_drw);
    reader->TableName = tables.SrcTable;
    reader->AliasName = tables.SrcAlias;
    reader->AccessKind = atTable;
    reader->Source = troTable;
    reader->KanalSource = sePrt00;
    reader->KanalDestin = seNo;
    reader->GetRecCount = true;
    reader->Sender = this;
    reader->SetMrk(m_mrkPr);
    return reader;
}

QList<ReportValue> GPrint::recordItems()
{
    QList<ReportValue> items;
    if (!m_drw)
        return items;
    const int channel = SourceChannel(sePrt00);
    const GDBTableProperty *desc = m_drw->DBTabList.Desc(channel);
    if (!desc)
        return items;
    QStringList shown;
    for (const GDBFieldDsc &field : desc->FieldDesc) {
        const QString value = ValueToText(m_drw->GetFieldValue(channel, field.FieldName, 0));
        ReportValue item = textItem(field.FieldName, value);
        item.type = typeOf(field.DataType);
        if (item.type == ValueType::Date) {
            item.content = dayNumber(value);
        } else if (item.type == ValueType::RichText) {
            QByteArray stream;
            if (!m_drw->BlobFieldStream(channel, field.FieldName, 0, stream))
                stream.clear();
            if (stream.startsWith("{\\rtf")) {
                item.raw = stream;
                item.content.clear();
            } else {
                item.type = ValueType::Text;
                item.content = QString::fromUtf8(stream).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            }
        }
        shown.append(value);
        items.append(item);
    }
    m_msgBar->ShowMessageInBar(shown.join(QString()), 0, msNachricht);
    return items;
}

QList<ReportValue> GPrint::entryItems(int index) const
{
    QList<ReportValue> items;
    const GParams *entry = m_datas ? m_datas->Items(index) : nullptr;
    if (!entry)
        return items;
    for (int i = 0; i < entry->Count(); ++i) {
        const GParam &param = *entry->Items(i);
        const QString value = ValueToText(param.Value);
        if (value.contains(QLatin1String("{\\rtf")))
            items.append({param.Name, QString(), param.Stream, ValueType::RichText});
        else
            items.append(textItem(param.Name, value));
    }
    return items;
}

QList<ReportValue> GPrint::fixedVariables()
{
    return {textItem(QStringLiteral("TXT_USERNAME"), msgText(QStringLiteral("T0000USER"))),
            textItem(QStringLiteral("USERNAME"), G_USERNAME),
            textItem(QStringLiteral("TXT_USERGRP"), msgText(QStringLiteral("T0000USER"))),
            textItem(QStringLiteral("USERGRP"), G_USERGRP),
            textItem(QStringLiteral("TXT_PORT"), msgText(QStringLiteral("T0000PORT"))),
            textItem(QStringLiteral("PORT"), G_PORT),
            textItem(QStringLiteral("TXT_HOST"), msgText(QStringLiteral("T0000HOST"))),
            textItem(QStringLiteral("HOST"), G_HOST_NAME),
            textItem(QStringLiteral("TXT_DATE"), msgText(QStringLiteral("T0000DATE"))),
            textItem(QStringLiteral("TXT_PAGE"), msgText(QStringLiteral("T0000PAGE")))};
}

QList<ReportValue> GPrint::labelItems()
{
    if (m_datas)
        return entryItems(0);
    QList<ReportValue> items;
    if (!m_drw)
        return items;
    const int channel = SourceChannel(m_source);
    items << textItem(QStringLiteral("TXT_ALIAS"), msgText(QStringLiteral("T0000ALIAS")))
          << textItem(QStringLiteral("ALIAS"), m_drw->GetChannelAlias(channel))
          << textItem(QStringLiteral("TXT_TABLE"), msgText(QStringLiteral("T0000TABLE")))
          << textItem(QStringLiteral("TABLE"), m_drw->GetChannelTable(channel));
    if (const GDBTableProperty *desc = m_drw->DBTabList.Desc(channel)) {
        for (const GDBFieldDsc &field : desc->FieldDesc)
            items << textItem(QStringLiteral("TXT_") + field.FieldName,
                              msgText(QStringLiteral("TB001") + field.FieldName));
    }
    return items;
}

void GPrint::defineVariables(const QList<ReportValue> &items)
{
    for (const ReportValue &item : items) {
        if (item.type == ValueType::RichText)
            m_prt->defineRichVariable(item.name, item.raw);
        else
            m_prt->defineVariable(item.name, item.content, item.type);
    }
}

void GPrint::defineFields(const QList<ReportValue> &items)
{
    for (const ReportValue &item : items) {
        if (item.type == ValueType::RichText)
            m_prt->defineRichField(item.name, item.raw);
        else
            m_prt->defineField(item.name, item.content, item.type);
    }
}

void GPrint::runPrint(int option)
{
    const bool list = m_projectType == kProjectList;
    std::unique_ptr<GDSReadVonBis> reader;
    QList<ReportValue> first;
    int current = 0;

    // The variables: the first record or the current entry, the fixed
    // variables and the labels.
    m_prt->defineVariableStart();
    if (!m_datas) {
        reader = openReader();
        if (reader) {
            reader->ReadNextInRange();
            if (reader->Ende == 0)
                first = recordItems();
        }
    } else {
        current = list ? 1 : 0;
        first = entryItems(current);
    }
    defineVariables(first);
    defineVariables(fixedVariables());
    defineVariables(labelItems());

    // Lists: the fields the same way.
    if (list) {
        m_prt->defineFieldStart();
        defineFields(first);
        defineFields(labelItems());
    }

    // The job, and its first page (list) or first label or card.
    report(QStringLiteral("PrePrint; PrintStart\n") + m_printVorlage,
           m_prt->printStart(m_projectType, nativeTemplate(), option, platform::os::nativePath(m_previewDir)));
    // A label or card stands for a record: an empty range or list prints none.
    const bool hasFirst = m_datas ? m_datas->Count() > 0 : reader && reader->Ende == 0;
    if (list || hasFirst)
        m_prt->print();

    if (list) {
        // A line a record; a line that did not fit goes on the next page.
        const auto printLine = [this](const QList<ReportValue> &items) {
            m_prt->defineFieldStart();
            defineFields(items);
            if (m_prt->printFields() == kWarnPageFull) {
                report(QStringLiteral("PrintStart"), m_prt->print());
                m_prt->printFields();
            }
        };
        if (m_datas) {
            // Every record from entry 1 on; entry 1 also gave the field definition.
            for (int i = current; i < m_datas->Count(); ++i)
                printLine(entryItems(i));
        } else if (reader && reader->Ende == 0) {
            printLine(first);
            for (reader->ReadNextInRange(); reader->Ende == 0; reader->ReadNextInRange())
                printLine(recordItems());
        }
        m_prt->printFieldsEnd();
    } else {
        // A label or card a record after the first.
        const auto printLabel = [this](const QList<ReportValue> &items) {
            defineVariables(items);
            int answer = m_prt->print();
            if (answer != 0) {
                report(QStringLiteral("PrintStart"), answer);
                report(QStringLiteral("PrintStart"), m_prt->print());
            }
        };
        if (m_datas) {
            for (int i = 1; i < m_datas->Count(); ++i)
                printLabel(entryItems(i));
        } else if (reader && reader->Ende == 0) {
            for (reader->ReadNextInRange(); reader->Ende == 0; reader->ReadNextInRange())
                printLabel(recordItems());
        }
    }

    // The end, then the printout or the preview.
    // The engine completes its output when the job ends; output that could
    // not be written there is a failed print, not a printed one.
    const int ended = m_prt->printEnd();
    if (option == kPrintToPrinter) {
        report(QStringLiteral("Print"), ended == kErrOutput ? ended : m_prt->print());
    } else {
        report(QStringLiteral("Preview Display\n") + m_previewDir + m_printVorlage,
               m_prt->previewDisplay(nativeTemplate(), platform::os::nativePath(m_previewDir), this));
        report(QStringLiteral("Delete"),
               m_prt->previewDeleteFiles(nativeTemplate(), platform::os::nativePath(m_previewDir)));
    }
}

void GPrint::defineDesignVariables(DefineEvent &event)
{
    if (m_datas) {
        for (int i = 1; i < m_datas->Count(); ++i)
            defineVariables(entryItems(i));
        event.progress = 100;
        event.lastRecord = true;
        defineVariables(fixedVariables());
        return;
    }
    if (std::unique_ptr<GDSReadVonBis> reader = openReader()) {
        for (reader->ReadNextInRange(); reader->Ende == 0; reader->ReadNextInRange())
            defineVariables(recordItems());
    }
    event.progress = 100;
    event.lastRecord = true;
    defineVariables(fixedVariables());
    defineVariables(labelItems());
}

void GPrint::defineDesignFields(DefineEvent &event)
{
    if (m_datas) {
        const int count = m_datas->Count();
        for (int i = 1; i < count; ++i) {
            defineFields(entryItems(i));
            event.progress = int(std::lround(double(i) / count * 100));
        }
        event.lastRecord = true;
        return;
    }
    std::unique_ptr<GDSReadVonBis> reader = openReader();
    if (!reader) {
        event.lastRecord = true;
        return;
    }
    for (reader->ReadNextInRange(); reader->Ende == 0; reader->ReadNextInRange()) {
        defineFields(recordItems());
        event.progress = reader->RecCount > 0 ? int(std::lround(double(reader->RecNo) / reader->RecCount * 100)) : 100;
    }
    event.lastRecord = true;
}

void GPrint::design()
{
    try {
        report(QStringLiteral("Design"), m_prt->design(m_projectType, this, QStringLiteral("Design Label"),
                                                       nativeTemplate()));
    } catch (const std::exception &error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
}

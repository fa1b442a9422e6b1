// The commands of the calendar window: entries, deletion, the date dialog,
// the kinds shown, printing and help.

#include "kln002.h"

#include "gdsreadtables.h"
#include "holidaylabels.h"
#include "iweekday.h"
#include "replacechar.h"

#include "gdrw.h"
#include "gerrors.h"
#include "gformatsettings.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"
#include "gmsgproc.h"
#include "gmsgtext.h"
#include "gprint.h"
#include "gprintfile.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "tgdat_erf.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/clock.h"

#include <QLabel>

namespace {

const QString kTable = QStringLiteral("STSK001");

QString layout4(const QDate &date)
{
    return DateTimeToStrFmt(4, QStringLiteral("."), QStringLiteral(":"), date);
}

// The program's short date layout while the date dialog is open.
class ShortDateScope {
public:
    ShortDateScope() : m_saved(formatSettings())
    {
        formatSettings().shortDateOrder = QStringLiteral("dmy");
        formatSettings().dateSeparator = QLatin1Char('.');
    }
    ~ShortDateScope() { formatSettings() = m_saved; }
    ShortDateScope(const ShortDateScope &) = delete;
    ShortDateScope &operator=(const ShortDateScope &) = delete;

private:
    GFormatSettings m_saved;
};

}  // namespace

void TFKln002::NewEntryToday()
{
    GParams params;
    params.AddParam(QStringLiteral("DTEINGANG"), QString(), layout4(platform::os::today()));
    EditEntry(params);
}

// A double-click while the days load (they process pending events) would
// open the editor inside the load: it is kept back as the keys are.
void TFKln002::DayDblClick(IWeekDay *day)
{
    if (!day || m_loadingDays > 0)
        return;
    GParams params;
    params.AddParam(QStringLiteral("DTEINGANG"), QString(), layout4(day->DateAct()));
    EditEntry(params);
}

void TFKln002::EntryDblClick(IDayEntry *entry, int &persNr, QString &calTyp, QString &start, QString &typeClass,
                             QString &structure)
{
    if (!entry || m_loadingDays > 0)
        return;
    GParams params;
    params.AddParam(QStringLiteral("PNUMMER"), QString(), persNr);
    params.AddParam(QStringLiteral("CALTYP"), QString(), calTyp);
    params.AddParam(QStringLiteral("DTEINGANG"), QString(), start);
    params.AddParam(QStringLiteral("CALTYPCLASS"), QString(), typeClass);
    params.AddParam(QStringLiteral("CALSTRUCTURE"), QString(), structure);
    EditEntry(params);
    // The day reads the entry again by the key values as they are now.
}

void TFKln002::EditEntry(GParams &params)
{
    std::unique_ptr<TGDAT_ERF> window = TGDAT_ERF::CreateEmbedded(this);
    window->SetProgPar(QStringLiteral("DAT-STSK001-T"));
    window->SetDRW(GDRW1);
    window->SetVarServ(m_varServ);
    window->SetDatsFieldsShow(datfsSpaced);
    window->setWindowTitle(GDRW1->GetMsgText(QStringLiteral("U0001KLN-DATERF")));
    window->ShowInput(params);
    window->CollectInput(params);
}

void TFKln002::EntryClick(IDayEntry *entry)
{
    if (!entry)
        return;
    if (m_selected && m_selected != entry)
        m_selected->SetDayColor(Qt::white);
    m_selected = entry;
    SetDeleteMode(false);
}

void TFKln002::DeleteSelectedEntry()
{
    if (!m_selected)
        return;
    GMSGText message;
    message.SetDRW(GDRW1);
    if (MsgAsk(message, QString(), 14, msNachricht, 1) == 1)
        return;
    if (!m_selected)
        return;  // the entry went while the question was open
    m_tables->SetTableName(kTable);
    m_tables->SetKeyValues({m_selected->PersNr, m_selected->CalTyp(), m_selected->CalDtEingang(),
                            m_selected->CalTypClass(), m_selected->CalStructure});
    m_tables->ExecuteMode(seAct00, 5, 0);
    if (m_tables->SrcMsg() != smsgOk) {
        // A row that could not be deleted (the failure has been shown) keeps
        // its entry and the selection; one that was gone already loses it.
        m_tables->ExecuteMode(seAct00, 0, 0);
        if (m_tables->SrcMsg() == smsgOk)
            return;
    }
    IDayEntry *entry = m_selected;
    for (IWeekDay *day : std::as_const(m_weekDays)) {
        if (day->RemoveEntry(entry))
            break;
    }
    m_selected = nullptr;
}

void TFKln002::GoToDate()
{
    GParams params;
    params.AddParam(QStringLiteral("GODATUM"), QString(), QString());
    int result = 0;
    {
        const ShortDateScope shortDate;
        result = DatInputDialog(this, GDRW1, m_varServ, QStringLiteral("FLD-KLNDATUM"), params);
    }
    if (result != 1)
        return;
    GParam *param = nullptr;
    const QString value = params.FindParam(QStringLiteral("GODATUM"), QString(), param) && param
                              ? ValueToText(param->Value)
                              : QString();
    const QString text = ReplaceChar(QLatin1Char('_'), QStringLiteral(" "), value).trimmed();
    const QDate date = StrToDateSep(text, QStringLiteral("."));
    if (!date.isValid())
        throw GConvertError(NoDateText(text));
    FillWeek(date);
    LayoutWeek();
}

void TFKln002::ToggleEntryType(const QString &kind)
{
    if (m_weekDays.isEmpty())
        return;
    IWeekDay *monday = m_weekDays.first();
    int position = 0;
    bool shown = true;
    if (kind == QLatin1String("A")) {
        position = 12;
        shown = !monday->DisplayTask;
    } else if (kind == QLatin1String("T")) {
        position = 13;
        shown = !monday->DisplayTermin;
    } else if (kind == QLatin1String("P")) {
        position = 14;
        shown = !monday->DisplayProject;
    } else {
        return;
    }
    const bool whole = LoadDays([&kind, shown](IWeekDay *day) {
        if (kind == QLatin1String("A"))
            day->DisplayTask = shown;
        else if (kind == QLatin1String("T"))
            day->DisplayTermin = shown;
        else
            day->DisplayProject = shown;
        day->LoadEntries();
    });
    if (!whole)
        return;
    const QString word = CmdWords.mid(position * 6, 6).trimmed();
    m_softkey->SetPictureName(position, shown ? word : word + QStringLiteral("-1"));
    m_softkey->SetLevel(0);
    m_softkey->SetSoftkeys(SoftkeySet());
    LayoutWeek();
}

std::vector<std::unique_ptr<GParams>> TFKln002::WeekPrintRecords() const
{
    std::vector<std::unique_ptr<GParams>> records;
    auto head = std::make_unique<GParams>();
    const auto add = [](GParams &record, const char *name, const QString &value) {
        record.AddParam(QString::fromLatin1(name), QString(), value);
    };
    for (const char *name : {"WEEKDAY", "WEEKDAYNAME", "MOONTEXT", "FEIERTAGNAT", "FEIERTAGINT", "TASK"})
        add(*head, name, QString());
    add(*head, "YEARMONTH", m_lblMonthYear->text());
    add(*head, "KW", m_lblKw->text());
    add(*head, "FTNAT", m_holidays->LblFtNat()->text());
    add(*head, "FTNATBUND", m_holidays->LblFtNatBund()->text());
    add(*head, "FTINT", m_holidays->LblFtInt()->text());
    add(*head, "FTINTBUND", m_holidays->LblFtIntBund()->text());
    records.push_back(std::move(head));

    for (const IWeekDay *day : m_weekDays) {
        auto record = std::make_unique<GParams>();
        add(*record, "WEEKDAY", day->DayNumberLabel()->text());
        add(*record, "WEEKDAYNAME", day->DayNameLabel()->text());
        add(*record, "MOONTEXT", day->MoonPhaseLabel()->text());
        add(*record, "FEIERTAGNAT", day->NatHolidayLabel()->text());
        add(*record, "FEIERTAGINT", day->IntHolidayLabel()->text());
        for (const char *name : {"YEARMONTH", "KW", "FTNAT", "FTNATBUND", "FTINT", "FTINTBUND"})
            add(*record, name, QString());
        QStringList lines;
        for (const IDayEntry *entry : day->Entries()) {
            const QString text = entry->LongPlainText().trimmed();
            if (text.size() <= 3)
                continue;
            const QString lead =
                entry->CalTyp() == QLatin1String("T") ? entry->CalDtEingang().mid(11, 5) : entry->CalTypClass();
            lines.append(lead + QStringLiteral(" - ") + entry->CalStructure.trimmed() + QStringLiteral(" - ") + text);
        }
        GParam *task = record->AddParam(QStringLiteral("TASK"), QString(), QStringLiteral("---{\\rtf--"));
        task->Stream = lines.join(QStringLiteral("\r\n")).toUtf8();
        records.push_back(std::move(record));
    }
    return records;
}

void TFKln002::PrintWeek()
{
    const std::vector<std::unique_ptr<GParams>> records = WeekPrintRecords();
    GObjectList<GParams> datas;
    for (const auto &record : records)
        datas.Add(record.get());
    GPrint print(this);
    print.SetDRW(GDRW1);
    print.SetVarServ(m_varServ);
    print.SetSource(seAct02);
    print.PRT_File()->PrtVerwend = QString::fromLatin1(ModuleCode);
    print.PRT_File()->PrtMaster = QStringLiteral("PRTCAL");
    print.PRT_File()->PrtMasterDef = QStringLiteral("PRTCAL");
    print.PRT_File()->PrtSlave = QStringLiteral("WEEK");
    print.SetDatas(&datas);
    try {
        print.ExecutePrint();
    } catch (const GAbort &) {
        throw;
    } catch (const GError &error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }
}

void TFKln002::ShowCalendarHelp()
{
    m_hlpFld->Verwend = QStringLiteral("HLP02");
    m_hlpFld->Master = QStringLiteral("KLNLIST");
    m_hlpFld->Slave = QStringLiteral("ALL");
    m_hlpFld->LoadFieldHelp();
    GHLPView view(this);
    view.SetDRW(GDRW1);
    view.SetVarServ(m_varServ);
    view.HLPParams().Source = seSysVal;
    view.HLPParams().PrtSlave = QStringLiteral("FIELD001001");
    view.HeadLineExtern = QStringLiteral("Kalender");
    view.SetHlpList(m_hlpFld);
    view.SetHlpType(m_hlpFld->HlpType());
    view.PrepareHelp();
    view.ExecuteHelp();
}

namespace {

void showTextHelp(QWidget *owner, QPointer<GHLPView> &viewer, GDRW *drw, GVARDefinition *varServ, GHLPType kind)
{
    const bool first = !viewer;
    if (first) {
        viewer = new GHLPView(owner);
        viewer->SetDRW(drw);
        viewer->SetVarServ(varServ);
        viewer->HLPParams().Source = seSysDoc;
    }
    viewer->HLPParams().HlpNr = TFKln002::kFieldHelpNumber;
    viewer->HLPParams().ConNr = TFKln002::kContextHelpNumber;
    viewer->SetHlpType(kind);
    viewer->PrepareHelp();
    if (first)
        viewer->ExecuteHelp();
    else
        viewer->show();
}

}  // namespace

void TFKln002::ShowFieldHelp()
{
    showTextHelp(this, m_textHelp, GDRW1, m_varServ, hlptFieldText);
}

void TFKln002::ShowContextHelp()
{
    showTextHelp(this, m_textHelp, GDRW1, m_varServ, hlptConText);
}

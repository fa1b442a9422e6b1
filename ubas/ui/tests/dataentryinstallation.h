#pragma once
// An installation with two form definitions for the data-entry window: the
// customer table "kunden" in data mode (key KDNR; NAME, ORT and the memo
// NOTIZ) and a plain input form "TESTFORM" (NAME, MENGE, DATUM, NOTIZ).
// The program entries: "ZDT" + "KUNDEN" and "FLD-KUNDEN" open the customer
// form, "FLD-TEST" the input form. Message windows are answered from a
// script and recorded.

#include "fieldparamsinstallation.h"
#include "gdsinplist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gpinputvirtual.h"
#include "tgdat_erf.h"

#include "platform/db/database.h"

#include <QLabel>
#include <QList>
#include <QTest>

namespace dataentrytest {

// Code-table values at their columns.
inline QString columns(std::initializer_list<std::pair<int, QString>> parts)
{
    QString value;
    for (const auto &[first, text] : parts) {
        if (value.size() < first - 1 + text.size())
            value = value.leftJustified(first - 1 + text.size(), QLatin1Char(' '));
        value.replace(first - 1, text.size(), text);
    }
    return value;
}

class DataEntryInstallation : public fieldtest::FieldParamsInstallation {
protected:
    void SetUp() override
    {
        FieldParamsInstallation::SetUp();
        // The places of the table editor's start-up are no places of this module.
        G_TAB_ACT00.clear();
        SysIniStart(nullptr, QStringLiteral("005000"));
        sys = platform::db::Connection::open(installation->file("daten/System/system.sqlite"));
        appl = platform::db::Connection::open(installation->file("daten/appl.sqlite"));
        appl->exec(QStringLiteral(
            "CREATE TABLE \"kunden\" (\"kdnr\" INTEGER NOT NULL, \"name\" VARCHAR(30), \"ort\" VARCHAR(30), "
            "\"notiz\" MEMO, \"port\" VARCHAR(10), \"user_name\" VARCHAR(40), \"datum_first\" VARCHAR(20), "
            "\"datum_change\" VARCHAR(20), PRIMARY KEY (\"kdnr\")) WITHOUT ROWID"));
        const char *rows[][3] = {{"1", "Anna", "Bern"}, {"2", "Bruno", "Chur"}, {"3", "Clara", "Davos"}};
        for (const auto &row : rows)
            appl->exec(QStringLiteral("INSERT INTO kunden (kdnr, name, ort, notiz, port, user_name, datum_first, "
                                      "datum_change) VALUES (?, ?, ?, ?, '0007', 'anna', '2024.05.01 10:00', "
                                      "'2024.05.02 11:00')"),
                       {QString::fromLatin1(row[0]).toInt(), QLatin1String(row[1]), QLatin1String(row[2]),
                        QStringLiteral("Notiz ") + QLatin1String(row[1])});

        addType("NUM8", columns({{1, "NUMERIC"}, {32, "  8"}, {36, "  0"}}));
        addType("NUM82", columns({{1, "NUMERIC"}, {32, "  8"}, {36, "  2"}}));
        addType("TXT30", columns({{1, "VARCHAR"}, {32, " 30"}}));
        addType("TXT80", columns({{1, "VARCHAR"}, {32, " 80"}}));
        addType("DAT10", columns({{1, "DATE"}, {32, " 10"}}));
        addType("MEMOT", columns({{1, "MEMO"}, {32, " 10"}}));
        addFields("KUNDEN", {{"KDNR", "NUM8"}, {"NAME", "TXT30"}, {"ORT", "TXT30"}, {"NOTIZ", "MEMOT"}});
        addCode("PTB14", QStringLiteral("KUNDEN").leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000"), 1,
                columns({{22, "KDNR"}}));
        addFields("TESTFORM", {{"NAME", "TXT30"}, {"MENGE", "NUM82"}, {"DATUM", "DAT10"}, {"NOTIZ", "MEMOT"}});

        // The key is published as a variable of its name.
        addCode("PVA00", "KDNR", 0, "    TEXT");
        addCode("PG001", "ZDTKUNDEN", 0, "KUNDFORM");
        addCode("PG001", "FLD-KUNDEN", 0, "KUNDFORM");
        addCode("PG001", "FLD-TEST", 0, "TESTFORM");
        addCode("PP005", "KUNDFORM", 0, "D KUNDENSET");
        addCode("PP005", "TESTFORM", 0, "F");
        addCode("PT002", "KUNDENSET", 1, "kunden");
        addFormFields("KUNDENSET", "kunden", {"kdnr", "name", "ort", "notiz"});
        addFormFields("TESTFORM", "TESTFORM", {"name", "menge", "datum", "notiz"});

        m_savedRunner = SetMsgWinRunner([this](GMsgWin &window) {
            const GMSGText &message = *window.MsgTxt();
            questions.append(message.Number ? QStringLiteral("M%1").arg(message.Number) : message.Text);
            window.SetMsgResult(answers.isEmpty() ? 1 : answers.takeFirst());
        });
        // The trace is one text for the process: each test starts without one.
        TGDAT_ERF::WriteTrace().clear();
        testUi()->clear();
    }

    void TearDown() override
    {
        SetDatInputRunner({});
        SetMsgWinRunner(m_savedRunner);
        sys.reset();
        appl.reset();
        FieldParamsInstallation::TearDown();
    }

    // The program's main form on the customer form, fields built.
    std::unique_ptr<TGDAT_ERF> customerForm()
    {
        auto window = std::make_unique<TGDAT_ERF>(QStringList{"ZDT", "KUNDEN"});
        window->FormActivate();
        return window;
    }
    // The customer form as the active window with its field editor focused.
    std::unique_ptr<TGDAT_ERF> activeCustomerForm()
    {
        auto window = customerForm();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->Editor()->setFocus();
        return window;
    }

    static QString caption(GDSINPList *list, int index) { return list->EditList().Items(index)->Caption(); }
    static QString bar(TGDAT_ERF &window) { return window.MSG_Zdt()->MessagePanel()->text(); }
    QString message(int number)
    {
        return drw->GetMsgText(QStringLiteral("M0000%1").arg(number, 5, 10, QLatin1Char('0')));
    }

    // Types the text into the field editor and presses Enter.
    static void enter(TGDAT_ERF &window, const QString &text)
    {
        window.Editor()->setText(text);
        window.SoftKeyPress(998);
    }

    QVariantList row(int kdnr)
    {
        const auto rows = appl->selectAll(
            QStringLiteral("SELECT name, ort, port, datum_first FROM kunden WHERE kdnr = ?"), {kdnr});
        return rows.isEmpty() ? QVariantList() : rows.first();
    }

    void addCode(const QString &tab, const QString &argument, int lfdnr, const QString &value)
    {
        sys->exec(QStringLiteral("INSERT OR REPLACE INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)"),
                  {tab, argument, lfdnr, value});
    }
    void addType(const QString &key, const QString &value) { addCode("PTB50", key, 0, value); }
    void addFields(const QString &definition, const QList<std::pair<QString, QString>> &fields)
    {
        for (int i = 0; i < fields.size(); ++i)
            addCode("PTB12", definition, i + 1, columns({{1, fields.at(i).first}, {32, fields.at(i).second}}));
    }
    void addFormFields(const QString &master, const QString &table, const QStringList &fields)
    {
        for (int i = 0; i < fields.size(); ++i)
            writeSection("005000", master, (i + 1) * 10, "FIELD",
                         {QStringLiteral("TABLE=") + table, QStringLiteral("FIELDNAME=") + fields.at(i)});
    }
    // A data form over the table, opened by the arguments "ZDT" and the
    // table's name in capitals; its leading fields are the key.
    void addDataForm(const QString &table, const QList<std::pair<QString, QString>> &fields, int keys)
    {
        const QString name = table.toUpper();
        const QString indexKey = name.leftJustified(20, QLatin1Char(' ')) + QStringLiteral("-000");
        addFields(name, fields);
        QStringList names;
        for (int i = 0; i < fields.size(); ++i) {
            if (i < keys)
                addCode("PTB14", indexKey, i + 1, columns({{22, fields.at(i).first}}));
            names.append(fields.at(i).first.toLower());
        }
        addCode("PG001", QStringLiteral("ZDT") + name, 0, name + QStringLiteral("F"));
        addCode("PP005", name + QStringLiteral("F"), 0, QStringLiteral("D ") + name + QStringLiteral("S"));
        addCode("PT002", name + QStringLiteral("S"), 1, table);
        addFormFields(name + QStringLiteral("S"), table, names);
    }

    // The rows of the log with that event name: component and text.
    QList<QStringList> logRecords(const QString &name)
    {
        QList<QStringList> records;
        const auto rows = appl->selectAll(
            QStringLiteral("SELECT LOGCOMPONENT, LOGTEXT FROM glog001 WHERE LOGNAME = ? ORDER BY LOGNR"), {name});
        for (const auto &row : rows)
            records.append({row.at(0).toString(), row.at(1).toString()});
        return records;
    }

    std::shared_ptr<platform::db::Connection> sys;
    std::shared_ptr<platform::db::Connection> appl;
    QStringList questions;  // the message windows shown: their text, or "M" and the number
    QList<int> answers;     // their results in order; none: 1 (No, Ok)

private:
    GMsgWinRunner m_savedRunner;
};

}  // namespace dataentrytest

#pragma once
// The installation's entry form "DAT-STSK001-T" (the medium has none): the
// five key fields, the end date, status, reminder fields and the text.

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdsinplist.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "tgdat_erf.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "testinstallation.h"

#include <gtest/gtest.h>

#include <utility>

namespace entryform {

inline QString columns(const QString &first, const QString &second)
{
    return first.leftJustified(31) + second;
}

// Writes the form's tables and field settings into the installation.
inline void install(const TestInstallation &installation, GDRW *drw)
{
    auto sys = platform::db::Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
    const auto code = [&](const QString &tab, const QString &argument, int lfdnr, const QString &value) {
        sys->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, ?, ?)"),
                  {tab, argument, lfdnr, value});
    };
    code("PTB50", "CNUM8", 0, columns("NUMERIC", "  8").leftJustified(35) + "  0");
    for (int size : {2, 5, 10, 16, 40, 80})
        code("PTB50", QStringLiteral("CTXT%1").arg(size), 0, columns("VARCHAR", QStringLiteral("%1").arg(size, 3)));
    code("PTB50", "CMEMO", 0, columns("MEMO", " 10"));
    const QList<std::pair<QString, QString>> fields = {
        {"PNUMMER", "CNUM8"},        {"CALTYP", "CTXT2"},   {"DTEINGANG", "CTXT16"}, {"CALTYPCLASS", "CTXT40"},
        {"CALSTRUCTURE", "CTXT80"},  {"DTBIS", "CTXT10"},   {"STATUS", "CTXT10"},    {"CALALTYPE", "CTXT10"},
        {"CALALTAGVORHER", "CTXT5"}, {"CALALTIME", "CTXT5"}, {"TASK", "CMEMO"}};
    for (int i = 0; i < fields.size(); ++i) {
        code("PTB12", "STSK001", i + 1, columns(fields.at(i).first, fields.at(i).second));
        GDSAdmParam store;
        store.SetDRW(drw);
        store.UserName = QStringLiteral("ADMIN");
        store.Verwend = QStringLiteral("005000");
        store.Master = QStringLiteral("STSKSET");
        store.Lfdnr = (i + 1) * 10;
        store.Slave = QStringLiteral("FIELD");
        store.IniValue = QStringList{"TABLE=stsk001", "FIELDNAME=" + fields.at(i).first.toLower()};
        ASSERT_TRUE(store.WriteParamRecord(0)) << G_DB_ERRTEXT.toStdString();
    }
    for (int i = 0; i < 5; ++i)
        code("PTB14", QStringLiteral("STSK001").leftJustified(20) + "-000", i + 1,
             QString(21, QLatin1Char(' ')) + fields.at(i).first);
    code("PG001", "DAT-STSK001-T", 0, "STSKFORM");
    code("PP005", "STSKFORM", 0, "D STSKSET");
    code("PT002", "STSKSET", 1, "stsk001");
}

inline QString cap(GDSINPList *list, int index)
{
    return list->EditList().Items(index)->Caption();
}

// Types the text into the field editor and presses Enter.
inline void enter(TGDAT_ERF &form, const QString &text)
{
    form.Editor()->setText(text);
    form.SoftKeyPress(998);
}

}  // namespace entryform

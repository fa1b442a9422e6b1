// The data-entry window as the input dialog: prefill, result, collected
// values, the look of form mode and the lookup of a prefilled key.

#include "tgdat_erf.h"

#include "dataentryinstallation.h"
#include "gdsinplist.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class DataEntryDialog : public dataentrytest::DataEntryInstallation {};

// ---- The input dialog ------------------------------------------------------

struct DialogCase {
    const char *what;
    int command;  // 0: the close box
    int result;
    int collected;
};

class InputDialog : public dataentrytest::DataEntryInstallation, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(InputDialog, ReturnsItsResultAndTheCollectedValues)
{
    const DialogCase &c = GetParam();
    writeSection("005000", "FRMLIST", 10, "FRONTEDIT", {"STYLE=BSSINGLE"});
    GParams params;
    params.AddParam(QStringLiteral("NAME"), QString(), QStringLiteral("Muster"));
    params.AddParam(QStringLiteral("MENGE"), QString(), 12.5);
    QStringList seen;
    SetDatInputRunner([&](TGDAT_ERF &window) {
        seen = {caption(window.DataList(), 0), caption(window.DataList(), 1), caption(window.DataList(), 2),
                window.Editor()->text()};
        EXPECT_FALSE(window.DataMode());
        EXPECT_EQ(window.SFK_Zdt()->SoftAct(), "ZDT02");
        EXPECT_TRUE(window.MemoPanel()->isHidden());
        if (c.command)
            window.SoftKeyPress(c.command);
        else
            window.close();
    });
    const int result = DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-TEST"), params);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(seen, (QStringList{"Muster", ValueToText(12.5), "", "Muster"}));
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    ASSERT_EQ(params.Count(), c.collected) << c.what;
    if (c.collected) {
        EXPECT_EQ(params.Items(0)->Name, "NAME");
        EXPECT_EQ(params.Items(0)->Value, QVariant(QStringLiteral("Muster")));
        EXPECT_EQ(params.Items(1)->Name, "MENGE");
        EXPECT_EQ(params.Items(1)->Value.typeId(), QMetaType::Double);
        EXPECT_DOUBLE_EQ(params.Items(1)->Value.toDouble(), 12.5);
        EXPECT_EQ(params.Items(2)->Name, "DATUM");
        EXPECT_EQ(params.Items(2)->Value, QVariant(QString()));
    }
}

INSTANTIATE_TEST_SUITE_P(DataEntry, InputDialog,
                         ::testing::Values(DialogCase{"cancelled", 4, 0, 0},
                                           // string, number and date; the memo gives none
                                           DialogCase{"taken over", 11, 1, 3},
                                           DialogCase{"closed otherwise", 0, -1, 0}));

TEST_F(DataEntryDialog, TheDialogTakesItsCaptionFromTheFrontSection)
{
    writeSection("005000", "TESTFORM", 5, "FRONT", {"CAPTION=TESTCAP"});
    addMessage("U0001", "TESTCAP", "Testeingabe");
    QString title;
    SetDatInputRunner([&](TGDAT_ERF &window) {
        title = window.windowTitle();
        EXPECT_EQ(window.DataList()->EditList().Count(), 4);
        window.SoftKeyPress(4);
    });
    GParams params;
    EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-TEST"), params), 0);
    EXPECT_EQ(title, "Testeingabe");
}

TEST_F(DataEntryDialog, AnEmptyListPrefillsNothingAndANumberThatIsNoneIsLeftOut)
{
    GDSAdmParam store;
    store.SetDRW(drw.get());
    ASSERT_TRUE(store.DeleteParamRecords(QStringLiteral("ADMIN"), QStringLiteral("005000"), QStringLiteral("FRMLIST")));
    GParams params;
    SetDatInputRunner([&](TGDAT_ERF &window) {
        EXPECT_EQ(caption(window.DataList(), 1), "0");  // a numeric field starts with 0
        EXPECT_EQ(caption(window.DataList(), 0), "");
        window.DataList()->EditList().Items(1)->SetCaption(QStringLiteral("zwölf"));
        window.SoftKeyPress(11);
    });
    EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-TEST"), params), 1);
    // Without "FRMLIST" the window says so and goes on.
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"Parameter \"FRMLIST\" not exist!"});
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params.Items(0)->Name, "NAME");
    EXPECT_EQ(params.Items(1)->Name, "DATUM");
}

// Texts that the number reader would take for an endless or undefined number
// are no amount either.
TEST_F(DataEntryDialog, AnEndlessOrUndefinedNumberIsLeftOut)
{
    writeSection("005000", "FRMLIST", 10, "FRONTEDIT", {"STYLE=BSSINGLE"});
    for (const char *typed : {"inf", "-inf", "nan"}) {
        GParams params;
        SetDatInputRunner([&](TGDAT_ERF &window) {
            window.DataList()->EditList().Items(1)->SetCaption(QString::fromLatin1(typed));
            window.SoftKeyPress(11);
        });
        EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-TEST"), params), 1) << typed;
        ASSERT_EQ(params.Count(), 2) << typed;
        EXPECT_EQ(params.Items(1)->Name, "DATUM") << typed;
    }
}

TEST_F(DataEntryDialog, TheDialogInDataModeLooksThePrefilledKeyUpAndWritesOnTakeOver)
{
    GParams params;
    params.AddParam(QStringLiteral("KDNR"), QString(), 2);
    SetDatInputRunner([&](TGDAT_ERF &window) {
        EXPECT_TRUE(window.DataMode());
        EXPECT_EQ(caption(window.KeyList(), 0), "2");
        EXPECT_EQ(caption(window.DataList(), 0), "Bruno");
        window.SoftKeyPress(998);  // the key, unchanged
        enter(window, QStringLiteral("Bruna"));
        window.SoftKeyPress(11);
    });
    EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-KUNDEN"), params), 1);
    EXPECT_EQ(row(2).at(0).toString(), "Bruna");
    ASSERT_EQ(params.Count(), 3);  // KDNR, NAME, ORT; not the memo
    EXPECT_DOUBLE_EQ(params.Items(0)->Value.toDouble(), 2.0);
    EXPECT_EQ(params.Items(1)->Value.toString(), "Bruna");
}

TEST_F(DataEntryDialog, ATakeOverStoresTheMemoStillBeingEdited)
{
    GParams params;
    params.AddParam(QStringLiteral("KDNR"), QString(), 2);
    SetDatInputRunner([&](TGDAT_ERF &window) {
        window.MemoEditor()->setPlainText(QStringLiteral("neue Notiz"));
        window.MemoEditor()->document()->setModified(true);
        window.SoftKeyPress(11);
    });
    EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-KUNDEN"), params), 1);
    EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT notiz FROM kunden WHERE kdnr = 2")).value(0).value(0).toString(),
              "neue Notiz");
}

TEST_F(DataEntryDialog, ATakeOverWhoseWriteFailsKeepsTheDialogOpen)
{
    GParams params;
    params.AddParam(QStringLiteral("KDNR"), QString(), 1);
    SetDatInputRunner([&](TGDAT_ERF &window) {
        window.SoftKeyPress(998);
        enter(window, QString(40, QLatin1Char('y')));
        window.SoftKeyPress(11);
        EXPECT_EQ(window.DatResult(), -1);
        EXPECT_TRUE(window.DataChanged());
        window.SoftKeyPress(4);
    });
    EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-KUNDEN"), params), 0);
    EXPECT_EQ(row(1).at(0).toString(), "Anna");
}

TEST_F(DataEntryDialog, TheCallersExceptionHandlerIsInForceAgainAfterTheDialog)
{
    QStringList caller;
    GExceptionHandlerGuard callerHandler([&](const std::exception &error) { caller.append(error.what()); });
    SetDatInputRunner([](TGDAT_ERF &window) {
        HandleException(std::runtime_error("inside"));
        window.SoftKeyPress(4);
    });
    GParams params;
    EXPECT_EQ(DatInputDialog(&window, drw.get(), nullptr, QStringLiteral("FLD-TEST"), params), 0);
    EXPECT_EQ(questions, QStringList{"inside\r\n"});  // the dialog's handler showed it
    EXPECT_TRUE(caller.isEmpty());
    HandleException(std::runtime_error("after"));
    EXPECT_EQ(caller, QStringList{"after"});
}

}  // namespace

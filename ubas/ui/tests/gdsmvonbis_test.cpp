// The range dialog over the installation's code table, whose primary index
// has the composite key tab (text of 5), tab_arg (text of 40), lfdnr
// (integer): inputs built from the marks, moving with the soft-key
// commands, values entered and read back, and the component's result.

#include "gdsmvonbis.h"

#include "fieldparamsinstallation.h"
#include "gdsinputpanel.h"
#include "gerrors.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"

#include <QApplication>

#include <cmath>
#include <functional>

namespace {

using fieldtest::FieldParamsInstallation;

QStringList textsOf(const GValues &values)
{
    QStringList out;
    for (int i = 0; i < values.Count(); ++i)
        out.append(values.GetValue(i).toString());
    return out;
}

const QStringList kKeyFields{"tab", "tab_arg", "lfdnr"};

class VonBisTest : public FieldParamsInstallation {
protected:
    void SetUp() override
    {
        FieldParamsInstallation::SetUp();
        m_previous = SetVonBisRunner([this](GVonBis &dialog) {
            ++runs;
            seenCaption = dialog.windowTitle();
            if (answer)
                answer(dialog);
        });
        range = std::make_unique<GDSMVonBis>(&window);
        range->SetDRW(drw.get());
        range->SetKanalSource(seAct00);
    }

    void TearDown() override
    {
        SetVonBisRunner(m_previous);
        range.reset();
        FieldParamsInstallation::TearDown();
    }

    // Marks over the code table with these from and to values.
    void setMarks(const QVariantList &from, const QVariantList &to)
    {
        GMRKVonBis marks;
        marks.SetDRW(drw.get());
        marks.Search.SetSearch(seAct00, 0, 1, 1, 5, 0);
        marks.InitMarks(0);
        for (int i = 0; i < from.size(); ++i) {
            marks.MVon.PutValue(i, from.at(i));
            marks.MBis.PutValue(i, to.at(i));
        }
        range->SetMrk(marks);
    }

    // What the user types into the current input, then Enter.
    static void type(GVonBis &dialog, const QString &text)
    {
        dialog.Edit()->setText(text);
        dialog.Command(GVonBis::kCmdEnter);
    }

    static QStringList rowTexts(const GVonBis &dialog, int row)
    {
        QStringList out;
        for (int column = 1; column <= dialog.KeyColumns(); ++column)
            out.append(dialog.Input(row, column)->Caption());
        return out;
    }

    std::unique_ptr<GDSMVonBis> range;
    std::function<void(GVonBis &)> answer;
    QString seenCaption;
    int runs = 0;

private:
    GVonBisRunner m_previous;
};

TEST_F(VonBisTest, EmptyMarksTakeTheKeyFieldsOfTheSourceChannel)
{
    QStringList von, bis, valNew;
    int rows = 0;
    answer = [&](GVonBis &dialog) {
        rows = dialog.RowCount();
        von = rowTexts(dialog, GVonBis::kRowVon);
        bis = rowTexts(dialog, GVonBis::kRowBis);
        valNew = rowTexts(dialog, GVonBis::kRowValNew);
        EXPECT_EQ(dialog.Input(GVonBis::kRowVon, 0)->Caption(), "VON");
        EXPECT_EQ(dialog.Input(GVonBis::kRowBis, 0)->Caption(), "BIS");
        EXPECT_EQ(dialog.Input(GVonBis::kRowValNew, 0)->Caption(), "VALNEW");
        EXPECT_EQ(dialog.CurrentRow(), 0);
        EXPECT_EQ(dialog.CurrentColumn(), 1);
        EXPECT_EQ(dialog.Edit()->InputVirtual(), dialog.Input(0, 1));
        EXPECT_EQ(dialog.Softkey()->SoftAct(), "VONBI");
        EXPECT_EQ(dialog.objectName(), "vonbis1");
        dialog.Command(GVonBis::kCmdCancel);
    };
    range->SetVBFunktion(vbfCopy);
    range->ExecuteRange();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(range->Mrk().MFld, kKeyFields);
    EXPECT_EQ(rows, 3);
    // Blanks of text inputs are not kept by the fields; an empty number
    // input shows 0.
    EXPECT_EQ(von, (QStringList{"", "", "0"}));
    EXPECT_EQ(bis, (QStringList{"", "", "999999"}));
    EXPECT_EQ(valNew, (QStringList{"", "", "0"}));
    EXPECT_EQ(range->FktReturn(), 0);
    EXPECT_EQ(range->Search().Kanal, 20);
    EXPECT_EQ(range->Search().Stat, 5.0);
    EXPECT_EQ(range->Search().Msg, 0);
}

TEST_F(VonBisTest, EachFunctionEntersAndReadsBackItsValues)
{
    const struct {
        GDSVBFunction function;
        bool valNew;
        QString caption;  // the installation's language is German
    } cases[] = {
        {vbfDelete, false, "Bereich löschen"}, {vbfCopy, true, "Bereich kopieren"},  {vbfRenum, true, ""},
        {vbfMix, true, ""},                   {vbfChange, false, "Bereich ändern"}, {vbfPrint, false, "Bereich drucken"},
        {vbfDump, false, "Bereich ausgeben"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.function));
        runs = 0;
        setMarks({"A", "", 1}, {"Z", "", 5});
        range->SetVBFunktion(c.function);
        answer = [&](GVonBis &dialog) {
            EXPECT_EQ(dialog.ValNewShown(), c.valNew);
            for (const char *text : {"T1", "a", "3", "T9", "z", "7"})
                type(dialog, QString::fromLatin1(text));
            if (c.valNew) {
                for (const char *text : {"N1", "n", "40"})
                    type(dialog, QString::fromLatin1(text));
            }
            // Back at the first from value after the last row.
            EXPECT_EQ(dialog.CurrentRow(), 0);
            EXPECT_EQ(dialog.CurrentColumn(), 1);
            dialog.Command(GVonBis::kCmdExecute);
        };
        range->ExecuteRange();
        ASSERT_EQ(runs, 1);
        EXPECT_EQ(seenCaption, c.caption);
        EXPECT_EQ(range->FktReturn(), 1);
        EXPECT_EQ(textsOf(range->Mrk().MVon), (QStringList{"T1", "a", "3"}));
        EXPECT_EQ(textsOf(range->Mrk().MBis), (QStringList{"T9", "z", "7"}));
        EXPECT_EQ(range->Mrk().MVon.GetValue(2).typeId(), QMetaType::LongLong);
        EXPECT_EQ(textsOf(range->Mrk().ValNew), (c.valNew ? QStringList{"N1", "n", "40"} : QStringList{}));
    }
}

TEST_F(VonBisTest, CancelAndEndKeepTheEditedValuesWithResultZero)
{
    for (int command : {GVonBis::kCmdCancel, GVonBis::kCmdEnd}) {
        SCOPED_TRACE(command);
        setMarks({"A", "", 1}, {"Z", "", 5});
        range->SetVBFunktion(vbfDelete);
        answer = [&](GVonBis &dialog) {
            type(dialog, "B");
            dialog.Command(command);
            EXPECT_TRUE(dialog.Finished());
            EXPECT_EQ(dialog.Return(), 0);
        };
        range->ExecuteRange();
        EXPECT_EQ(range->FktReturn(), 0);
        EXPECT_EQ(textsOf(range->Mrk().MVon), (QStringList{"B", "", "1"}));
        EXPECT_EQ(textsOf(range->Mrk().MBis), (QStringList{"Z", "", "5"}));
    }
}

TEST_F(VonBisTest, EscIsNoCommandOfTheDialogAndLeavesItOpen)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    range->SetVBFunktion(vbfDelete);
    bool openAfterEsc = false;
    answer = [&](GVonBis &dialog) {
        dialog.show();
        QTest::keyClick(dialog.Edit(), Qt::Key_Escape);
        openAfterEsc = dialog.isVisible() && !dialog.Finished();
        // End still closes it.
        QTest::keyClick(dialog.Edit(), Qt::Key_End);
        EXPECT_TRUE(dialog.Finished());
        EXPECT_FALSE(dialog.isVisible());
    };
    range->ExecuteRange();
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(range->FktReturn(), 0);
}

// What the user typed into the current input and did not enter yet is part
// of the range confirmed; CANCEL and End keep only what was entered.
TEST_F(VonBisTest, ExecuteTakesTheTypingOfTheCurrentInput)
{
    const struct {
        int command;
        int fktReturn;
        QString from;
    } cases[] = {{GVonBis::kCmdExecute, 1, "Q"}, {GVonBis::kCmdCancel, 0, "A"}, {GVonBis::kCmdEnd, 0, "A"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        setMarks({"A", "", 1}, {"Z", "", 5});
        answer = [&](GVonBis &dialog) {
            dialog.show();
            dialog.Edit()->selectAll();
            QTest::keyClicks(dialog.Edit(), "Q");
            dialog.Command(c.command);
        };
        range->ExecuteRange();
        EXPECT_EQ(range->FktReturn(), c.fktReturn);
        EXPECT_EQ(textsOf(range->Mrk().MVon), (QStringList{c.from, "", "1"}));
    }
}

TEST_F(VonBisTest, TypedNumberThatIsNoIntegerFailsAlsoWithoutEnter)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    answer = [&](GVonBis &dialog) {
        dialog.SetCurrent(GVonBis::kRowBis, 3);
        dialog.Edit()->setText("12x");
        dialog.Command(GVonBis::kCmdExecute);
    };
    EXPECT_THROW(range->ExecuteRange(), GConvertError);
    EXPECT_EQ(range->FktReturn(), 0);
}

// The key "tab" is text of 5 characters; a character outside the BMP
// counts as one, as the field's size counts it, and is never cut in half.
TEST_F(VonBisTest, TextKeysAreCutAndComparedByCharacters)
{
    const struct {
        const char *from;
        const char *to;
        const char *shownFrom;
        const char *shownTo;
        const char *valNew;
    } cases[] = {
        {"ABCD😀", "ABCD😁", "ABCD😀", "ABCD😁", "ABCD,"},
        {"😀😀😀😀😀", "😀😀😀😀😁", "😀😀😀😀😀", "😀😀😀😀😁", "😀😀😀😀,"},
        {"Grüße", "Grüßz", "Grüße", "Grüßz", "Grüß,"},
        {"ABCD😀X", "ABCDEFG", "ABCD😀", "ABCDE", "ABCD,,,"},
        {"", "😀", "", "😀", ","},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        setMarks({QString::fromUtf8(c.from), "", 1}, {QString::fromUtf8(c.to), "", 5});
        range->SetVBFunktion(vbfCopy);
        QStringList shown;
        answer = [&](GVonBis &dialog) {
            shown = {dialog.Input(GVonBis::kRowVon, 1)->Caption(), dialog.Input(GVonBis::kRowBis, 1)->Caption(),
                     dialog.Input(GVonBis::kRowValNew, 1)->Caption()};
            dialog.Command(GVonBis::kCmdExecute);
        };
        range->ExecuteRange();
        const QStringList expected{QString::fromUtf8(c.shownFrom), QString::fromUtf8(c.shownTo),
                                   QString::fromUtf8(c.valNew)};
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(range->Mrk().MVon.GetValue(0).toString(), expected.at(0));
        EXPECT_EQ(range->Mrk().MBis.GetValue(0).toString(), expected.at(1));
        EXPECT_EQ(range->Mrk().ValNew.GetValue(0).toString(), expected.at(2));
    }
}

// Marks without key fields give rows of titles only: no command lays the
// edit over a title, and the dialog still closes.
TEST_F(VonBisTest, WithoutKeyFieldsTheEditLiesOverNoTitle)
{
    for (int command : {GVonBis::kCmdUp, GVonBis::kCmdDown, GVonBis::kCmdEnter}) {
        SCOPED_TRACE(command);
        GVonBis dialog;
        dialog.SetDRW(drw.get());
        dialog.SetVBFunktion(vbfCopy);
        dialog.Prepare();
        ASSERT_EQ(dialog.KeyColumns(), 0);
        for (int i = 0; i < 4; ++i)
            dialog.Command(command);
        EXPECT_EQ(dialog.Edit()->InputVirtual(), nullptr);
        EXPECT_EQ(dialog.CurrentColumn(), 1);
        dialog.Command(GVonBis::kCmdExecute);
        EXPECT_EQ(dialog.Return(), 1);
        dialog.ReadBack();
        EXPECT_EQ(dialog.MrkInp().MVon.Count(), 0);
        EXPECT_EQ(dialog.Input(GVonBis::kRowVon, 0)->Caption(), "VON");
    }
}

TEST_F(VonBisTest, DefaultNewValuesKeepTheCommonBeginning)
{
    setMarks({"ABC12", "X", 4}, {"ABD99", "XYZ", 9});
    range->SetVBFunktion(vbfCopy);
    QStringList valNew;
    answer = [&](GVonBis &dialog) {
        valNew = rowTexts(dialog, GVonBis::kRowValNew);
        dialog.Command(GVonBis::kCmdExecute);
    };
    range->ExecuteRange();
    EXPECT_EQ(valNew, (QStringList{"AB,,,", "X,,", "0"}));
    EXPECT_EQ(textsOf(range->Mrk().ValNew), (QStringList{"AB,,,", "X,,", "0"}));
}

TEST_F(VonBisTest, UpDownAndEnterMoveAcrossRowsAndWrapAround)
{
    setMarks({"A", "b", 1}, {"Z", "y", 5});
    range->SetVBFunktion(vbfDelete);
    answer = [&](GVonBis &dialog) {
        struct Step {
            int command;
            int row;
            int column;
        };
        const Step steps[] = {
            {GVonBis::kCmdUp, 1, 3},   {GVonBis::kCmdDown, 0, 1},  {GVonBis::kCmdDown, 0, 2},
            {GVonBis::kCmdDown, 0, 3}, {GVonBis::kCmdDown, 1, 1},  {GVonBis::kCmdUp, 0, 3},
            {GVonBis::kCmdDown, 1, 1}, {GVonBis::kCmdEnter, 1, 2}, {GVonBis::kCmdEnter, 1, 3},
            {GVonBis::kCmdEnter, 0, 1},
        };
        for (const Step &step : steps) {
            dialog.Command(step.command);
            EXPECT_EQ(dialog.CurrentRow(), step.row) << step.command;
            EXPECT_EQ(dialog.CurrentColumn(), step.column) << step.command;
            EXPECT_EQ(dialog.Edit()->InputVirtual(), dialog.Input(step.row, step.column));
        }
        // Up and Down undo the typing; the input keeps its value.
        dialog.Edit()->setText("Q");
        dialog.Command(GVonBis::kCmdDown);
        EXPECT_EQ(dialog.Input(0, 1)->Caption(), "A");
        dialog.Command(GVonBis::kCmdExecute);
    };
    range->ExecuteRange();
    EXPECT_EQ(textsOf(range->Mrk().MVon), (QStringList{"A", "b", "1"}));
}

TEST_F(VonBisTest, NumericInputThatIsNoIntegerFailsTheReadBack)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    range->SetVBFunktion(vbfDelete);
    answer = [&](GVonBis &dialog) {
        dialog.SetCurrent(GVonBis::kRowBis, 3);
        type(dialog, "12x");
        dialog.Command(GVonBis::kCmdExecute);
    };
    EXPECT_THROW(range->ExecuteRange(), GConvertError);
    EXPECT_EQ(range->FktReturn(), 0);
}

TEST_F(VonBisTest, ClickOnAnInputMakesItCurrent)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    answer = [&](GVonBis &dialog) {
        QWidget *target = dialog.Input(GVonBis::kRowBis, 2);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(dialog.CurrentRow(), GVonBis::kRowBis);
        EXPECT_EQ(dialog.CurrentColumn(), 2);
        dialog.Command(GVonBis::kCmdCancel);
    };
    range->ExecuteRange();
    EXPECT_EQ(runs, 1);
}

TEST_F(VonBisTest, CommandsOfAnotherSetAreIgnored)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    answer = [&](GVonBis &dialog) {
        dialog.Softkey()->SetSoftAct(QStringLiteral("OTHER"));
        dialog.Command(GVonBis::kCmdExecute);
        EXPECT_FALSE(dialog.Finished());
        dialog.Softkey()->SetSoftAct(GVonBis::SoftkeySet());
        dialog.Command(GVonBis::kCmdExecute);
        EXPECT_TRUE(dialog.Finished());
    };
    range->ExecuteRange();
    EXPECT_EQ(range->FktReturn(), 1);
}

TEST_F(VonBisTest, HeaderWidthsFollowTheInputLengths)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    QStringList headLine;
    double charWidth = 0;
    answer = [&](GVonBis &dialog) {
        headLine = dialog.Panel()->HeadLine();
        charWidth = dialog.font().pointSizeF() + 0.49;
        dialog.Command(GVonBis::kCmdCancel);
    };
    range->ExecuteRange();
    ASSERT_EQ(headLine.size(), 4);
    EXPECT_EQ(headLine.at(0), "notused;T0000; ;100;100;100");
    const int lengths[] = {5, 40, 10};
    for (int i = 0; i < 3; ++i) {
        const int w = int(std::lround((lengths[i] + 2) * charWidth));
        EXPECT_EQ(headLine.at(i + 1), QStringLiteral("notused;TB001;%1;30;%2;%3")
                                          .arg(kKeyFields.at(i))
                                          .arg(w)
                                          .arg(std::min(w, 160)));
    }
}

// Each row is one line across the columns: its title and its inputs stand
// level, and a row lies wholly below the one before it.
TEST_F(VonBisTest, EachRowStandsOnOneLineBelowThePreviousOne)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    range->SetVBFunktion(vbfCopy);
    QList<QList<QRect>> rows;
    answer = [&](GVonBis &dialog) {
        for (int row = 0; row < dialog.RowCount(); ++row) {
            QList<QRect> rects;
            for (int column = 0; column <= dialog.KeyColumns(); ++column) {
                const GPInputVirtual *field = dialog.Input(row, column);
                rects.append(QRect(field->mapTo(&dialog, QPoint(0, 0)), field->size()));
            }
            rows.append(rects);
        }
        dialog.Command(GVonBis::kCmdCancel);
    };
    range->ExecuteRange();
    ASSERT_EQ(rows.size(), 3);
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(rows.at(row).size(), 4);
        for (const QRect &rect : rows.at(row))
            EXPECT_EQ(rect.top(), rows.at(row).first().top());
        if (row > 0) {
            for (const QRect &rect : rows.at(row - 1))
                EXPECT_GT(rows.at(row).first().top(), rect.bottom());
        }
    }
}

TEST_F(VonBisTest, AFontSetInPixelsSizesTheHeadersByItsPixelSize)
{
    setMarks({"A", "", 1}, {"Z", "", 5});
    const QFont saved = QApplication::font();
    QFont pixels = saved;
    pixels.setPixelSize(20);
    QApplication::setFont(pixels);
    QStringList headLine;
    answer = [&](GVonBis &dialog) {
        headLine = dialog.Panel()->HeadLine();
        dialog.Command(GVonBis::kCmdCancel);
    };
    range->ExecuteRange();
    QApplication::setFont(saved);
    ASSERT_EQ(headLine.size(), 4);
    // Seven characters (five and two) of 20.49 pixels each.
    EXPECT_EQ(headLine.at(1), QStringLiteral("notused;TB001;%1;30;143;143").arg(kKeyFields.at(0)));
}

}  // namespace

namespace {

TEST_F(VonBisTest, TheDialogLiesOverItsOwnerOrIsCentredWhenTheOwnerIsSmall)
{
    const struct {
        QSize owner;
        bool centred;
    } cases[] = {{{900, 600}, false}, {{150, 400}, true}, {{900, 80}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.owner.width() * 10000 + c.owner.height());
        QWidget owner(&window);
        owner.setGeometry(QRect(QPoint(10, 20), c.owner));
        owner.show();
        GVonBis dialog(&owner);
        if (c.centred) {
            EXPECT_EQ(dialog.size(), QSize(800, 300));
        } else {
            EXPECT_EQ(dialog.width(), c.owner.width());
            EXPECT_EQ(dialog.pos(), owner.mapToGlobal(QPoint(0, 0)));
        }
    }
    GVonBis alone;
    EXPECT_EQ(alone.size(), QSize(800, 300));
}

}  // namespace

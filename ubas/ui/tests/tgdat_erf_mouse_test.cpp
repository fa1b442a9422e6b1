// The data-entry window driven by mouse and keys together: clicks on
// fields, into the memo editor and on soft keys while the field editor or
// the memo editor holds typed text, checked step by step against what the
// records and the window should then hold.

#include "tgdat_erf.h"

#include "dataentryinstallation.h"
#include "gdsinplist.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "grichedit.h"
#include "gsoftkey.h"

#include "mixedinput.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <random>

namespace {

using mixedinput::focused;
using mixedinput::settle;

using DataEntryMouse = dataentrytest::DataEntryInstallation;

// A record of the customer table: name, place and memo.
struct Customer {
    QString name;
    QString ort;
    QString notiz;
    bool operator==(const Customer &) const = default;
};

// What the records and the window should hold. Fields: 0 the key, 1 the
// name, 2 the place.
struct Expected {
    QList<Customer> stored;  // by key 1, 2, 3
    int record = 0;          // the record shown, by index
    Customer shown;          // the captions and the memo shown
    int field = 0;
    QString editText;
    bool inMemo = false;
    bool memoChanged = false;
    bool dataChanged = false;

    QString caption(int f) const { return f == 0 ? QString::number(record + 1) : f == 1 ? shown.name : shown.ort; }
    void saveMemo()
    {
        if (memoChanged)
            dataChanged = true;
        memoChanged = false;
    }
    // The toolbar marks its editor modified as it is entered and on every
    // click or key there; a memo whose text stayed as it was is no change.
    void enterMemo() { inMemo = true; }
    // Enter takes a changed text of a data field.
    void take()
    {
        if (field == 0 || editText == caption(field))
            return;
        (field == 1 ? shown.name : shown.ort) = editText;
        dataChanged = true;
    }
    void layOn(int f)
    {
        field = f;
        editText = caption(f);
        inMemo = false;
    }
    void write()
    {
        if (dataChanged)
            stored[record] = shown;
        dataChanged = false;
    }
    void show(int index)
    {
        record = index;
        shown = stored[record];
        memoChanged = false;
        editText = caption(field);
    }
};

}  // namespace

// Shown anew by the soft key for the next record, the record keeps the
// field editor focused: what is typed then goes into its field.
TEST_F(DataEntryMouse, AfterTheNextRecordTypingGoesOnInTheFieldEditor)
{
    auto window = activeCustomerForm();
    QTest::mouseClick(window->DataList()->EditList().Items(0), Qt::LeftButton);
    QTest::mouseClick(window->SFK_Zdt()->Key(5), Qt::LeftButton);
    settle();
    ASSERT_EQ(window->DataList()->EditList().Items(0)->Caption(), "Bruno");
    EXPECT_EQ(focused(), window->Editor());
    QTest::keyClick(focused(), Qt::Key_End);
    QTest::keyClicks(focused(), "x");
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::mouseClick(window->SFK_Zdt()->Key(6), Qt::LeftButton);
    settle();
    EXPECT_EQ(row(2).value(0).toString(), "Brunox");
}

// Random runs of clicks on the fields and into the memo editor, typing,
// Enter, Up and Down, and the soft keys that switch editors and walk the
// records, each checked against the records stored and the window shown.
TEST_F(DataEntryMouse, MixedClicksAndKeysKeepEveryTakenTextWithItsRecord)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        appl->exec(QStringLiteral("UPDATE kunden SET name = CASE kdnr WHEN 1 THEN 'Anna' WHEN 2 THEN 'Bruno' ELSE "
                                  "'Clara' END, ort = CASE kdnr WHEN 1 THEN 'Bern' WHEN 2 THEN 'Chur' ELSE 'Davos' "
                                  "END, notiz = 'Notiz ' || CASE kdnr WHEN 1 THEN 'Anna' WHEN 2 THEN 'Bruno' ELSE "
                                  "'Clara' END"));
        Expected expected;
        expected.stored = {{"Anna", "Bern", "Notiz Anna"}, {"Bruno", "Chur", "Notiz Bruno"},
                           {"Clara", "Davos", "Notiz Clara"}};
        expected.show(0);
        auto window = customerForm();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->Editor()->setFocus();
        settle();
        GInputReal *editor = window->Editor();
        GRichEdit *memo = window->MemoEditor();
        const auto fieldOf = [&](int f) {
            return f == 0 ? window->KeyList()->EditList().Items(0) : window->DataList()->EditList().Items(f - 1);
        };
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        QStringList steps;
        for (int step = 0; step < 50; ++step) {
            QString done;
            switch (pick(10)) {
            case 0:
            case 1: {  // a click on a field
                const int f = pick(3);
                if (f == expected.field && !expected.inMemo)
                    break;  // the editor lies over it
                done = QStringLiteral("click field %1").arg(f);
                QTest::mouseClick(fieldOf(f), Qt::LeftButton);
                if (expected.inMemo)
                    expected.saveMemo();
                expected.layOn(f);
                break;
            }
            case 2:
            case 3: {  // typing at the end
                const QString text = QString(QChar('a' + pick(26))) + QChar('a' + pick(26));
                done = QStringLiteral("type ") + text;
                QTest::keyClick(focused(), Qt::Key_End, expected.inMemo ? Qt::ControlModifier : Qt::NoModifier);
                for (const QChar c : text)
                    QTest::keyClick(focused(), c.toLatin1());
                if (expected.inMemo) {
                    expected.shown.notiz += text;
                    expected.memoChanged = true;
                } else {
                    expected.editText += text;
                }
                break;
            }
            case 4: {  // Enter on the name (on to the place) or an unchanged key (on to the name)
                if (expected.inMemo) {
                    // The field editor's text is taken as on its own Enter,
                    // the memo is saved into its field, and the line break
                    // goes into the memo.
                    if (expected.field == 0 && expected.editText != expected.caption(0))
                        break;
                    done = QStringLiteral("enter in the memo");
                    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClick(focused(), Qt::Key_Return);
                    expected.take();
                    expected.saveMemo();
                    expected.shown.notiz += QLatin1Char('\n');
                    expected.memoChanged = true;
                    break;
                }
                if (expected.field == 2 ||
                    (expected.field == 0 && expected.editText != expected.caption(0)))
                    break;
                done = QStringLiteral("enter");
                QTest::keyClick(focused(), Qt::Key_Return);
                expected.take();
                expected.layOn(expected.field + 1);
                break;
            }
            case 5: {  // a click into the memo editor
                if (expected.inMemo)
                    break;
                done = QStringLiteral("click memo");
                QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                expected.enterMemo();
                break;
            }
            case 6: {  // the soft key that switches between the editors
                done = QStringLiteral("soft key 10");
                QTest::mouseClick(window->SFK_Zdt()->Key(10), Qt::LeftButton);
                if (expected.inMemo) {
                    expected.saveMemo();
                    expected.inMemo = false;
                } else {
                    expected.enterMemo();
                }
                break;
            }
            case 7: {  // next or previous record
                const bool next = pick(2) == 0;
                done = next ? QStringLiteral("soft key 5") : QStringLiteral("soft key 6");
                QTest::mouseClick(window->SFK_Zdt()->Key(next ? 5 : 6), Qt::LeftButton);
                expected.saveMemo();
                expected.write();
                // At the end of the range the record stays as it is shown.
                if (const int to = expected.record + (next ? 1 : -1); to >= 0 && to <= 2)
                    expected.show(to);
                break;
            }
            case 8: {  // Down on the key or the name, Up on the place
                if (expected.inMemo || (expected.field == 0 && expected.editText != expected.caption(0)))
                    break;
                const bool down = expected.field < 2;
                done = down ? QStringLiteral("down") : QStringLiteral("up");
                QTest::keyClick(focused(), down ? Qt::Key_Down : Qt::Key_Up);
                expected.layOn(expected.field + (down ? 1 : -1));
                break;
            }
            case 9: {  // another stored key typed over the key and taken with Enter
                if (expected.inMemo || expected.field != 0)
                    break;
                const int key = 1 + pick(3);
                done = QStringLiteral("key %1").arg(key);
                QTest::keyClick(focused(), Qt::Key_End);
                QTest::keyClick(focused(), Qt::Key_Home, Qt::ShiftModifier);
                QTest::keyClick(focused(), char('0' + key));
                QTest::keyClick(focused(), Qt::Key_Return);
                // Another key's record is looked up as the editor moves on
                // to the name: what was changed on screen gives way to it.
                if (key != expected.record + 1) {
                    expected.dataChanged = false;
                    expected.show(key - 1);
                }
                expected.layOn(1);
                break;
            }
            }
            if (!mixedinput::endStep(steps, done))
                continue;
            const QString trail = mixedinput::trail(seed, steps);
            const auto rows = appl->selectAll(QStringLiteral("SELECT kdnr, name, ort, notiz FROM kunden ORDER BY kdnr"));
            ASSERT_EQ(rows.size(), 3) << qPrintable(trail);
            for (int r = 0; r < 3; ++r) {
                const Customer stored{rows.at(r).value(1).toString(), rows.at(r).value(2).toString(),
                                      rows.at(r).value(3).toString()};
                ASSERT_EQ(stored.name, expected.stored.at(r).name) << r << " " << qPrintable(trail);
                ASSERT_EQ(stored.ort, expected.stored.at(r).ort) << r << " " << qPrintable(trail);
                ASSERT_EQ(stored.notiz, expected.stored.at(r).notiz) << r << " " << qPrintable(trail);
            }
            for (int f = 0; f < 3; ++f)
                ASSERT_EQ(fieldOf(f)->Caption(), expected.caption(f)) << f << " " << qPrintable(trail);
            ASSERT_EQ(memo->toPlainText(), expected.shown.notiz) << qPrintable(trail);
            ASSERT_EQ(editor->InputVirtual(), fieldOf(expected.field)) << qPrintable(trail);
            ASSERT_EQ(editor->text(), expected.editText) << qPrintable(trail);
            ASSERT_EQ(window->DataChanged(), expected.dataChanged) << qPrintable(trail);
            ASSERT_EQ(focused(), expected.inMemo ? static_cast<QWidget *>(memo) : editor)
                << (focused() ? focused()->metaObject()->className() : "none") << " " << qPrintable(trail);
        }
    }
}

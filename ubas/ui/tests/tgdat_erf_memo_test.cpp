// The data-entry window's memo editor on memos stored as rich text and as
// plain text: what it shows, what it writes back, and what it leaves alone.

#include "tgdat_erf.h"

#include "dataentryinstallation.h"
#include "grichedit.h"
#include "gtxtcontrol.h"

#include "platform/rtf/rtfreader.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

std::string text(const QString &s) { return s.toStdString(); }

// Bold, a colour, two paragraphs, umlauts and characters beyond Latin-1.
const QByteArray kFormatted =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\pard\\plain\\f0\\fs20 Termin {\\b fett} und {\\cf1 rot}\\par\r\n"
    "\\pard\\qc\\plain\\f0\\fs20 Gr\\'fc\\'dfe aus \\u321?\\'f3d\\u378?\\par\r\n}";

class DataEntryMemo : public dataentrytest::DataEntryInstallation {
protected:
    void storeMemo(int kdnr, const QByteArray &memo)
    {
        appl->exec(QStringLiteral("UPDATE kunden SET notiz = ? WHERE kdnr = ?"), {memo, kdnr});
    }
    QByteArray storedMemo(int kdnr)
    {
        return appl->selectAll(QStringLiteral("SELECT notiz FROM kunden WHERE kdnr = ?"), {kdnr})
            .value(0)
            .value(0)
            .toByteArray();
    }
    // Types the text at the memo's end, as the user would (the test's key
    // clicks know no umlauts: the text goes in at the caret).
    static void typeAtEnd(TGDAT_ERF &window, const QString &text)
    {
        GRichEdit *memo = window.MemoEditor();
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(text);
        QTest::keyClick(memo, Qt::Key_End);
    }
    static QTextCharFormat formatAt(const QTextDocument &document, const QString &word)
    {
        QTextCursor cursor = document.find(word);
        return cursor.charFormat();
    }
};

TEST_F(DataEntryMemo, ARichTextMemoShowsFormattedAndGoesBackAsRichTextWithTheEdit)
{
    storeMemo(1, kFormatted);
    auto window = activeCustomerForm();
    GRichEdit *memo = window->MemoEditor();
    EXPECT_EQ(text(memo->toPlainText()), "Termin fett und rot\nGrüße aus Łódź\n");
    EXPECT_TRUE(formatAt(*memo->document(), "fett").font().bold());
    EXPECT_EQ(formatAt(*memo->document(), "rot").foreground().color(), QColor(255, 0, 0));

    typeAtEnd(*window, QStringLiteral(" – Käse"));
    window->SoftKeyPress(5);  // the walk saves the memo and writes the record first

    const QByteArray stored = storedMemo(1);
    ASSERT_TRUE(platform::rtf::isRtf(stored)) << stored.constData();
    EXPECT_EQ(text(platform::rtf::rtfToPlainText(stored)), "Termin fett und rot\nGrüße aus Łódź\n – Käse");
    QTextDocument back;
    platform::rtf::readRtf(stored, back);
    EXPECT_TRUE(formatAt(back, "fett").font().bold());
    EXPECT_FALSE(formatAt(back, "Termin").font().bold());
    EXPECT_EQ(formatAt(back, "rot").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(back.find(QStringLiteral("Grüße")).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

// Being looked at, clicked or walked through marks the editor modified (the
// toolbar does so at every key and click), which changes nothing stored.
TEST_F(DataEntryMemo, AMemoOnlyLookedAtIsNotRewritten)
{
    const QByteArray rich = "{\\rtf1\\ansi{\\*\\generator Schreiber 5;}{\\stylesheet{\\s1 Titel;}}Hallo\\par}";
    const QByteArray plain = "erste Zeile\r\nzweite Zeile";
    storeMemo(1, rich);
    storeMemo(2, plain);
    auto window = activeCustomerForm();
    for (const QByteArray &memo : {rich, plain}) {
        window->MemoEditor()->setFocus();
        QTest::mouseClick(window->MemoEditor()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(window->MemoEditor(), Qt::Key_End);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->MemoEditor()->document()->isModified());
        window->SoftKeyPress(998);  // Enter in the memo saves it
        window->SoftKeyPress(5);
        EXPECT_FALSE(window->DataChanged());
        const int kdnr = memo == rich ? 1 : 2;
        EXPECT_EQ(storedMemo(kdnr), memo);
        EXPECT_EQ(appl->selectAll(QStringLiteral("SELECT datum_change FROM kunden WHERE kdnr = ?"), {kdnr})
                      .value(0)
                      .value(0)
                      .toString(),
                  "2024.05.02 11:00");
    }
}

TEST_F(DataEntryMemo, APlainMemoStaysPlainUnlessTheUserFormatsIt)
{
    auto window = activeCustomerForm();
    typeAtEnd(*window, QStringLiteral(" ergänzt"));
    window->SoftKeyPress(5);
    EXPECT_EQ(storedMemo(1).toStdString(), "Notiz Anna ergänzt");

    // Bruno's memo: its first word is made bold with the toolbar.
    GRichEdit *memo = window->MemoEditor();
    memo->setFocus();
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    window->TxtControl()->Button(QStringLiteral("FILspbFett"))->click();
    window->SoftKeyPress(6);

    const QByteArray stored = storedMemo(2);
    ASSERT_TRUE(platform::rtf::isRtf(stored)) << stored.constData();
    QTextDocument back;
    platform::rtf::readRtf(stored, back);
    EXPECT_EQ(text(back.toPlainText()), "Notiz Bruno");
    EXPECT_TRUE(formatAt(back, "Notiz").font().bold());
    EXPECT_FALSE(formatAt(back, "Bruno").font().bold());
}

// A plain memo stored with CR LF breaks keeps them when edited, also when
// shown as the source of damaged rich text.
TEST_F(DataEntryMemo, AnEditedMemoKeepsItsCrLfBreaks)
{
    const QList<QByteArray> memos = {"Zeile eins\r\nZeile zwei\r\n\r\nZeile vier",
                                     "{\\rtf1\\ansi Teil eins}\r\nTeil zwei"};
    for (const QByteArray &memo : memos) {
        storeMemo(1, memo);
        auto window = activeCustomerForm();
        typeAtEnd(*window, QStringLiteral(" neu"));
        window->SoftKeyPress(5);
        EXPECT_EQ(storedMemo(1).toStdString(), (memo + " neu").toStdString());
    }
}

// Rich text cut off, with text after its end, or with a table that never
// closes: the editor shows it, and what is typed goes back with all of it.
TEST_F(DataEntryMemo, ADamagedRichTextShowsAndLosesNothing)
{
    const QList<QByteArray> damaged = {
        "{\\rtf1\\ansi Hallo {\\b Welt",
        "{\\rtf1\\ansi Teil eins} Teil zwei",
        "{\\rtf1{\\fonttbl{\\f0 Arial;} Hallo Welt\\par}",
        "{\\rtf1\\ansi Hallo}}",
    };
    for (const QByteArray &memo : damaged) {
        storeMemo(1, memo);
        auto window = activeCustomerForm();
        EXPECT_FALSE(window->MemoEditor()->toPlainText().trimmed().isEmpty()) << memo.constData();
        typeAtEnd(*window, QStringLiteral(" neu"));
        window->SoftKeyPress(5);
        EXPECT_EQ(storedMemo(1).toStdString(), (memo + " neu").toStdString());
    }
}

TEST_F(DataEntryMemo, AMemoOfSeveralMegabytesShowsAndIsStoredWhole)
{
    QByteArray rich = "{\\rtf1\\ansi ";
    QString shown;
    for (int i = 0; rich.size() < 3'000'000; ++i) {
        rich += "{\\b Zeile} " + QByteArray::number(i) + " Gr\\'fc\\'dfe\\par\r\n";
        shown += QStringLiteral("Zeile %1 Grüße\n").arg(i);
    }
    rich += "Ende}";
    shown += QStringLiteral("Ende");
    storeMemo(1, rich);
    auto window = activeCustomerForm();
    EXPECT_TRUE(window->MemoEditor()->toPlainText() == shown);
    typeAtEnd(*window, QStringLiteral("!"));
    window->SoftKeyPress(5);
    EXPECT_TRUE(platform::rtf::rtfToPlainText(storedMemo(1)) == shown + QStringLiteral("!"));
}

TEST_F(DataEntryMemo, ANewRecordStartsWithAPlainMemo)
{
    storeMemo(1, kFormatted);
    auto window = activeCustomerForm();
    window->SetDatsFieldsShow(datfsSpaced);
    enter(*window, QStringLiteral("7"));  // no such customer: the fields are emptied
    ASSERT_TRUE(window->NewRecord());
    EXPECT_TRUE(window->MemoEditor()->toPlainText().isEmpty());
    enter(*window, QStringLiteral("Gustav"));
    typeAtEnd(*window, QStringLiteral("Notiz Gustav"));
    window->SoftKeyPress(5);
    EXPECT_EQ(storedMemo(7).toStdString(), "Notiz Gustav");
}

}  // namespace

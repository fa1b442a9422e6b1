// File filters in the suite's form reach Qt's file dialogs in Qt's form;
// message boxes show their texts as plain text.

#include "gdesktopui.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

#include <gtest/gtest.h>

struct FilterCase {
    const char *suite;
    const char *qt;
};

class DesktopFileFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DesktopFileFilter, BecomesQtsForm)
{
    EXPECT_EQ(QtFileFilter(QString::fromUtf8(GetParam().suite)), QString::fromUtf8(GetParam().qt));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopFileFilter,
    ::testing::Values(FilterCase{"Print-Files|*.lbl;*.lst;*.crd", "Print-Files (*.lbl *.lst *.crd)"},
                      FilterCase{"Text|*.txt|All|*.*", "Text (*.txt);;All (*.*)"}, FilterCase{"*.*", "*.*"},
                      FilterCase{"", ""}, FilterCase{"Odd|*.a|Rest", "Odd (*.a)"}));

// A message carries stored values and file names; markup among them is shown
// as it is written, never as formatting, pictures or links to follow.
TEST(DesktopMessageBox, ShowsItsTextAsPlainText)
{
    for (const char *text : {"Datei <a href=\"http://example.invalid/\">weiter</a> nicht gefunden",
                             "<img src=\"/etc/hostname\"> Kunde <b>Meier</b>"}) {
        GUiRequest request;
        request.text = QString::fromUtf8(text);
        ASSERT_TRUE(Qt::mightBeRichText(request.text)) << text;
        const std::unique_ptr<QMessageBox> box = MessageBoxFor(request);
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), request.text);
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << text;
    }
}

// File filters in the suite's form reach Qt's file dialogs in Qt's form.

#include "gdesktopui.h"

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

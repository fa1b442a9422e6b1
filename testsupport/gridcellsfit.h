#pragma once
// Whether every cell of a grid's rows shows its whole text: the text has the
// cell less the style's text margins on both sides and the grid line.

#include "gdatagrid.h"

#include <QFontMetricsF>
#include <QStyle>

#include <gtest/gtest.h>

inline ::testing::AssertionResult CellsFitTheirColumns(const GDataGrid &grid, int firstRow = 0)
{
    const QFontMetricsF metrics(grid.font());
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 1;
    for (int col = 0; col < grid.ColCount(); ++col) {
        for (int row = firstRow; row < grid.RowCount(); ++row) {
            const QString text = grid.Cells(col, row);
            if (metrics.horizontalAdvance(text) > grid.ColWidths(col) - margins)
                return ::testing::AssertionFailure() << "cell " << col << "," << row << " \"" << text.toStdString()
                                                     << "\" in a column " << grid.ColWidths(col) << " wide";
        }
    }
    return ::testing::AssertionSuccess();
}

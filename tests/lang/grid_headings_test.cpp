// The headings of the grids with long ones fit their columns whole, in
// Russian and in English: a heading cut by a few pixels reads as another word.
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"
#include "vcl/grids.h"

#include <QFontMetrics>
#include <QStyle>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The width a cell's text needs: the widest of its lines, the view's text
// margins on both sides and the grid line.
int NeededWidth(const TStringGrid& grid, int col, int row)
{
    const QTableWidgetItem* item = grid.item(row, col);
    const QVariant font = item ? item->data(Qt::FontRole) : QVariant();
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : grid.font());
    int widest = 0;
    for (const QString& line : grid.Cells(col, row).split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return widest + 2 * margin + 1;
}

class GridHeadings : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form.emplace();
        form->resize(1280, 700);
        form->show();
    }
    void TearDown() override { form.reset(); }

    // Headings that do not fit, as "grid cell (col,row) "text": needs n, has m".
    QStringList Cut() const
    {
        QStringList cut;
        for (TStringGrid* grid : {form->GMODBUSSENS18, form->GMODBUSSENS916, form->MODBUSSENSOR,
                                  form->CANEXTGRID})
            for (int r = 0; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c) {
                    if (r >= grid->FixedRows() && c >= grid->FixedCols() && r != 0)
                        continue; // a value, not a heading
                    if (grid->isColumnHidden(c) || grid->Cells(c, r).isEmpty())
                        continue;
                    const int needed = NeededWidth(*grid, c, r);
                    if (needed > grid->ColWidths(c))
                        cut << QStringLiteral("%1 cell (%2,%3) \"%4\": needs %5, has %6")
                                   .arg(grid->objectName())
                                   .arg(c)
                                   .arg(r)
                                   .arg(grid->Cells(c, r))
                                   .arg(needed)
                                   .arg(grid->ColWidths(c));
                }
        return cut;
    }

    std::optional<TGpsConfForm> form;
};

TEST_F(GridHeadings, LongHeadingsFitTheirColumnsInBothLanguages)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "Russian" : "English");
        language == 0 ? form->N5Click(form->N5) : form->English1Click(form->English1);
        const QStringList cut = Cut();
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

// String grid.
#pragma once

#include "vcl/controls.h"

#include <QTableWidget>

extern template class TControlT<QTableWidget>;

// Cells are addressed column first, as in the class library. Fixed rows and
// columns are header-like cells (not editable, not selectable) that Cells
// still reads and writes. Setting a cell from code runs no handler; a user's
// edit runs OnSetEditText. A change of the current cell runs OnSelectCell,
// which may refuse it.
class TStringGrid : public TControlT<QTableWidget> {
    Q_OBJECT
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(bool Editing READ Editing WRITE SetEditing)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& s);
    int ColCount() const { return columnCount(); }
    void SetColCount(int n);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int n);
    // A .ui file's counts land here so fixed cells get their look.
    void setColumnCount(int n) { SetColCount(n); }
    void setRowCount(int n) { SetRowCount(n); }
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);
    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int w) { setColumnWidth(col, w); }
    int RowHeights(int row) const { return rowHeight(row); }
    void SetRowHeights(int row, int h) { setRowHeight(row, h); }
    int DefaultColWidth() const;
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int h);
    int Col() const { return currentColumn(); }
    void SetCol(int col) { setCurrentCell(qMax(0, currentRow()), col); }
    int Row() const { return currentRow(); }
    void SetRow(int row) { setCurrentCell(row, qMax(0, currentColumn())); }
    // The class library's goEditing option: the user may edit the non-fixed cells.
    bool Editing() const;
    void SetEditing(bool v);

    // A mouse click on a cell.
    TNotifyEvent OnClick;
    std::function<void(TObject* sender, int col, int row, const QString& value)> OnSetEditText;
    std::function<void(TObject* sender, int col, int row, bool& canSelect)> OnSelectCell;

private:
    bool IsFixed(int col, int row) const { return col < m_fixedCols || row < m_fixedRows; }
    QTableWidgetItem* EnsureItem(int col, int row);
    void StyleCells();

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_codeChange = false;
};

/*
 * Builds a string grid on QTableWidget, with cells addressed by column first and row second, the
 * reverse of Qt. Table signals are passed on to OnClick, OnSetEditText and OnSelectCell. The
 * shared flag m_codeChange mutes the latter two while the grid itself changes cells or moves the
 * current one. Changes to the size or the fixed area end in StyleCells, which gives the cells
 * matching flags and colours.
 */
#include "vcl/grids.h"
#include "vcl/vcl_log.h"

#include <QHeaderView>

namespace {

// Sets a flag for the length of a scope and then restores its earlier value rather than false, so
// guards can nest: StyleCells inside SetColCount does not unmute the signals too early.
class CodeChange {
public:
    explicit CodeChange(bool& flag) : m_flag(flag), m_was(flag) { flag = true; }
    ~CodeChange() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : TControlT<QTableWidget>(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    // Lets rows be made as low as one pixel, below the limit the style would set.
    verticalHeader()->setMinimumSectionSize(1);
    SetColCount(5);
    SetRowCount(5);

    connect(this, &QTableWidget::cellClicked, this, [this](int, int) {
        if (OnClick)
            OnClick(this);
    });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Qt also sends this signal when code sets a text, flags or background; only edits from
        // outside such guarded code are reported.
        if (m_codeChange || !OnSetEditText)
            return;
        const int col = item->column();
        const int row = item->row();
        if (!IsFixed(col, row))
            OnSetEditText(this, col, row, item->text());
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int prevCol) {
        if (m_codeChange || row < 0 || col < 0)
            return;
        if (IsFixed(col, row)) {
            // Fixed cells are headers: the current cell stays where it was.
            if (prevRow >= 0 && prevCol >= 0 && !IsFixed(prevCol, prevRow)) {
                // Without the guard, stepping back would enter this handler again.
                CodeChange guard(m_codeChange);
                setCurrentCell(prevRow, prevCol);
            }
            return;
        }
        if (!OnSelectCell)
            return;
        // The signal comes after the move, so a refusal means moving back. If there was no earlier
        // cell, both previous values are -1 and no cell is current.
        bool canSelect = true;
        OnSelectCell(this, col, row, canSelect);
        if (!canSelect) {
            CodeChange guard(m_codeChange);
            setCurrentCell(prevRow, prevCol);
        }
    });
}

QString TStringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    // A cell without an item, or one outside the grid, reads as empty text.
    return it ? it->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& s)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) {
        qCWarning(lcVcl, "TStringGrid %s: cell (%d, %d) outside %d x %d; ignored", qPrintable(objectName()), col, row,
                  columnCount(), rowCount());
        return;
    }
    // Text written by code must not be reported as a user's edit.
    CodeChange guard(m_codeChange);
    EnsureItem(col, row)->setText(s);
}

// Creates the item on first use. Callers hold a CodeChange guard, because setItem sends
// itemChanged.
QTableWidgetItem* TStringGrid::EnsureItem(int col, int row)
{
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        if (IsFixed(col, row)) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().brush(QPalette::Button));
        }
        // The table takes ownership of the item.
        setItem(row, col, it);
    }
    return it;
}

void TStringGrid::StyleCells()
{
    // Fixed cells always have an item, so the view never offers them for editing.
    CodeChange guard(m_codeChange);
    const Qt::ItemFlags normal = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const bool fixed = IsFixed(c, r);
            QTableWidgetItem* it = item(r, c);
            // Normal cells without an item stay that way; one is made when text is first stored.
            if (!it && !fixed)
                continue;
            if (!it) {
                EnsureItem(c, r);
                continue;
            }
            const Qt::ItemFlags want = fixed ? Qt::ItemFlags(Qt::ItemIsEnabled) : normal;
            // An item whose flags already match is left alone, background included; otherwise both
            // are set together.
            if (it->flags() != want) {
                it->setFlags(want);
                it->setBackground(fixed ? palette().brush(QPalette::Button) : QBrush());
            }
        }
    }
}

void TStringGrid::SetColCount(int n)
{
    CodeChange guard(m_codeChange);
    QTableWidget::setColumnCount(qMax(0, n));
    // New columns may cross fixed rows, whose cells need items and header looks.
    StyleCells();
}

void TStringGrid::SetRowCount(int n)
{
    CodeChange guard(m_codeChange);
    QTableWidget::setRowCount(qMax(0, n));
    StyleCells();
}

void TStringGrid::SetFixedRows(int n)
{
    m_fixedRows = qMax(0, n);
    StyleCells();
}

void TStringGrid::SetFixedCols(int n)
{
    // A negative count is taken as 0. Cells that stop being fixed get their normal flags back in
    // StyleCells.
    m_fixedCols = qMax(0, n);
    StyleCells();
}

int TStringGrid::DefaultColWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultColWidth(int w)
{
    horizontalHeader()->setDefaultSectionSize(w);
}

int TStringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultRowHeight(int h)
{
    verticalHeader()->setDefaultSectionSize(h);
}

bool TStringGrid::Editing() const
{
    // The edit triggers are the sole record of this setting; there is no separate flag to keep in
    // step.
    return editTriggers() != QAbstractItemView::NoEditTriggers;
}

void TStringGrid::SetEditing(bool v)
{
    // Editing starts by double click, the platform's edit key or simply typing. Fixed cells stay
    // locked, since their items lack the editable flag.
    setEditTriggers(v ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed
                      : QAbstractItemView::NoEditTriggers);
}

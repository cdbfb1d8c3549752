/*
 * Gives Qt widgets the class library's properties and handlers. Constructors turn Qt signals into
 * OnChange, OnClick or OnDblClick, while the Lines and Items adapters work directly on the
 * widget's own contents and keep no copy. Changes made by code are treated differently: the edit
 * and the memo report them, the combo box listens only to signals of user action, and the list box
 * silences OnClick through the shared flag m_codeChange. Keys and pastes pass the length limit in
 * vcl_detail before Qt's own handling sees them.
 */
#include "vcl/stdctrls.h"
#include "vcl/vcl_log.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// --- TEdit --------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : TControlT<QLineEdit>(parent)
{
    // Text dropped from elsewhere would pass the length limit unchecked.
    setAcceptDrops(false);
    // textChanged also comes when code sets a different text, so OnChange runs for that too.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TEdit::SetPasswordChar(QChar c)
{
    m_passwordChar = c;
    // The character only switches masking on or off here; Qt takes the sign it draws from the
    // style.
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TEdit::DefaultKeyPress(QKeyEvent* e)
{
    if (vcl_detail::HandleLimitedKey(this, m_maxLength, e))
        return;
    // Reached only when the limit check did not handle the key; passing on a handled key would
    // apply it twice.
    QLineEdit::keyPressEvent(e);
}

void TEdit::contextMenuEvent(QContextMenuEvent* e)
{
    if (!vcl_detail::FilterLimitedPaste(this, m_maxLength, e))
        QLineEdit::contextMenuEvent(e);
}

// Where the platform has a mouse selection, QLineEdit pastes it when the middle button is
// released, so the limit has to see this event as well.
void TEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (!vcl_detail::FilterLimitedPaste(this, m_maxLength, e))
        QLineEdit::mouseReleaseEvent(e);
}

// --- TMemo ---------------------------------------------------------------------------

TMemo::TMemo(QWidget* parent) : TControlT<QPlainTextEdit>(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TMemo::SetText(const QString& s)
{
    // setPlainText resets the cursor and the undo history and emits textChanged, so setting the
    // same text again does none of this.
    if (s != toPlainText())
        setPlainText(s);
}

namespace {

// Edits made through Lines are not for the user's undo: keeping them would
// grow the undo history without end in a log pane.
class NoUndoScope {
public:
    explicit NoUndoScope(QTextDocument* doc) : m_doc(doc), m_was(doc->isUndoRedoEnabled())
    {
        // Turning undo off also drops the steps already recorded, whose positions would no longer
        // fit the changed text. A document that had undo off before keeps it off afterwards.
        if (m_was)
            m_doc->setUndoRedoEnabled(false);
    }
    ~NoUndoScope()
    {
        if (m_was)
            m_doc->setUndoRedoEnabled(true);
    }

private:
    QTextDocument* m_doc;
    bool m_was;
};

// One edit of a line through a cursor. Inside an edit block the cursor does not
// lay out and shape its line to find where it stands afterwards, which a log
// pane gaining a line per exchange would otherwise pay for every line.
class LineEdit {
public:
    explicit LineEdit(QTextDocument* doc) : m_noUndo(doc), m_cursor(doc) { m_cursor.beginEditBlock(); }
    ~LineEdit() { m_cursor.endEditBlock(); }
    QTextCursor& Cursor() { return m_cursor; }

private:
    // Declared before the cursor so that undo is off before the edit block begins. The destructor
    // ends the block first, and only then does this member turn undo on again.
    NoUndoScope m_noUndo;
    QTextCursor m_cursor;
};

}  // namespace

int TMemoLines::Count() const
{
    // As in the class library, an empty last line (after a final line break) is not counted.
    const QTextDocument* doc = m_memo->document();
    // A document has at least one block, and a block's length includes its separator, so an empty
    // block has length 1. "a\nb\n" has three blocks and counts 2, "a\nb" has two and counts 2, and
    // an empty memo counts 0.
    const int blocks = doc->blockCount();
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString TMemoLines::Strings(int index) const
{
    if (!CheckIndex(index, Count(), "TMemo.Lines"))
        return {};
    return m_memo->document()->findBlockByNumber(index).text();
}

void TMemoLines::SetStrings(int index, const QString& s)
{
    if (!CheckIndex(index, Count(), "TMemo.Lines"))
        return;
    QTextDocument* doc = m_memo->document();
    const QTextBlock b = doc->findBlockByNumber(index);
    LineEdit edit(doc);
    QTextCursor& c = edit.Cursor();
    c.setPosition(b.position());
    // The last position of the block is its separator; leaving it out keeps the next line from
    // joining this one. For "abc" the length is 4 and three characters are selected. insertText
    // then replaces the selection.
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    c.insertText(s);
}

void TMemoLines::Insert(int index, const QString& s)
{
    QTextDocument* doc = m_memo->document();
    const int blocks = doc->blockCount();
    if (!CheckIndex(index, Count() + 1, "TMemo.Lines.Insert"))
        return;
    LineEdit edit(doc);
    QTextCursor& c = edit.Cursor();
    // Count() is a valid index here and means append. For "a\nb\n" index 2 is the empty third
    // block, and inserting "c" gives "a\nb\nc\n". For "a\nb" there is no block 2, so the other
    // branch adds the break in front and gives "a\nb\nc".
    if (index < blocks) {
        // Before line index; at an empty last line this appends after the final break.
        c.setPosition(doc->findBlockByNumber(index).position());
        c.insertText(s + QLatin1Char('\n'));
    } else {
        c.movePosition(QTextCursor::End);
        c.insertText(QLatin1Char('\n') + s);
    }
}

void TMemoLines::Delete(int index)
{
    const int count = Count();
    if (!CheckIndex(index, count, "TMemo.Lines.Delete"))
        return;
    QTextDocument* doc = m_memo->document();
    const QTextBlock b = doc->findBlockByNumber(index);
    LineEdit edit(doc);
    QTextCursor& c = edit.Cursor();
    // Selecting up to the start of the next line takes the line's own break along, so no empty
    // line is left behind.
    if (b.next().isValid()) {
        c.setPosition(b.position());
        c.setPosition(b.next().position(), QTextCursor::KeepAnchor);
    } else if (b.previous().isValid()) {
        c.setPosition(b.previous().position() + b.previous().length() - 1);
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    } else {
        c.select(QTextCursor::Document);
    }
    c.removeSelectedText();
}

void TMemoLines::Clear()
{
    // Goes through SetText, so clearing an empty memo runs no OnChange.
    m_memo->SetText(QString());
}

void TMemoLines::Assign(const QStringList& items)
{
    // The final break lets Count() include an empty last item: "a" and "" become "a\n\n", which
    // counts 2, while "a\n" would count 1. An empty list must give no break at all, since "\n"
    // counts as one line.
    m_memo->SetText(items.isEmpty() ? QString() : items.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// --- TLabel, TButton, TCheckBox, TRadioButton, TGroupBox --------------------------------

TLabel::TLabel(QWidget* parent) : TControlT<QLabel>(parent) {}

void TLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // A button released after the mouse has been dragged off the label is no click.
    if (OnClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        OnClick(this);
}

TButton::TButton(QWidget* parent) : TControlT<QPushButton>(parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::SetImages(TImageList* images)
{
    m_images.Set(this, images, [this] { ShowImage(); });
}

void TButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    ShowImage();
}

void TButton::ShowImage()
{
    setIcon(m_images.Icon(m_imageIndex));
    // Without a list the icon is null and nothing is drawn, so the previous icon size can stay.
    if (const TImageList* images = m_images.List())
        setIconSize(QSize(images->Width(), images->Height()));
}

void TButton::Click()
{
    // Calls the handler directly instead of through QAbstractButton::click, so it runs even while
    // the button is disabled.
    if (OnClick)
        OnClick(this);
}

TCheckBox::TCheckBox(QWidget* parent) : TControlT<QCheckBox>(parent)
{
    // toggled follows each change of the check state, whether by a click or by setChecked, but not
    // the setting of the state it already has.
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TRadioButton::TRadioButton(QWidget* parent) : TControlT<QRadioButton>(parent)
{
    // Choosing another button of a group toggles two of them; only the one switched on runs its
    // handler.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on && OnClick)
            OnClick(this);
    });
}

void TRadioButton::SetChecked(bool v)
{
    if (!v && isChecked() && autoExclusive()) {
        // Qt refuses to uncheck the checked button of a group; the class library allows it.
        setAutoExclusive(false);
        setChecked(false);
        // Turning exclusivity back on checks nothing by itself, so the group stays without a
        // checked button until one is chosen.
        setAutoExclusive(true);
        return;
    }
    setChecked(v);
}

TGroupBox::TGroupBox(QWidget* parent) : TControlT<QGroupBox>(parent) {}

// --- TComboBox ------------------------------------------------------------------------

namespace {

// The combo box's items as a TStrings. Qt moves or resets the current index when items change, so
// the editing methods other than Clear hold a Keep, whose destructor runs after the edit and
// restores the index.
class TComboItems : public TStrings {
public:
    explicit TComboItems(TComboBox* box) : m_box(box) {}
    int Count() const override { return m_box->count(); }
    QString Strings(int index) const override
    {
        if (!CheckIndex(index, Count(), "TComboBox.Items"))
            return {};
        return m_box->itemText(index);
    }
    void SetStrings(int index, const QString& s) override
    {
        if (!CheckIndex(index, Count(), "TComboBox.Items"))
            return;
        Keep k(m_box);
        m_box->setItemText(index, s);
    }
    void Insert(int index, const QString& s) override
    {
        if (!CheckIndex(index, Count() + 1, "TComboBox.Items.Insert"))
            return;
        Keep k(m_box);
        m_box->insertItem(index, s);
    }
    void Delete(int index) override
    {
        if (!CheckIndex(index, Count(), "TComboBox.Items.Delete"))
            return;
        Keep k(m_box);
        m_box->removeItem(index);
    }
    // Works without Keep, so the old text of an editable box is not put back.
    void Clear() override { m_box->clear(); }
    void Assign(const QStringList& items) override
    {
        // Spans both the clear and the refill, so the index is checked against the new number of
        // items.
        Keep k(m_box);
        m_box->clear();
        m_box->addItems(items);
    }

private:
    // Puts the selected index back after an edit of the items, while it is valid.
    class Keep {
    public:
        explicit Keep(TComboBox* box) : m_box(box), m_index(box->currentIndex()), m_text(box->currentText()) {}
        ~Keep()
        {
            // The position is kept, not the item: with A, B, C and index 1, inserting X at 0 makes
            // Qt follow B to 2, and this returns to 1, now A. An index of 2 with only two items
            // left becomes -1. An index of -1 stays so, although Qt selects the first item when it
            // fills an empty box.
            const int idx = m_index < m_box->count() ? m_index : -1;
            if (m_box->currentIndex() != idx)
                m_box->setCurrentIndex(idx);
            // Comes after setCurrentIndex, which overwrites the edit text; typed text that belongs
            // to no item thus survives the edit.
            if (idx < 0 && m_box->isEditable() && m_box->currentText() != m_text)
                m_box->setEditText(m_text);
        }

    private:
        TComboBox* m_box;
        int m_index;
        QString m_text;
    };

    TComboBox* m_box;
};

}  // namespace

TComboBox::TComboBox(QWidget* parent)
    : TControlT<QComboBox>(parent), m_items(std::make_unique<TComboItems>(this))
{
    // Otherwise Enter in an editable box would add the typed text to the items.
    setInsertPolicy(QComboBox::NoInsert);
    // activated is the user's choice only (mouse, keys, wheel), never a change by code.
    connect(this, &QComboBox::activated, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle style)
{
    const bool editable = style == csDropDown;
    // Leaving early also keeps AttachLineEdit from connecting the same edit twice, which would run
    // OnChange twice for each key.
    if (editable == isEditable())
        return;
    // Qt creates a new line edit each time the box becomes editable and drops it when it stops
    // being so, hence the wiring is repeated for every new one.
    QComboBox::setEditable(editable);
    if (editable)
        AttachLineEdit();
}

void TComboBox::AttachLineEdit()
{
    QLineEdit* le = lineEdit();
    if (!le)
        return;
    le->setAcceptDrops(false);
    le->installEventFilter(this);
    // textEdited is emitted for the user's edits only, so setEditText from code runs no OnChange.
    connect(le, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TComboBox::DefaultKeyPress(QKeyEvent* e)
{
    // The combo box hands its keys to the edit part directly, past its event filters.
    if (QLineEdit* le = lineEdit(); le && vcl_detail::HandleLimitedKey(le, m_maxLength, e))
        return;
    QComboBox::keyPressEvent(e);
}

bool TComboBox::eventFilter(QObject* watched, QEvent* e)
{
    QLineEdit* le = lineEdit();
    // Context menu and mouse events go to the inner edit and not to the combo box, so the limit on
    // pasting has to be applied here. Returning true keeps the event from the edit.
    if (le && watched == le && m_maxLength > 0) {
        if (e->type() == QEvent::KeyPress && vcl_detail::HandleLimitedKey(le, m_maxLength, static_cast<QKeyEvent*>(e)))
            return true;
        if (vcl_detail::FilterLimitedPaste(le, m_maxLength, e))
            return true;
    }
    return QComboBox::eventFilter(watched, e);
}

int TComboBox::ItemIndex() const
{
    // Qt keeps the index while the user types: with "red" chosen at 2 and the text changed to
    // "reddish", currentIndex is still 2 but the result is -1.
    const int ci = currentIndex();
    if (ci < 0 || !isEditable())
        return ci;
    // Text typed or set over the chosen item leaves no item chosen.
    return itemText(ci) == currentText() ? ci : -1;
}

void TComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= count()) {
        qCWarning(lcVcl, "TComboBox %s: item index %d out of bounds; ignored", qPrintable(objectName()), index);
        return;
    }
    setCurrentIndex(index);
}

void TComboBox::SetText(const QString& s)
{
    if (isEditable()) {
        // Picks the matching item, case included, so that ItemIndex reports it; other text is
        // shown with no item chosen for it.
        const int idx = findText(s, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (idx >= 0)
            setCurrentIndex(idx);
        else
            setEditText(s);
        // Whichever branch ran, the edit has to end up showing exactly s.
        if (currentText() != s)
            setEditText(s);
        return;
    }
    // A drop-down list can only show one of its items.
    setCurrentIndex(m_items->IndexOf(s));
}

// --- TListBox ---------------------------------------------------------------------------

class TListItems : public TStrings {
public:
    explicit TListItems(TListBox* box) : m_box(box) {}
    int Count() const override { return m_box->count(); }
    QString Strings(int index) const override
    {
        if (!CheckIndex(index, Count(), "TListBox.Items"))
            return {};
        return m_box->item(index)->text();
    }
    void SetStrings(int index, const QString& s) override
    {
        if (!CheckIndex(index, Count(), "TListBox.Items"))
            return;
        Guard g(m_box);
        m_box->item(index)->setText(s);
    }
    void Insert(int index, const QString& s) override
    {
        if (!CheckIndex(index, Count() + 1, "TListBox.Items.Insert"))
            return;
        Guard g(m_box);
        m_box->insertItem(index, s);
    }
    void Delete(int index) override
    {
        if (!CheckIndex(index, Count(), "TListBox.Items.Delete"))
            return;
        Guard g(m_box);
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete m_box->takeItem(index);
    }
    void Clear() override
    {
        Guard g(m_box);
        m_box->clear();
    }
    void Assign(const QStringList& items) override
    {
        Guard g(m_box);
        m_box->clear();
        m_box->addItems(items);
    }

private:
    // Removing or clearing a selected item emits itemSelectionChanged; the flag keeps that from
    // running OnClick. The earlier value is restored instead of false, so an edit nested inside
    // another silent change does not end the silence too soon.
    class Guard {
    public:
        explicit Guard(TListBox* box) : m_box(box), m_was(box->m_codeChange) { box->m_codeChange = true; }
        ~Guard() { m_box->m_codeChange = m_was; }

    private:
        TListBox* m_box;
        bool m_was;
    };

    TListBox* m_box;
};

TListBox::TListBox(QWidget* parent) : TControlT<QListWidget>(parent), m_items(std::make_unique<TListItems>(this))
{
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_codeChange && OnClick)
            OnClick(this);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (OnDblClick)
            OnDblClick(this);
    });
}

TListBox::~TListBox() = default;

// The item view reports a double click only when the press before it was on
// the same item; one that comes without that press (or after a click whose
// handler rebuilt the list) is still a double click on the item under it.
void TListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    bool reported = false;
    // A temporary connection records whether the base class emits the signal during the call. It
    // must be cut before the method returns, because it refers to the local variable.
    const QMetaObject::Connection seen =
        connect(this, &QListWidget::itemDoubleClicked, this, [&reported] { reported = true; });
    TControlT<QListWidget>::mouseDoubleClickEvent(e);
    disconnect(seen);
    // Runs the handler only if the signal has not done so already, so one double click is never
    // reported twice; a double click on empty space has no item and runs nothing.
    if (!reported && OnDblClick && itemAt(e->position().toPoint()))
        OnDblClick(this);
}

bool TListBox::Selected(int index) const
{
    // item returns null for an index outside the list, which then reads as not selected;
    // SetSelected ignores such an index in the same way.
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index)) {
        const bool was = m_codeChange;
        m_codeChange = true;
        it->setSelected(selected);
        m_codeChange = was;
    }
}

void TListBox::SetDragAutomatic(bool on)
{
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

bool TListBox::AcceptsDrag(QDropEvent* e)
{
    // Refusal is the default, so the handler has to set accept itself. Enter, move and drop all
    // ask through here, each with its own position; source is null for a drag from another
    // application.
    bool accept = false;
    if (OnDragOver) {
        const QPoint at = e->position().toPoint();
        OnDragOver(this, e->source(), at.x(), at.y(), accept);
    }
    return accept;
}

// A list without OnDragOver keeps the item view's own dragging.
void TListBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (!OnDragOver)
        return TControlT<QListWidget>::dragEnterEvent(e);
    if (AcceptsDrag(e))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TListBox::dragMoveEvent(QDragMoveEvent* e)
{
    if (!OnDragOver)
        return TControlT<QListWidget>::dragMoveEvent(e);
    if (AcceptsDrag(e))
        e->acceptProposedAction();
    else
        e->ignore();
}

// The handler moves the items itself; a copy action keeps the source list from
// removing them a second time when the drag ends.
void TListBox::dropEvent(QDropEvent* e)
{
    if (!OnDragOver)
        return TControlT<QListWidget>::dropEvent(e);
    // The handler is asked once more at the drop point, and a refusal there means OnDragDrop does
    // not run.
    if (!AcceptsDrag(e)) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (OnDragDrop) {
        const QPoint at = e->position().toPoint();
        OnDragDrop(this, e->source(), at.x(), at.y());
    }
}

int TListBox::ItemIndex() const
{
    QListWidgetItem* it = currentItem();
    // Qt can keep a current item for the keyboard while it is not selected; that counts as no
    // choice.
    return it && it->isSelected() ? row(it) : -1;
}

void TListBox::SetItemIndex(int index)
{
    if (index < -1 || index >= count()) {
        qCWarning(lcVcl, "TListBox %s: item index %d out of bounds; ignored", qPrintable(objectName()), index);
        return;
    }
    const bool was = m_codeChange;
    m_codeChange = true;
    // Clearing the selection alone would leave the current item in place, so both are reset.
    if (index < 0) {
        clearSelection();
        setCurrentItem(nullptr);
    } else {
        // ClearAndSelect leaves this one item selected even when several were selected before.
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    m_codeChange = was;
}

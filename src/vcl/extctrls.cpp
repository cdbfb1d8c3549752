/*
 * Implements the controls on top of Qt widgets, turning Qt signals and mouse events into
 * assignable handlers such as OnClick, which are tested before being called. Setters store a value
 * and then bring the widget into line by repainting, laying out again or restarting. The radio
 * group has the most state: its texts are the master copy, the buttons are rebuilt from them, and
 * a flag keeps changes made by code from being taken for user clicks.
 */
#include "vcl/extctrls.h"
#include "vcl/vcl_log.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

// --- TPanel ---------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : TControlT<QFrame>(parent) {}

void TPanel::SetCaption(const QString& s)
{
    if (s == m_caption)
        return;
    m_caption = s;
    // The size hint depends on the caption, so the surrounding layout has to ask for it again.
    updateGeometry();
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevel = bevel;
    switch (bevel) {
    case bvNone:
    // bvSpace looks the same as bvNone, yet BevelOuter still reports the value that was set.
    case bvSpace: setFrameStyle(QFrame::NoFrame); break;
    case bvLowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case bvRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
}

QSize TPanel::sizeHint() const
{
    const QSize base = QFrame::sizeHint();
    // With a layout the child widgets decide the size, and the caption has no say.
    if (m_caption.isEmpty() || layout())
        return base;
    const QSize text = fontMetrics().size(0, m_caption);
    // The frame on both sides plus 8 pixels of air: a frame 1 pixel wide adds 10 to the text's
    // width and height.
    const int frame = 2 * frameWidth() + 8;
    return base.expandedTo(QSize(text.width() + frame, text.height() + frame));
}

void TPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_caption.isEmpty())
        return;
    // Painted after the base class so that the caption lies over the frame.
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), Qt::AlignCenter, palette(), isEnabled(), m_caption,
                          QPalette::WindowText);
}

void TPanel::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    // Counts as a click only if the left button is let go inside the panel; dragging out before
    // the release cancels it.
    if (OnClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        OnClick(this);
}

// --- TRadioGroup ------------------------------------------------------------------------

class TRadioItems : public TStrings {
public:
    // A view on the group's texts with no storage of its own. Edits that may change the number of
    // items go through ItemsChanged, which brings the buttons back in step.
    explicit TRadioItems(TRadioGroup* group) : m_group(group) {}
    int Count() const override { return int(m_group->m_texts.size()); }
    QString Strings(int index) const override
    {
        if (!CheckIndex(index, Count(), "TRadioGroup.Items"))
            return {};
        return m_group->m_texts.at(index);
    }
    void SetStrings(int index, const QString& s) override
    {
        if (!CheckIndex(index, Count(), "TRadioGroup.Items"))
            return;
        m_group->m_texts[index] = s;
        // The count stays the same, so changing one button's text is enough and no new layout is
        // needed.
        m_group->m_buttons.at(index)->setText(s);
    }
    void Insert(int index, const QString& s) override
    {
        // One more than Count() is allowed, so that inserting at the end works: with 3 items,
        // index 3 appends.
        if (!CheckIndex(index, Count() + 1, "TRadioGroup.Items.Insert"))
            return;
        m_group->m_texts.insert(index, s);
        m_group->ItemsChanged();
    }
    void Delete(int index) override
    {
        if (!CheckIndex(index, Count(), "TRadioGroup.Items.Delete"))
            return;
        m_group->m_texts.removeAt(index);
        m_group->ItemsChanged();
    }
    void Clear() override
    {
        m_group->m_texts.clear();
        m_group->ItemsChanged();
    }
    void Assign(const QStringList& items) override
    {
        m_group->m_texts = items;
        m_group->ItemsChanged();
    }

private:
    TRadioGroup* m_group;
};

// The item list is made before m_texts exists, which works because its constructor merely stores
// the group pointer.
TRadioGroup::TRadioGroup(QWidget* parent)
    : TControlT<QGroupBox>(parent), m_items(std::make_unique<TRadioItems>(this)), m_grid(new QGridLayout(this))
{
}

TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::SetItemList(const QStringList& items)
{
    m_items->Assign(items);
}

QRadioButton* TRadioGroup::Buttons(int index) const
{
    if (index < 0 || index >= m_buttons.size()) {
        qCWarning(lcVcl, "TRadioGroup %s: button index %d out of bounds", qPrintable(objectName()), index);
        return nullptr;
    }
    return m_buttons.at(index);
}

// Makes the buttons match m_texts after an edit. Existing buttons are reused and get their texts
// anew, so removing the first of three items deletes the last button and shifts the texts up.
void TRadioGroup::ItemsChanged()
{
    const int n = int(m_texts.size());
    while (m_buttons.size() > n)
        delete m_buttons.takeLast();
    while (m_buttons.size() < n) {
        auto* b = new QRadioButton(this);
        // A change of choice toggles two buttons, one off and one on; the off signal is skipped so
        // that OnClick runs once. The flag skips toggles caused by ShowIndex.
        connect(b, &QAbstractButton::toggled, this, [this, b](bool on) {
            if (!on || m_codeChange)
                return;
            // Looked up at the time of the click, since the lambda knows the button but not its
            // position.
            const int idx = int(m_buttons.indexOf(b));
            if (idx == m_index)
                return;
            m_index = idx;
            if (OnClick)
                OnClick(this);
        });
        m_buttons.append(b);
    }
    for (int i = 0; i < n; ++i)
        m_buttons.at(i)->setText(m_texts.at(i));
    // With item 2 of three chosen, removing one leaves n = 2 and moves the index to 1. An emptied
    // list gives -1, no choice.
    if (m_index >= n)
        m_index = n - 1;
    Relayout();
    ShowIndex();
}

void TRadioGroup::Relayout()
{
    // Buttons are taken out of the grid first, as their cells can change with the item or column
    // count.
    for (QRadioButton* b : std::as_const(m_buttons))
        m_grid->removeWidget(b);
    const int n = int(m_buttons.size());
    // Rounded up, so 5 items in 2 columns need 3 rows: items 0 to 2 fill the first column, and
    // item 3 lands at row 0, column 1.
    const int rows = n == 0 ? 0 : (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i) {
        m_grid->addWidget(m_buttons.at(i), i % rows, i / rows);
        // Qt keeps a child hidden if it is created after its parent became visible, so it needs an
        // explicit show.
        m_buttons.at(i)->show();
    }
}

void TRadioGroup::ShowIndex()
{
    // The old value is put back at the end, so a caller that had already set the flag keeps it
    // set.
    const bool was = m_codeChange;
    m_codeChange = true;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QRadioButton* b = m_buttons.at(i);
        if ((i == m_index) == b->isChecked())
            continue;
        if (i == m_index) {
            b->setChecked(true);
        } else {
            // Qt will not uncheck the checked button of an exclusive set; no item chosen is allowed here.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    m_codeChange = was;
}

void TRadioGroup::SetItemIndex(int index)
{
    // -1 is valid and means that no item is chosen.
    if (index < -1 || index >= m_texts.size()) {
        qCWarning(lcVcl, "TRadioGroup %s: item index %d out of bounds; ignored", qPrintable(objectName()), index);
        return;
    }
    if (index == m_index)
        return;
    // Set before ShowIndex, which reads it. The toggles are muted there, so OnClick is called
    // here, once, after the buttons are up to date.
    m_index = index;
    ShowIndex();
    if (OnClick)
        OnClick(this);
}

void TRadioGroup::SetColumns(int n)
{
    // Relayout divides by the column count, so it must not fall below 1.
    n = qMax(1, n);
    if (n == m_columns)
        return;
    m_columns = n;
    Relayout();
}

// --- TLabeledEdit -----------------------------------------------------------------------

void TLabeledEdit::setLabelText(const QString& s)
{
    m_label->SetCaption(s);
}

TLabeledEdit::TLabeledEdit(QWidget* parent)
    : TControlT<QWidget>(parent), m_label(new TLabel(this)), m_edit(new TEdit(this))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(3);
    box->addWidget(m_label);
    box->addWidget(m_edit);
    // A shortcut letter in the label moves the focus to the edit, and focus given to the whole
    // control goes there too.
    m_label->setBuddy(m_edit);
    setFocusProxy(m_edit);
    // The width behaves like that of a plain edit, while the height stays at what label and edit
    // need.
    setSizePolicy(m_edit->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    // The outer handler is looked up when the event occurs, so it may be assigned or replaced at a
    // later time. These forwarders occupy the inner edit's own handlers; assigning those directly
    // cuts the outer ones off.
    m_edit->OnChange = [this](TObject*) {
        if (OnChange)
            OnChange(this);
    };
    m_edit->OnEnter = [this](TObject*) {
        if (OnEnter)
            OnEnter(this);
    };
    m_edit->OnExit = [this](TObject*) {
        if (OnExit)
            OnExit(this);
    };
    m_edit->OnDblClick = [this](TObject*) {
        if (OnDblClick)
            OnDblClick(this);
    };
    // The key is passed on by reference, so a change made by the outer handler reaches the inner
    // edit.
    m_edit->OnKeyDown = [this](TObject*, int& key, Qt::KeyboardModifiers mods) {
        if (OnKeyDown)
            OnKeyDown(this, key, mods);
    };
    m_edit->OnKeyPress = [this](TObject*, QChar& key) {
        if (OnKeyPress)
            OnKeyPress(this, key);
    };
}

// --- TImage ---------------------------------------------------------------------------

bool TPicture::LoadFromFile(const QString& path)
{
    QPixmap pm;
    // Loaded into a local pixmap first, so a failure does not touch the picture on show.
    if (!pm.load(path)) {
        qCWarning(lcVcl, "TImage %s: cannot load picture \"%s\"", qPrintable(m_image->objectName()), qPrintable(path));
        return false;
    }
    Assign(pm);
    return true;
}

void TPicture::Assign(const QPixmap& pixmap)
{
    m_image->setPixmap(pixmap);
}

QPixmap TPicture::Pixmap() const
{
    return m_image->pixmap();
}

TImage::TImage(QWidget* parent) : TControlT<QLabel>(parent)
{
    // A QLabel would otherwise centre the picture vertically.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (OnClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        OnClick(this);
}

// --- TShape -----------------------------------------------------------------------------

TShape::TShape(QWidget* parent) : TControlT<QWidget>(parent) {}

void TShape::SetShape(TShapeType s)
{
    m_shape = s;
    update();
}

void TShape::SetBrushColor(const QColor& c)
{
    m_brush.setColor(c);
    update();
}

void TShape::SetBrushStyle(Qt::BrushStyle s)
{
    m_brush.setStyle(s);
    update();
}

void TShape::SetPenColor(const QColor& c)
{
    m_pen = c;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_pen, 1));
    p.setBrush(m_brush);
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
        // The largest centred square: a 30 x 16 widget leaves 29 x 15, so the side is 15 and x
        // starts at 7.5.
        const qreal side = qMin(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    switch (m_shape) {
    case stRectangle:
    case stSquare: p.drawRect(r); break;
    case stRoundRect:
    case stRoundSquare: p.drawRoundedRect(r, 25, 25, Qt::RelativeSize); break;
    case stEllipse:
    case stCircle: p.drawEllipse(r); break;
    }
}

// --- TScrollBox ------------------------------------------------------------------------

TScrollBox::TScrollBox(QWidget* parent) : TControlT<QScrollArea>(parent)
{
    // The content widget is stretched to fill the visible area, and scroll bars appear when its
    // minimum size does not fit.
    setWidgetResizable(true);
}

// --- TTimer -----------------------------------------------------------------------------

TTimer::TTimer(QObject* parent) : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer(this);
    });
    // Starts the timer at once, as the defaults are enabled and 1000 ms. Ticks before OnTimer is
    // assigned do nothing.
    Update();
}

void TTimer::SetEnabled(bool v)
{
    if (v == m_enabled)
        return;
    m_enabled = v;
    Update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    Update();
}

void TTimer::Update()
{
    // Qt would fire a timer with interval 0 on each pass of the event loop; here 0 or less means
    // stopped. Calling start on a running timer begins the interval afresh.
    if (m_enabled && m_interval > 0)
        start(m_interval);
    else
        stop();
}

/*
 * Adds class-library properties and events to Qt widgets and gives item lists their shared string
 * operations. A key press goes through OnKeyDown, then OnKeyPress with the character from
 * VclKeyChar; what the handlers let through ends in DefaultKeyPress, either as the original event
 * or as one built by ReplacementKey. TStrings builds its bulk operations on the virtual primitives
 * of its subclasses. The vcl_detail helpers refuse or clip line edit input before the widget
 * handles it.
 */
#include "vcl/controls.h"
#include "vcl/vcl_log.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <type_traits>

Q_LOGGING_CATEGORY(lcVcl, "zd.vcl")

// --- TStrings -------------------------------------------------------------------

void TStrings::Assign(const QStringList& items)
{
    Clear();
    for (const QString& s : items)
        Insert(Count(), s);
}

int TStrings::Add(const QString& s)
{
    const int at = Count();
    Insert(at, s);
    return at;
}

void TStrings::AddStrings(const QStringList& items)
{
    for (const QString& s : items)
        Insert(Count(), s);
}

int TStrings::IndexOf(const QString& s) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (Strings(i).compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TStrings::ToStringList() const
{
    QStringList out;
    const int n = Count();
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << Strings(i);
    return out;
}

// The last item gets a line break too. Items "a" and "b" give two lines that both end in a break,
// which VclSplitLines turns back into two items, not three.
QString TStrings::Text() const
{
    QString out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        out += Strings(i);
        out += QLatin1Char('\n');
    }
    return out;
}

void TStrings::SetText(const QString& text)
{
    Assign(VclSplitLines(text));
}

bool TStrings::CheckIndex(int index, int limit, const char* what) const
{
    if (index >= 0 && index < limit)
        return true;
    qCWarning(lcVcl, "%s: list index %d out of bounds (0..%d); ignored", what, index, limit - 1);
    return false;
}

// CR LF counts as one break, because the LF after a CR is skipped. The text a, CR LF, LF, b, LF
// gives three lines: "a", an empty one and "b". An empty text gives no lines at all.
QStringList VclSplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool VclOwnVisible(const QWidget* w)
{
    if (w->isWindow())
        return w->isVisible();
    // A child never hidden by anyone is shown with its parent.
    return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}

// Alt is tested first, so Ctrl+Alt gives no character either. With Ctrl only the letters count:
// Ctrl+C gives Key_C - Key_A + 1 = 3.
QChar VclKeyChar(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::AltModifier)
        return {};
    const int key = e->key();
    if (mods & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(char16_t(key - Qt::Key_A + 1));
        return {};
    }
    // These keys are settled by key code, since the test for control characters further down would
    // turn the texts of Backspace, Enter and Escape into a null character.
    switch (key) {
    case Qt::Key_Backspace: return QChar(char16_t(8));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(char16_t(13));
    case Qt::Key_Escape: return QChar(char16_t(27));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return {};
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return {};
    const QChar c = t.at(0);
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return {};
    return c;
}

namespace {

// The key event that stands for the character a key-press handler put in place.
QKeyEvent ReplacementKey(const QKeyEvent* e, QChar ch)
{
    const char16_t u = ch.unicode();
    // 8 and 13 also lie in the 1..26 range below and must be caught first, or they would become
    // Ctrl+H and Ctrl+M. That range reverses VclKeyChar: 3 gives Key_A + 2, which is Ctrl+C.
    switch (u) {
    case 8: return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(ch));
    case 13: return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(ch));
    case 27: return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(ch));
    default: break;
    }
    if (u >= 1 && u <= 26)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_A + (u - 1), Qt::ControlModifier, QString(ch));
    const Qt::KeyboardModifiers mods = e->modifiers() & Qt::ShiftModifier;
    // Qt's key codes for Latin letters are those of the capitals, so 'a' is sent as Key_A while
    // the text keeps the small letter.
    return QKeyEvent(QEvent::KeyPress, ch.toUpper().unicode(), mods, QString(ch), e->isAutoRepeat());
}

// True for widgets whose content is painted with the Base and Text palette roles; lists, trees,
// tables and the plain text editor qualify through QAbstractScrollArea.
template <class W>
constexpr bool kInputLike = std::is_base_of_v<QLineEdit, W> || std::is_base_of_v<QAbstractScrollArea, W>
                            || std::is_base_of_v<QAbstractSpinBox, W> || std::is_base_of_v<QComboBox, W>;

bool IgnoredFocusReason(Qt::FocusReason r)
{
    // Switching windows or opening a menu is not a move between controls.
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

}  // namespace

// --- TControlT ----------------------------------------------------------------------

template <class W>
QColor TControlT<W>::Color() const
{
    return W::palette().color(kInputLike<W> ? QPalette::Base : QPalette::Window);
}

template <class W>
void TControlT<W>::SetColor(const QColor& c)
{
    QPalette p = W::palette();
    if constexpr (kInputLike<W>) {
        p.setColor(QPalette::Base, c);
        if constexpr (std::is_base_of_v<QComboBox, W>)
            p.setColor(QPalette::Button, c);
    } else {
        p.setColor(QPalette::Window, c);
        // Without this Qt does not fill the background of a plain child widget, and the Window
        // colour would not show.
        W::setAutoFillBackground(true);
    }
    W::setPalette(p);
}

template <class W>
QColor TControlT<W>::FontColor() const
{
    return W::palette().color(kInputLike<W> ? QPalette::Text : QPalette::WindowText);
}

template <class W>
void TControlT<W>::SetFontColor(const QColor& c)
{
    QPalette p = W::palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    W::setPalette(p);
}

template <class W>
void TControlT<W>::SetParent(QWidget* parent)
{
    // Read before the move, since setParent hides the widget. Without a new parent it stays
    // hidden, because show would open it as a window of its own.
    const bool vis = Visible();
    W::setParent(parent);
    if (parent && vis)
        W::show();
}

template <class W>
void TControlT<W>::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyDown) {
        int key = e->key();
        OnKeyDown(this, key, e->modifiers());
        if (key == 0) {
            e->accept();
            return;
        }
    }
    if (OnKeyPress) {
        const QChar orig = VclKeyChar(e);
        if (!orig.isNull()) {
            QChar ch = orig;
            OnKeyPress(this, ch);
            if (ch.isNull()) {
                e->accept();
                return;
            }
            // For example, a comma turned into a decimal point. The new event goes straight to
            // DefaultKeyPress, so the handlers don't run again, and its accepted state is copied
            // back because Qt checks the original event when deciding whether to offer the key to
            // the parent.
            if (ch != orig) {
                QKeyEvent repl = ReplacementKey(e, ch);
                DefaultKeyPress(&repl);
                e->setAccepted(repl.isAccepted());
                return;
            }
        }
    }
    DefaultKeyPress(e);
}

template <class W>
void TControlT<W>::focusInEvent(QFocusEvent* e)
{
    W::focusInEvent(e);
    if (OnEnter && !IgnoredFocusReason(e->reason()))
        OnEnter(this);
}

template <class W>
void TControlT<W>::focusOutEvent(QFocusEvent* e)
{
    W::focusOutEvent(e);
    if (OnExit && !IgnoredFocusReason(e->reason()))
        OnExit(this);
}

template <class W>
void TControlT<W>::mouseDoubleClickEvent(QMouseEvent* e)
{
    W::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick(this);
}

template <class W>
void TControlT<W>::enterEvent(QEnterEvent* e)
{
    W::enterEvent(e);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

template <class W>
void TControlT<W>::leaveEvent(QEvent* e)
{
    W::leaveEvent(e);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

// The member bodies above are not in the header, so a widget type used with TControlT elsewhere
// needs its line here, or linking fails.
template class TControlT<QWidget>;
template class TControlT<QFrame>;
template class TControlT<QLineEdit>;
template class TControlT<QPlainTextEdit>;
template class TControlT<QLabel>;
template class TControlT<QPushButton>;
template class TControlT<QCheckBox>;
template class TControlT<QRadioButton>;
template class TControlT<QGroupBox>;
template class TControlT<QComboBox>;
template class TControlT<QListWidget>;
template class TControlT<QTabWidget>;
template class TControlT<QTableWidget>;
template class TControlT<QSpinBox>;
template class TControlT<QTreeWidget>;
template class TControlT<QStatusBar>;
template class TControlT<QSlider>;
template class TControlT<QProgressBar>;
template class TControlT<QScrollArea>;
template class TControlT<QTimeEdit>;

// --- length limit of line edits ----------------------------------------------------

namespace vcl_detail {

// The selection is about to be replaced, so it doesn't count: with 8 characters, 3 of them
// selected, and a limit of 10, 5 are kept and up to 5 more fit.
bool InsertFits(const QLineEdit* le, int maxLength, int insertLength)
{
    const qsizetype kept = le->text().size() - (le->hasSelectedText() ? le->selectedText().size() : 0);
    return kept + insertLength <= maxLength;
}

void PasteClipped(QLineEdit* le, int maxLength, const QString& text)
{
    if (le->isReadOnly())
        return;
    const qsizetype kept = le->text().size() - (le->hasSelectedText() ? le->selectedText().size() : 0);
    const qsizetype room = maxLength - kept;
    // Text set by code can be longer than the limit, which makes room negative; text and selection
    // then stay as they are.
    if (room <= 0)
        return;
    le->insert(text.left(room));
}

bool FilterLimitedPaste(QLineEdit* le, int maxLength, QEvent* e)
{
    // A limit of zero or less means no limit. False leaves the event to the widget's normal
    // handling.
    if (maxLength <= 0 || le->isReadOnly())
        return false;
    if (e->type() == QEvent::ContextMenu) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        QMenu* menu = le->createStandardContextMenu();
        const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* a : menu->actions()) {
            // The action's text can carry its shortcut after the name, so only the beginning is
            // compared.
            if (!a->text().startsWith(pasteText))
                continue;
            // The widget's own paste must be disconnected first, or one click would insert the
            // clipboard twice, once without the limit.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, le, [le, maxLength] {
                PasteClipped(le, maxLength, QApplication::clipboard()->text());
            });
        }
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(ce->globalPos());
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
            PasteClipped(le, maxLength, QApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
    }
    return false;
}

bool HandleLimitedKey(QLineEdit* le, int maxLength, QKeyEvent* e)
{
    if (maxLength <= 0 || le->isReadOnly())
        return false;
    // Tested before the modifier check below, which would hand Ctrl+V to the widget with no limit
    // applied. The key counts as consumed even when nothing fits.
    if (e->matches(QKeySequence::Paste)) {
        PasteClipped(le, maxLength, QApplication::clipboard()->text());
        e->accept();
        return true;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString t = e->text();
    // Backspace, Delete and the arrows leave here, so a full field can still be edited.
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    if (InsertFits(le, maxLength, int(t.size())))
        return false;
    e->accept();
    return true;
}

}  // namespace vcl_detail

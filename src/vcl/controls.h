// Common ground of the control layer: the sender type, event signatures, the
// string-list interface of item lists, and the property/event mixin that every
// control adds to the Qt widget it derives from.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QFocusEvent;
class QMouseEvent;
class QEnterEvent;
class QEvent;

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;
// Key 0 (set by the handler) consumes the key before the control sees it.
using TKeyEvent = std::function<void(TObject* sender, int& key, Qt::KeyboardModifiers shift)>;
// The character as the class library delivers it (Ctrl+C is #3, Backspace #8,
// Enter #13); a handler sets it to QChar() to drop the key or changes it.
using TKeyPressEvent = std::function<void(TObject* sender, QChar& key)>;

// TStrings-like view of an item list. Edits act on the control at once.
// IndexOf compares without regard to letter case, as the class library does.
class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual QString Strings(int index) const = 0;
    virtual void SetStrings(int index, const QString& s) = 0;  // replaces in place
    virtual void Insert(int index, const QString& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Assign(const QStringList& items);

    QString operator[](int index) const { return Strings(index); }
    int Add(const QString& s);
    void AddStrings(const QStringList& items);
    int IndexOf(const QString& s) const;
    QStringList ToStringList() const;
    // Each line followed by a line break; SetText splits on CR LF, LF or CR.
    virtual QString Text() const;
    virtual void SetText(const QString& text);

protected:
    // Logs and returns false for an index outside [0, limit).
    bool CheckIndex(int index, int limit, const char* what) const;
};

// Splits text into lines as the class library does: a final line break ends
// the last line rather than starting an empty one.
QStringList VclSplitLines(const QString& text);

// The control's own visibility flag: false only when it was hidden itself,
// whatever its parents do (a control on a hidden page is still Visible).
bool VclOwnVisible(const QWidget* w);

// Properties and events shared by every control, added on top of the Qt widget W.
template <class W>
class TControlT : public W {
public:
    explicit TControlT(QWidget* parent = nullptr) : W(parent) {}

    bool Visible() const { return VclOwnVisible(this); }
    void SetVisible(bool v) { W::setVisible(v); }
    bool Enabled() const { return !W::testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool v) { W::setEnabled(v); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    QString Hint() const { return W::toolTip(); }
    void SetHint(const QString& hint) { W::setToolTip(hint); }
    QString Name() const { return W::objectName(); }
    QColor Color() const;
    void SetColor(const QColor& c);
    QColor FontColor() const;
    void SetFontColor(const QColor& c);
    int Left() const { return W::x(); }
    int Top() const { return W::y(); }
    int Width() const { return W::width(); }
    int Height() const { return W::height(); }
    void SetLeft(int v) { W::move(v, W::y()); }
    void SetTop(int v) { W::move(W::x(), v); }
    void SetWidth(int v) { W::resize(v, W::height()); }
    void SetHeight(int v) { W::resize(W::width(), v); }
    bool Focused() const { return W::hasFocus(); }
    void SetFocus() { W::setFocus(Qt::OtherFocusReason); }
    // Moves the control to another parent and keeps its own Visible flag
    // (a bare QWidget::setParent would hide it).
    void SetParent(QWidget* parent);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // The control's own handling of a key that the handlers let through.
    virtual void DefaultKeyPress(QKeyEvent* e) { W::keyPressEvent(e); }

private:
    int m_tag = 0;
};

// The character OnKeyPress sees for a key event, or a null QChar when the key
// produces none (arrows, F-keys, Delete, Alt combinations).
QChar VclKeyChar(const QKeyEvent* e);

class QLineEdit;
// Typing and pasting honour a length limit without ever cutting text set by code.
namespace vcl_detail {
bool InsertFits(const QLineEdit* le, int maxLength, int insertLength);
void PasteClipped(QLineEdit* le, int maxLength, const QString& text);
// Handles the paste paths of a line edit that the widget does not route
// through keyPressEvent (context menu, middle click) while a limit is set.
bool FilterLimitedPaste(QLineEdit* le, int maxLength, QEvent* e);
// A typed key or paste shortcut that the limit refuses or clips; true when consumed.
bool HandleLimitedKey(QLineEdit* le, int maxLength, QKeyEvent* e);
}  // namespace vcl_detail

// Standard controls: edits, memo, label, buttons, check and radio boxes, combo
// and list boxes, group box.
#pragma once

#include "vcl/controls.h"
#include "vcl/imglist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

extern template class TControlT<QLineEdit>;
extern template class TControlT<QPlainTextEdit>;
extern template class TControlT<QLabel>;
extern template class TControlT<QPushButton>;
extern template class TControlT<QCheckBox>;
extern template class TControlT<QRadioButton>;
extern template class TControlT<QGroupBox>;
extern template class TControlT<QComboBox>;
extern template class TControlT<QListWidget>;

// Single-line edit. Text set by code runs OnChange when it changes and is never
// cut to MaxLength; typing stops at the limit and a paste is cut to what fits.
class TEdit : public TControlT<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& s) { setText(s); }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int n) { m_maxLength = n > 0 ? n : 0; }
    // A .ui file's maxLength lands here: QLineEdit's own limit would cut SetText.
    void setMaxLength(int n) { SetMaxLength(n); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }
    QChar PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(QChar c);

    TNotifyEvent OnChange;

protected:
    void DefaultKeyPress(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_maxLength = 0;
    QChar m_passwordChar;
};

class TMemo;

// The memo's lines. Every operation costs the same however long the memo is,
// except Text/SetText/Assign, which handle the whole text.
class TMemoLines : public TStrings {
public:
    explicit TMemoLines(TMemo* memo) : m_memo(memo) {}
    int Count() const override;
    QString Strings(int index) const override;
    void SetStrings(int index, const QString& s) override;
    void Insert(int index, const QString& s) override;
    void Delete(int index) override;
    void Clear() override;
    void Assign(const QStringList& items) override;

private:
    TMemo* m_memo;
};

class TMemo : public TControlT<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    TStrings& Lines() { return m_lines; }
    QString Text() const { return toPlainText(); }
    void SetText(const QString& s);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }

    TNotifyEvent OnChange;

private:
    TMemoLines m_lines{this};
};

class TLabel : public TControlT<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }

    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The button shows picture ImageIndex of its image list beside its caption;
// -1, or an index the list does not hold, shows none.
class TButton : public TControlT<QPushButton> {
    Q_OBJECT
    // So code that knows the button only as an object can set its picture.
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
    TImageList* Images() const { return m_images.List(); }
    void SetImages(TImageList* images);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    // Runs OnClick as a click does.
    void Click();

    TNotifyEvent OnClick;

private:
    void ShowImage();

    TImageLink m_images;
    int m_imageIndex = -1;
};

// OnClick runs whenever the tick changes, by a click or by SetChecked.
class TCheckBox : public TControlT<QCheckBox> {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v) { setChecked(v); }

    TNotifyEvent OnClick;
};

// OnClick runs when the button becomes checked, by a click or by SetChecked.
class TRadioButton : public TControlT<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& s) { setText(s); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v);

    TNotifyEvent OnClick;
};

class TGroupBox : public TControlT<QGroupBox> {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& s) { setTitle(s); }
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// Setting ItemIndex, Text or the items from code runs no handler; a choice or an
// edit by the user runs OnChange.
class TComboBox : public TControlT<QComboBox> {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    ~TComboBox() override;

    // Editing the items keeps the selected index while it is still valid.
    TStrings& Items() { return *m_items; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }
    void SetText(const QString& s);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);
    // A .ui file's editable flag lands here so the edit part is set up as ours.
    void setEditable(bool editable) { SetStyle(editable ? csDropDown : csDropDownList); }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int n) { m_maxLength = n > 0 ? n : 0; }
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int n) { setMaxVisibleItems(n); }

    TNotifyEvent OnChange;

protected:
    void DefaultKeyPress(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void AttachLineEdit();

    std::unique_ptr<TStrings> m_items;
    int m_maxLength = 0;
};

// Dragging between controls: the target is asked whether it takes what comes
// from source, and told when it was dropped.
using TDragOverEvent = std::function<void(TObject* sender, TObject* source, int x, int y, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;

// OnClick runs when the user changes the selection; SetItemIndex runs none.
class TListBox : public TControlT<QListWidget> {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);
    ~TListBox() override;

    TStrings& Items() { return *m_items; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // The class library's dmAutomatic: a mouse drag of the list's items starts
    // a drag; what a drop does is left to OnDragDrop, never to the list.
    void SetDragAutomatic(bool on);

    TNotifyEvent OnClick;
    // A double click on an item (the control's own OnDblClick, which a double
    // click on the empty part of the list would run too, stays unused).
    TNotifyEvent OnDblClick;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool AcceptsDrag(QDropEvent* e);

    // Set while code changes the list, so its signals are not taken for the user's.
    bool m_codeChange = false;
    friend class TListItems;

private:
    std::unique_ptr<TStrings> m_items;
};

// Extended controls: panel, radio group, labelled edit, image, shape, scroll box, timer.
#pragma once

#include "vcl/stdctrls.h"

#include <QBrush>
#include <QFrame>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>

class QGridLayout;

extern template class TControlT<QWidget>;
extern template class TControlT<QFrame>;
extern template class TControlT<QScrollArea>;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A frame with an optional caption drawn in its centre.
class TPanel : public TControlT<QFrame> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& s);
    TBevelCut BevelOuter() const { return m_bevel; }
    void SetBevelOuter(TBevelCut bevel);

    TNotifyEvent OnClick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_caption;
    TBevelCut m_bevel = bvNone;
};

// A group box of radio buttons built from Items, laid out in Columns (filled
// column by column). OnClick runs whenever ItemIndex changes, by code or user.
// Editing the items keeps ItemIndex (cut back to the last item when it falls off).
class TRadioGroup : public TControlT<QGroupBox> {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ ItemList WRITE SetItemList)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    ~TRadioGroup() override;

    QString Caption() const { return title(); }
    void SetCaption(const QString& s) { setTitle(s); }
    TStrings& Items() { return *m_items; }
    QStringList ItemList() const { return m_texts; }
    void SetItemList(const QStringList& items);
    int ItemIndex() const { return m_index; }
    void SetItemIndex(int index);
    int Columns() const { return m_columns; }
    void SetColumns(int n);
    QRadioButton* Buttons(int index) const;

    TNotifyEvent OnClick;

private:
    friend class TRadioItems;
    void ItemsChanged();
    void Relayout();
    void ShowIndex();

    std::unique_ptr<TStrings> m_items;
    QStringList m_texts;
    QList<QRadioButton*> m_buttons;
    QGridLayout* m_grid;
    int m_index = -1;
    int m_columns = 1;
    bool m_codeChange = false;
};

// An edit with its caption label above it. The events of the inner edit are
// reported with the labelled edit as sender.
class TLabeledEdit : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget* parent = nullptr);

    TLabel* EditLabel() const { return m_label; }
    TEdit* Edit() const { return m_edit; }
    QString Text() const { return m_edit->Text(); }
    void SetText(const QString& s) { m_edit->SetText(s); }
    int MaxLength() const { return m_edit->MaxLength(); }
    void SetMaxLength(int n) { m_edit->SetMaxLength(n); }
    bool ReadOnly() const { return m_edit->ReadOnly(); }
    void SetReadOnly(bool v) { m_edit->SetReadOnly(v); }
    QChar PasswordChar() const { return m_edit->PasswordChar(); }
    void SetPasswordChar(QChar c) { m_edit->SetPasswordChar(c); }
    QColor Color() const { return m_edit->Color(); }
    void SetColor(const QColor& c) { m_edit->SetColor(c); }
    // What a .ui file's properties "text", "maxLength", "readOnly" and
    // "labelText" of a labelled edit call.
    void setText(const QString& s) { SetText(s); }
    void setMaxLength(int n) { SetMaxLength(n); }
    void setReadOnly(bool v) { SetReadOnly(v); }
    void setLabelText(const QString& s);

    TNotifyEvent OnChange;

private:
    TLabel* m_label;
    TEdit* m_edit;
};

class TImage;

// The picture of an image. LoadFromFile takes a file path or a resource path (":/...").
class TPicture {
public:
    explicit TPicture(TImage* image) : m_image(image) {}
    // Logs a file that cannot be read and keeps the picture shown.
    bool LoadFromFile(const QString& path);
    void Assign(const QPixmap& pixmap);
    QPixmap Pixmap() const;
    bool Empty() const { return Pixmap().isNull(); }
    int Width() const { return Pixmap().width(); }
    int Height() const { return Pixmap().height(); }
    void Clear() { Assign(QPixmap()); }

private:
    TImage* m_image;
};

class TImage : public TControlT<QLabel> {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture& Picture() { return m_picture; }
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool v) { setScaledContents(v); }

    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TPicture m_picture{this};
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A drawn shape (the status lamps): filled with the brush, outlined with the pen.
class TShape : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);

    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType s);
    QColor BrushColor() const { return m_brush.color(); }
    void SetBrushColor(const QColor& c);
    Qt::BrushStyle BrushStyle() const { return m_brush.style(); }
    void SetBrushStyle(Qt::BrushStyle s);
    QColor PenColor() const { return m_pen; }
    void SetPenColor(const QColor& c);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TShapeType m_shape = stRectangle;
    QBrush m_brush{Qt::white};
    QColor m_pen{Qt::black};
};

class TScrollBox : public TControlT<QScrollArea> {
    Q_OBJECT
public:
    explicit TScrollBox(QWidget* parent = nullptr);
};

// A timer on the event loop. As in the class library a new timer is enabled
// with an interval of 1000 ms; it runs while Enabled and Interval > 0.
// Changing Interval while it runs restarts it. Use SetEnabled, not start/stop.
class TTimer : public QTimer {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    QString Name() const { return objectName(); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    TNotifyEvent OnTimer;

private:
    void Update();

    bool m_enabled = true;
    int m_interval = 1000;
    int m_tag = 0;
};

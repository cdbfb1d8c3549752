// Image list.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>

// Pictures of one size that controls show by index (buttons, menu items, tree
// nodes, page tabs). Controls that use the list follow its changes.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* owner = nullptr, int width = 16, int height = 16);

    QString Name() const { return objectName(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_pictures.size()); }
    // Adds the picture, scaled to the list's size; returns its index.
    int Add(const QPixmap& picture);
    void Clear();
    // The picture at index; a null icon for an index outside the list, which
    // a control then shows as no picture.
    QIcon Icon(int index) const;

signals:
    void Changed();

private:
    int m_width;
    int m_height;
    QList<QIcon> m_pictures;
};

// A control's use of an image list: the control's pictures are shown again
// whenever the list changes, and vanish with the list.
class TImageLink {
public:
    TImageLink() = default;
    TImageLink(const TImageLink&) = delete;
    TImageLink& operator=(const TImageLink&) = delete;
    ~TImageLink() { Disconnect(); }

    // context: the control (the connections end with it); apply shows its pictures.
    void Set(QObject* context, TImageList* list, std::function<void()> apply);
    TImageList* List() const { return m_list; }
    // The list's picture at index, or a null icon without a list.
    QIcon Icon(int index) const { return m_list ? m_list->Icon(index) : QIcon(); }

private:
    void Disconnect();

    QPointer<TImageList> m_list;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_destroyed;
};

/*
 * Holds equally sized pictures and tells its users about changes: Add and Clear emit Changed, and
 * TImageLink::Set ties that signal and the list's destruction to one callback, which it also runs
 * at once.
 */
#include "vcl/imglist.h"

TImageList::TImageList(QObject* owner, int width, int height) : QObject(owner), m_width(width), m_height(height) {}

int TImageList::Add(const QPixmap& picture)
{
    // Proportions are kept, so a 32x16 picture added to a 16x16 list is stored as 16x8.
    const QPixmap sized = picture.size() == QSize(m_width, m_height)
                              ? picture
                              : picture.scaled(m_width, m_height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_pictures.append(QIcon(sized));
    emit Changed();
    return Count() - 1;
}

void TImageList::Clear()
{
    m_pictures.clear();
    emit Changed();
}

QIcon TImageList::Icon(int index) const
{
    return index >= 0 && index < m_pictures.size() ? m_pictures.at(index) : QIcon();
}

void TImageLink::Set(QObject* context, TImageList* list, std::function<void()> apply)
{
    Disconnect();
    m_list = list;
    if (list) {
        m_changed = QObject::connect(list, &TImageList::Changed, context, apply);
        // QPointer is already null when destroyed is emitted, so apply then finds no list and
        // clears the pictures.
        m_destroyed = QObject::connect(list, &QObject::destroyed, context, apply);
    }
    apply();
}

void TImageLink::Disconnect()
{
    QObject::disconnect(m_changed);
    QObject::disconnect(m_destroyed);
}

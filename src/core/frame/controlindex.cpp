#include "core/frame/controlindex.h"

#include <QChildEvent>
#include <QCoreApplication>

void TControlIndex::Build(QObject* root)
{
    m_root = root;
    m_names.clear();
    m_duplicates.clear();
    m_pending.clear();
    if (!root)
        return;
    const QList<QObject*> all = root->findChildren<QObject*>();
    m_names.reserve(all.size());
    for (QObject* o : all)
        if (o->isWidgetType())
            Insert(o);
    for (QObject* o : all)
        if (!o->isWidgetType())
            Insert(o);
}

void TControlIndex::Add(QObject* object)
{
    if (!object)
        return;
    Insert(object);
    for (QObject* o : object->findChildren<QObject*>())
        Insert(o);
}

void TControlIndex::Insert(QObject* o) const
{
    const QString name = o->objectName();
    if (name.isEmpty())
        return;
    auto it = m_names.find(name);
    if (it == m_names.end()) {
        m_names.insert(name, o);
        return;
    }
    QObject* held = it.value();
    if (held == o)
        return;
    if (!held || held->objectName() != name) {
        it.value() = o;
        return;
    }
    if (o->isWidgetType() && held->isWidgetType() && !m_duplicates.contains(name))
        m_duplicates.append(name);
}

void TControlIndex::TakePending() const
{
    // An object without a name yet, or not yet placed under the root, may
    // get both later.
    QList<QPointer<QObject>> later;
    for (const QPointer<QObject>& p : std::as_const(m_pending)) {
        QObject* o = p;
        if (!o)
            continue;
        QObject* up = o->parent();
        while (up && up != m_root)
            up = up->parent();
        if (o->objectName().isEmpty() || !up)
            later.append(p);
        else
            Insert(o);
    }
    m_pending = later;
}

QObject* TControlIndex::Find(const QString& name) const
{
    const auto live = [&name](const QObject* o) { return o && o->objectName() == name; };
    auto it = m_names.constFind(name);
    // A name not held, or held by a control since destroyed or renamed, may
    // belong to one made since and still waiting to be taken in.
    if ((it == m_names.cend() || !live(it.value())) && !m_pending.isEmpty()) {
        TakePending();
        it = m_names.constFind(name);
    }
    return it != m_names.cend() && live(it.value()) ? it.value().data() : nullptr;
}

QList<QObject*> TControlIndex::Objects() const
{
    if (!m_pending.isEmpty())
        TakePending();
    QList<QObject*> objects;
    objects.reserve(m_names.size());
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        if (QObject* o = it.value(); o && o->objectName() == it.key())
            objects.append(o);
    return objects;
}

TControlIndex::Recorder::Recorder(TControlIndex& index) : m_index(index)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TControlIndex::Recorder::~Recorder()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // Names are given after construction, so they are read only now.
    m_index.TakePending();
    m_index.m_pending.clear();
}

bool TControlIndex::Recorder::eventFilter(QObject*, QEvent* event)
{
    // Every object made in the scope is seen here, so each is taken alone.
    if (event->type() == QEvent::ChildAdded)
        m_index.m_pending.append(static_cast<QChildEvent*>(event)->child());
    return false;
}

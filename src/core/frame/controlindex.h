#pragma once
// Controls by their stored names: one walk of a window's objects makes the
// index, later lookups are a hash probe instead of a search of the tree.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TControlIndex {
public:
    // Indexes every named object under root (root itself excluded), widgets
    // before other objects, each kind in tree order: where a name is taken
    // twice, the first holds.
    void Build(QObject* root);
    // Adds object and its named descendants; a name already held by a live
    // object keeps that object.
    void Add(QObject* object);

    // The object of that name, or null (never indexed, destroyed since, or
    // renamed since). Once no recorder lives a lookup changes nothing.
    QObject* Find(const QString& name) const;
    template <class T>
    T* Find(const QString& name) const
    {
        return qobject_cast<T*>(Find(name));
    }

    int Count() const { return int(m_names.size()); }
    // Every live object held under its own name, in no fixed order.
    QList<QObject*> Objects() const;
    // Names given to more than one widget under the root, for checks.
    QStringList DuplicateWidgetNames() const { return m_duplicates; }

    // While it lives, every object given a parent (seen by an
    // application-wide event filter) joins the index once it has a name and
    // lies under the index's root: code that makes controls runs inside one,
    // so the index holds them without another walk of the whole window.
    class Recorder : public QObject {
    public:
        explicit Recorder(TControlIndex& index);
        ~Recorder() override;
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TControlIndex& m_index;
    };

private:
    void Insert(QObject* o) const;
    // Takes in the recorded objects that have a name by now.
    void TakePending() const;

    QPointer<QObject> m_root;
    // Lookups may take in recorded objects first, hence mutable.
    mutable QHash<QString, QPointer<QObject>> m_names;
    mutable QStringList m_duplicates;
    mutable QList<QPointer<QObject>> m_pending;
};

#pragma once

#include "model/ccontrolproperty.h"
#include "platform/caseinsensitivekey.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

// The ordered properties of a control, read and walked like a QList of the property objects.
// A catalogue prototype's objects, with the index of their names, are shared by the copies made of
// it: the catalogue freezes each prototype once it is built, and nothing changes them afterwards.
// A copy refers to them and keeps only what was set since (values, and properties added by name);
// it makes its own copies of the objects, with those values, the first time something asks for one
// of them. Only the calls that may hand out an object do that, and none of them is const: reading
// names and values makes no object, a const list never changes, and a control read on the worker
// thread reaches the window as it was built. A control read from a file or the clipboard so costs
// a few words per value it holds instead of a full copy of every property; once its objects exist
// it is exactly what a full copy would be. A copy of a list holds the same objects, or refers to
// the same prototype's with the same values set.
class ControlPropertyList
{
public:
    using Ref = std::shared_ptr<cControlProperty>;
    using const_iterator = QList<Ref>::const_iterator;
    // The index of the first property of each internal name.
    using NameIndex = QHash<CaseInsensitiveKey, qsizetype>;

    // ---- The objects: a list that refers to a prototype's makes its own first ----
    const QList<Ref> &objects();
    const Ref &at(qsizetype index) { return objects().at(index); }
    const Ref &operator[](qsizetype index) { return at(index); }
    const Ref &first() { return objects().first(); }
    const Ref &last() { return objects().last(); }
    qsizetype indexOf(const Ref &property) { return objects().indexOf(property); }
    bool contains(const Ref &property) { return objects().contains(property); }
    QList<Ref> mid(qsizetype position, qsizetype length = -1) { return objects().mid(position, length); }
    const_iterator begin() { return objects().cbegin(); }
    const_iterator end() { return objects().cend(); }
    operator const QList<Ref> &() { return objects(); }
    // Changing the list as a QList is changed; the objects are made first.
    void append(const Ref &property) { changeable().append(property); }
    ControlPropertyList &operator<<(const Ref &property) { append(property); return *this; }
    ControlPropertyList &operator+=(const Ref &property) { append(property); return *this; }
    void insert(qsizetype index, const Ref &property) { changeable().insert(index, property); }
    void removeAt(qsizetype index) { changeable().removeAt(index); }
    void removeFirst() { changeable().removeFirst(); }
    void removeLast() { changeable().removeLast(); }
    bool removeOne(const Ref &property) { return changeable().removeOne(property); }
    qsizetype removeAll(const Ref &property) { return changeable().removeAll(property); }
    template <typename Predicate>
    qsizetype removeIf(Predicate predicate) { return changeable().removeIf(predicate); }
    void clear() { changeable().clear(); }

    // ---- Reading and setting without making objects ----
    qsizetype size() const { return m_objects.size() + m_added.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // What the object at the index has or would have. Throws NilObjectException for an empty slot.
    QString internalNameAt(qsizetype index) const;
    QString valueAt(qsizetype index) const;
    QString displayNameAt(qsizetype index) const;
    // Its element of the control XML (cControlProperty::AsCode).
    QString codeAt(qsizetype index) const;
    // The index of the first property of that internal name (any letter case), or -1.
    qsizetype indexOfName(const QString &name) const;
    // The first index of every name: the one a frozen prototype prepared once (shared by the lists
    // that refer to it), else one made now.
    std::shared_ptr<const NameIndex> nameIndex() const;
    // The object at the index if it exists already; nullptr while the list refers to a prototype's.
    Ref existingAt(qsizetype index) const;
    void setValueAt(qsizetype index, const QString &value);
    // setValueAt for each (index, value) in order.
    void setValuesAt(QList<std::pair<qsizetype, QString>> values);
    // Appends new text properties of these internal names and values (every other field as a new
    // cControlProperty has it), in order.
    void appendNamed(QList<std::pair<QString, QString>> properties);

    // Promises that these objects never change again, so that copies may refer to them. The
    // catalogue promises it for its prototypes, which are read-only once loaded. Changing the list
    // itself ends the promise.
    void freeze();
    // Whether copy() can refer to this list's objects rather than copy them.
    bool copiesRefer() const;
    // A list that refers to the same objects with the same values set (only when copiesRefer()).
    ControlPropertyList referringCopy() const;

private:
    // Makes this list's own objects; afterwards it refers to no one else's.
    void makeOwnObjects();
    QList<Ref> &changeable();
    const Ref &slot(qsizetype index) const; // m_objects' entry, checked for nullptr

    // Own objects, or the frozen objects the list refers to (while m_refers): those are a
    // prototype's, shared with it and with its other copies, and never changed.
    QList<Ref> m_objects;
    // While m_refers: values set at indexes of m_objects, and the properties added by name after them.
    QList<std::pair<qsizetype, QString>> m_values;
    QList<std::pair<QString, QString>> m_added;
    bool m_refers = false;
    bool m_frozen = false;
    // The names of m_objects, while they are frozen or referred to: built once, never changed.
    std::shared_ptr<const NameIndex> m_names;
};

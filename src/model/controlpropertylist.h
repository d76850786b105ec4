#pragma once

#include "model/ccontrolproperty.h"
#include "platform/caseinsensitivekey.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

// The ordered properties of a control, read and walked like a QList of the property objects.
// Every control owns its objects: a copy of a control, of a catalogue prototype too, copies each
// property when it is made (copied()), so that no two documents, nor a document and the
// catalogue, ever hold the same object. What the copies of a prototype share is its index of
// names: a table built once when the catalogue is loaded and never changed afterwards. A list
// keeps it while its first properties are the prototype's, in that order (properties appended
// after them are looked up in turn), and drops it at any other change of the list. Properties in
// a list are never renamed: a new name is a new property.
class ControlPropertyList
{
public:
    using Ref = std::shared_ptr<cControlProperty>;
    using const_iterator = QList<Ref>::const_iterator;
    // The index of the first property of each internal name.
    using NameIndex = QHash<CaseInsensitiveKey, qsizetype>;

    // ---- The objects, as a QList of them ----
    const QList<Ref> &objects() const { return m_objects; }
    const Ref &at(qsizetype index) const { return m_objects.at(index); }
    const Ref &operator[](qsizetype index) const { return at(index); }
    const Ref &first() const { return m_objects.first(); }
    const Ref &last() const { return m_objects.last(); }
    qsizetype indexOf(const Ref &property) const { return m_objects.indexOf(property); }
    bool contains(const Ref &property) const { return m_objects.contains(property); }
    QList<Ref> mid(qsizetype position, qsizetype length = -1) const { return m_objects.mid(position, length); }
    const_iterator begin() const { return m_objects.cbegin(); }
    const_iterator end() const { return m_objects.cend(); }
    operator const QList<Ref> &() const { return m_objects; }
    qsizetype size() const { return m_objects.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return m_objects.isEmpty(); }
    // Appending keeps the index of the names before; any other change drops it.
    void append(const Ref &property) { m_objects.append(property); }
    ControlPropertyList &operator<<(const Ref &property) { append(property); return *this; }
    ControlPropertyList &operator+=(const Ref &property) { append(property); return *this; }
    void insert(qsizetype index, const Ref &property) { changed().insert(index, property); }
    void removeAt(qsizetype index) { changed().removeAt(index); }
    void removeFirst() { changed().removeFirst(); }
    void removeLast() { changed().removeLast(); }
    bool removeOne(const Ref &property) { return changed().removeOne(property); }
    qsizetype removeAll(const Ref &property) { return changed().removeAll(property); }
    template <typename Predicate>
    qsizetype removeIf(Predicate predicate) { return changed().removeIf(predicate); }
    void clear() { changed().clear(); }

    // ---- By index and by name. Each throws NilObjectException for an empty slot ----
    QString internalNameAt(qsizetype index) const { return slot(index)->internalName; }
    QString valueAt(qsizetype index) const { return slot(index)->value; }
    QString displayNameAt(qsizetype index) const { return slot(index)->displayName(); }
    // Its element of the control XML (cControlProperty::AsCode).
    QString codeAt(qsizetype index) const { return slot(index)->AsCode(); }
    // The index of the first property of that internal name (any letter case), or -1.
    qsizetype indexOfName(const QString &name) const;
    // The first index of every name: the prototype's, when it covers the whole list, else one
    // made now.
    std::shared_ptr<const NameIndex> nameIndex() const;
    void setValueAt(qsizetype index, const QString &value) { slot(index)->value = value; }
    // setValueAt for each (index, value) in order.
    void setValuesAt(const QList<std::pair<qsizetype, QString>> &values);
    // Appends new text properties of these internal names and values (every other field as a new
    // cControlProperty has it), in order.
    void appendNamed(QList<std::pair<QString, QString>> properties);

    // Builds the index of the names, for the copies to share: the catalogue does, once each
    // prototype is complete.
    void indexNames();
    // A list of copies of the properties (cControlProperty::Copy), in order, with this one's index.
    ControlPropertyList copied() const;

private:
    QList<Ref> &changed();
    const Ref &slot(qsizetype index) const; // the object at the index, checked for nullptr

    QList<Ref> m_objects;
    // The first index of each name among the first m_indexed properties, shared and never changed.
    std::shared_ptr<const NameIndex> m_names;
    qsizetype m_indexed = 0;
};

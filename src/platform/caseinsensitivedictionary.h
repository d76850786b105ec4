#pragma once

#include "exceptions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// A dictionary whose keys compare without regard to letter case (Unicode case folding) and that
// keeps its entries in insertion order, so tables list their rows in the order they were made.
// Assigning to an existing key replaces its value in place and keeps the key text first stored.
template <typename V>
class CaseInsensitiveDictionary
{
public:
    using Entry = std::pair<QString, V>;

    // Upper-casing first applies the full mappings ("ß" -> "SS") that Qt's simple folding lacks.
    static QString fold(const QString &key) { return key.toUpper().toCaseFolded(); }

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool hasKey(const QString &key) const { return m_index.contains(fold(key)); }

    void insert(const QString &key, const V &value)
    {
        const QString folded = fold(key);
        auto it = m_index.constFind(folded);
        if (it != m_index.constEnd()) {
            m_entries[*it].second = value;
            return;
        }
        m_index.insert(folded, int(m_entries.size()));
        m_entries.append(Entry(key, value));
    }

    // Throws KeyNotFoundException when the key is missing.
    const V &value(const QString &key) const
    {
        auto it = m_index.constFind(fold(key));
        if (it == m_index.constEnd())
            throw KeyNotFoundException(QStringLiteral("Key not found: %1").arg(key));
        return m_entries.at(*it).second;
    }

    V lookup(const QString &key, const V &fallback = V()) const
    {
        auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? fallback : m_entries.at(*it).second;
    }

    // The key text as stored, or "" when missing.
    QString storedKey(const QString &key) const
    {
        auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? QString() : m_entries.at(*it).first;
    }

    bool remove(const QString &key)
    {
        auto it = m_index.find(fold(key));
        if (it == m_index.end())
            return false;
        const int at = *it;
        m_index.erase(it);
        m_entries.removeAt(at);
        for (auto &i : m_index)
            if (i > at)
                --i;
        return true;
    }

    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    const QString &keyAt(int i) const { checkIndex(i); return m_entries.at(i).first; }
    const V &valueAt(int i) const { checkIndex(i); return m_entries.at(i).second; }

    QList<QString> keys() const
    {
        QList<QString> out;
        out.reserve(m_entries.size());
        for (const auto &e : m_entries)
            out.append(e.first);
        return out;
    }
    QList<V> values() const
    {
        QList<V> out;
        out.reserve(m_entries.size());
        for (const auto &e : m_entries)
            out.append(e.second);
        return out;
    }

    typename QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    typename QList<Entry>::const_iterator end() const { return m_entries.cend(); }

private:
    void checkIndex(int i) const
    {
        if (i < 0 || i >= m_entries.size())
            throw OutOfBoundsException(QStringLiteral("Index %1 out of bounds").arg(i));
    }

    QList<Entry> m_entries;
    QHash<QString, int> m_index;
};

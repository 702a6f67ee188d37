#include "settings/RegistryValueList.h"

#include "settings/RegistryValue.h"

const RegistryValue* RegistryValueList::Find(const QString& name) const
{
    const auto it = m_positions.constFind(name.toCaseFolded());
    return it == m_positions.cend() ? nullptr : &*m_values.at(*it);
}

void RegistryValueList::Set(const RegistryValue& value)
{
    const QString folded = value.name.toCaseFolded();
    const auto it = m_positions.constFind(folded);
    if (it != m_positions.cend()) {
        RegistryValue& existing = *m_values[*it];
        existing.type = value.type;
        existing.data = value.data;
        return;
    }
    m_positions.insert(folded, m_values.size());
    m_values.append(value);
}

void RegistryValueList::Remove(const QString& name)
{
    const auto it = m_positions.find(name.toCaseFolded());
    if (it == m_positions.end())
        return;
    // The place is emptied rather than cut out, because cutting would shift later values away from
    // their stored positions. With five places, the removal that leaves two values compacts, as 5
    // > 4.
    m_values[*it].reset();
    m_positions.erase(it);
    // Empty places are dropped once they are the majority, so removals stay cheap on average.
    if (m_values.size() > 2 * m_positions.size())
        Compact();
}

void RegistryValueList::Clear()
{
    m_values.clear();
    m_positions.clear();
}

QList<RegistryValue> RegistryValueList::List() const
{
    QList<RegistryValue> list;
    list.reserve(m_positions.size());
    for (const std::optional<RegistryValue>& value : m_values) {
        if (value)
            list.append(*value);
    }
    return list;
}

void RegistryValueList::Compact()
{
    // The values are copied out first because Clear empties both containers; Set then assigns
    // fresh positions in the same order.
    const QList<RegistryValue> values = List();
    Clear();
    for (const RegistryValue& value : values)
        Set(value);
}

/*
 * Owns post office records in two lists of raw pointers and keeps a count per folded name beside
 * each list. Records enter as unique_ptr, move between the lists without being copied, and are
 * deleted on removal or clearing. Every change to a list must be matched in its counts, or name
 * lookups go wrong.
 */
#include "postoffice/CPostOfficeSelection.h"

#include "postoffice/CPostOffice.h"

CPostOfficeSelection::~CPostOfficeSelection()
{
    Clear();
}

// The key folds the case that CPostOffice::IsSameName ignores, and no other.
QString CPostOfficeSelection::Key(const QString& name)
{
    QString key = name;
    for (QChar& c : key) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return key;
}

void CPostOfficeSelection::Count(NameCounts& names, const QString& name, int change)
{
    const QString key = Key(name);
    int& count = names[key];
    count += change;
    // Lookups test only whether the key exists, so a zero count must go. With "Abc" and "ABC"
    // listed, the key "ABC" counts 2 and survives one removal.
    if (count <= 0)
        names.remove(key);
}

void CPostOfficeSelection::AddAvailable(std::unique_ptr<CPostOffice> record)
{
    Count(m_availableNames, record->m_strName, 1);
    m_available.append(record.release());
}

void CPostOfficeSelection::AddSelected(std::unique_ptr<CPostOffice> record)
{
    Count(m_selectedNames, record->m_strName, 1);
    m_selected.append(record.release());
}

void CPostOfficeSelection::Select(int availableIndex)
{
    // The index must be valid; takeAt unlinks the record without deleting it.
    CPostOffice* record = m_available.takeAt(availableIndex);
    Count(m_availableNames, record->m_strName, -1);
    AddSelected(std::unique_ptr<CPostOffice>(record));
}

void CPostOfficeSelection::Deselect(int selectedIndex)
{
    CPostOffice* record = m_selected.takeAt(selectedIndex);
    Count(m_selectedNames, record->m_strName, -1);
    AddAvailable(std::unique_ptr<CPostOffice>(record));
}

void CPostOfficeSelection::DeselectAll()
{
    for (CPostOffice* record : std::as_const(m_selected))
        AddAvailable(std::unique_ptr<CPostOffice>(record));
    // The records now belong to the other list, so only the pointers are dropped here.
    m_selected.clear();
    m_selectedNames.clear();
}

void CPostOfficeSelection::RemoveAvailable(int index)
{
    CPostOffice* record = m_available.takeAt(index);
    // Counted down before the delete, as the name is read from the record.
    Count(m_availableNames, record->m_strName, -1);
    delete record;
}

void CPostOfficeSelection::Clear()
{
    qDeleteAll(m_available);
    qDeleteAll(m_selected);
    m_available.clear();
    m_selected.clear();
    m_availableNames.clear();
    m_selectedNames.clear();
}

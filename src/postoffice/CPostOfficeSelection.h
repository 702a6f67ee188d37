#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class CPostOffice;

// The post offices of the auto-detect road, beside the installation totals:
// those available (named by the directories read) and those selected, each
// record in exactly one list, in the order it was added. Names are looked up
// through a hashed index, ignoring the case of A to Z, so that a store naming
// many post offices is added in linear time.
class CPostOfficeSelection {
public:
    CPostOfficeSelection() = default;
    CPostOfficeSelection(const CPostOfficeSelection&) = delete;
    CPostOfficeSelection& operator=(const CPostOfficeSelection&) = delete;
    ~CPostOfficeSelection();

    const QList<CPostOffice*>& Available() const { return m_available; }
    const QList<CPostOffice*>& Selected() const { return m_selected; }
    bool IsAvailable(const QString& name) const { return m_availableNames.contains(Key(name)); }
    bool IsSelected(const QString& name) const { return m_selectedNames.contains(Key(name)); }

    void AddAvailable(std::unique_ptr<CPostOffice> record);
    void AddSelected(std::unique_ptr<CPostOffice> record);
    // Moves one record to the end of the other list.
    void Select(int availableIndex);
    void Deselect(int selectedIndex);
    // Moves every selected record back, in order, behind the available ones.
    void DeselectAll();
    void RemoveAvailable(int index);
    void Clear();

private:
    using NameCounts = QHash<QString, int>;
    static QString Key(const QString& name);
    static void Count(NameCounts& names, const QString& name, int change);

    QList<CPostOffice*> m_available;
    QList<CPostOffice*> m_selected;
    // How many records of each list have a name; names may repeat across and within lists.
    NameCounts m_availableNames;
    NameCounts m_selectedNames;
};

/*
 * Lets the user pick a cabinet form, a RAID level, a tape technology and a number of tape drives,
 * and passes each choice straight to the shared g_pSizingInputs. There is no separate step on
 * leaving: every handler stores its value at once and sets m_bChanged. The quantity has two
 * entrances, the edit and its spin buttons, and both hold it to 0 to 7. OnInitDialog must fill the
 * controls before it connects them, so that the starting state is not taken for a user's choice.
 */
#include "interview/ui/CServerPreferencePage.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/UpDownControl.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace {
// Codes of the tape list's items in the order the sorted list shows them.
const std::array<QString, 5> TapeCodes{QStringLiteral("DAT12"), QStringLiteral("DAT4"), QStringLiteral("DLT20"),
                                       QStringLiteral("DLT35"), QStringLiteral("SLR")};
}

CServerPreferencePage::CServerPreferencePage()
    : CWizardPage(Layout())
{
}

DialogTemplate CServerPreferencePage::Layout()
{
    using K = ControlKind;
    return {143, 225, 165, QStringLiteral("Server Preference"),
            {
                {K::GroupBox, -1, 7, 7, 205, 51, QStringLiteral("How would you like your system to be configured.")},
                {K::Radio, TowerId, 19, 19, 55, 13, QStringLiteral("&Tower"), ControlStyle::Group},
                {K::Radio, Rack22Id, 19, 38, 55, 13, QStringLiteral("Rack-&22U")},
                {K::Radio, Rack36Id, 105, 19, 55, 13, QStringLiteral("Rack-&36U")},
                {K::Radio, Rack42Id, 106, 38, 55, 13, QStringLiteral("Rack-&42U")},
                {K::GroupBox, -1, 7, 65, 93, 73, QStringLiteral("Tape Backup")},
                {K::Static, -1, 14, 79, 62, 8, QStringLiteral("T&echnology")},
                {K::DropList, TapeListId, 14, 93, 80, 65, {}, ControlStyle::Sorted},
                {K::Static, -1, 17, 121, 30, 10, QStringLiteral("&Quantity")},
                {K::Edit, QuantityId, 52, 118, 22, 14, {}, ControlStyle::None, {}, QStringLiteral("Between 0 and 7")},
                {K::UpDown, SpinId, 72, 118, 11, 14, {}},
                {K::GroupBox, -1, 113, 66, 95, 72, QStringLiteral("Disk Array Information")},
                {K::Radio, Raid0Id, 116, 77, 79, 12, QStringLiteral("RAID&0 - Disk Striping"), ControlStyle::Group},
                {K::Radio, Raid1Id, 116, 92, 83, 16, QStringLiteral("RAID&1 - Disk Mirroring")},
                {K::Radio, Raid5Id, 116, 111, 87, 18, QStringLiteral("RAID&5 - Disk Striping with Parity"),
                 ControlStyle::Wrap},
            }};
}

void CServerPreferencePage::OnInitDialog()
{
    m_pTapeList = ControlAs<QComboBox>(TapeListId);
    m_pQuantity = ControlAs<QLineEdit>(QuantityId);
    m_pSpin = ControlAs<UpDownControl>(SpinId);

    ControlAs<QRadioButton>(TowerId)->setChecked(true);
    ControlAs<QRadioButton>(Raid0Id)->setChecked(true);
    // The order here does not matter, since the list sorts its items, but the sorted order must
    // match TapeCodes. Comparing characters puts "DAT 12/24 GB" before "DAT 4/8 GB", because 1
    // comes before 4. A new item needs its code at the same sorted position.
    for (const char* item : {"SLR 35/70 GB", "DAT 4/8 GB", "DAT 12/24 GB", "DLT 20/40 GB", "DLT 35/70 GB"})
        AddString(m_pTapeList, QString::fromLatin1(item));
    // Index 3 counts in sorted order: DAT 12, DAT 4, DLT 20, DLT 35. The list therefore starts at
    // "DLT 35/70 GB", and not at the fourth item added above.
    m_pTapeList->setCurrentIndex(3);
    m_pSpin->SetRange(0, 7);
    m_pSpin->SetPos(0);

    const std::array<std::pair<int, QString>, 4> formFactors{{{TowerId, QStringLiteral("Tower")},
                                                              {Rack22Id, QStringLiteral("22U")},
                                                              {Rack36Id, QStringLiteral("36U")},
                                                              {Rack42Id, QStringLiteral("42U")}}};
    // The code is captured by copy, because the array ends with this method while the handlers
    // live on.
    for (const auto& [id, code] : formFactors)
        OnRadioChosen(ControlAs<QRadioButton>(id), this, [this, code] { OnFormFactor(code); });
    // The level is stored as its RAID number, not as the button's position, so the third button
    // gives 5.
    const std::array<std::pair<int, int>, 3> raidLevels{{{Raid0Id, 0}, {Raid1Id, 1}, {Raid5Id, 5}}};
    for (const auto& [id, level] : raidLevels)
        OnRadioChosen(ControlAs<QRadioButton>(id), this, [this, level] { OnRaidLevel(level); });
    // A choice counts when the user makes it, even of the current line, and
    // whenever the line changes otherwise (an assistive tool sets it directly).
    connect(m_pTapeList, &QComboBox::activated, this, &CServerPreferencePage::OnTapeSelected);
    // Picking a different line raises both signals, so OnTapeSelected runs twice; the second run
    // stores the same code again.
    connect(m_pTapeList, &QComboBox::currentIndexChanged, this, &CServerPreferencePage::OnTapeSelected);
    connect(m_pSpin, &UpDownControl::DeltaPos, this, &CServerPreferencePage::OnSpinDelta);
    connect(m_pQuantity, &QLineEdit::textChanged, this, &CServerPreferencePage::OnQuantityChanged);
}

void CServerPreferencePage::DoDataExchange(DataExchange& dx)
{
    dx.Int(m_pQuantity, m_nQuantity, 0, 7);
}

void CServerPreferencePage::OnFormFactor(const QString& code)
{
    g_pSizingInputs->SetFormFactor(code);
    g_pSizingInputs->m_bChanged = 1;
}

void CServerPreferencePage::OnRaidLevel(int level)
{
    g_pSizingInputs->SetRaidLevel(level);
    g_pSizingInputs->m_bChanged = 1;
}

void CServerPreferencePage::OnTapeSelected()
{
    // The index is -1 when nothing is selected, so it is checked before it is used to look up a
    // code.
    const int position = m_pTapeList->currentIndex();
    if (position >= 0 && position < int(TapeCodes.size()))
        g_pSizingInputs->SetTapeTechnology(TapeCodes.at(size_t(position)));
    g_pSizingInputs->m_bChanged = 1;
}

void CServerPreferencePage::OnSpinDelta(int pos, int delta, bool* allow)
{
    ReadFields();
    *allow = true;
    // The position is the one before the step, so the new quantity is the sum. The clamp keeps the
    // ends: 7 with a step of 1 gives 8 and is stored as 7, and 0 with a step of -1 stays 0.
    g_pSizingInputs->SetNumTape(std::clamp(pos + delta, 0, 7));
    g_pSizingInputs->m_bChanged = 1;
}

void CServerPreferencePage::OnQuantityChanged()
{
    ReadFields();
    // The whole range of the field, as the spin buttons store it: a typed 0 or 7 is sized too.
    if (m_nQuantity >= 0 && m_nQuantity <= 7) {
        // The spin buttons take over the typed number so that their next step starts from it:
        // after typing 5, one step up gives 6.
        m_pSpin->SetPos(m_nQuantity);
        g_pSizingInputs->SetNumTape(m_nQuantity);
        g_pSizingInputs->m_bChanged = 1;
    }
}

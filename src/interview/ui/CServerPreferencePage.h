/*
 * Declares the server preference page: ids for its three sets of controls, the quantity value and
 * the handlers that pass choices on.
 */
#pragma once

#include "wizard/ui/CWizardPage.h"

class QComboBox;
class QLineEdit;
class UpDownControl;

// Wizard page 6: form factor, tape backup and RAID level.
class CServerPreferencePage : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int TowerId = 1016;
    static constexpr int Rack22Id = 1002;
    static constexpr int Rack36Id = 1003;
    static constexpr int Rack42Id = 1004;
    static constexpr int TapeListId = 1029;
    static constexpr int QuantityId = 1033;
    static constexpr int SpinId = 1034;
    // Ids need to be unique within this page alone; other wizard pages use 1000 for radios of
    // their own.
    static constexpr int Raid0Id = 1000;
    static constexpr int Raid1Id = 1005;
    static constexpr int Raid5Id = 1006;

    CServerPreferencePage();
    static DialogTemplate Layout();

    int m_nQuantity = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    void OnFormFactor(const QString& code);
    void OnRaidLevel(int level);
    void OnTapeSelected();
    void OnSpinDelta(int pos, int delta, bool* allow);
    void OnQuantityChanged();

    // The three pointers are null until OnInitDialog finds the controls, so field reading and the
    // handlers depend on it.
    QComboBox* m_pTapeList = nullptr;
    QLineEdit* m_pQuantity = nullptr;
    UpDownControl* m_pSpin = nullptr;
};

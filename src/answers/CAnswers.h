#pragma once

#include <QList>
#include <QString>

#include <optional>

class CPostOfficeSelection;
class CPostOfficeTotals;
class CSizingInputs;

// What the wizard's pages ask, as one record: the contents of an answers file.
// Choices are held as the codes the sizing inputs store.
class CAnswers {
public:
    struct PostOffice {
        QString m_strLocation;     // the post office's directory
        QString m_strName;
        QString m_strPasswordFile; // empty: the password comes from standard input
        int m_nLine = 0;           // where its section starts in the answers file; 0 when not read from one
        QString m_strSection = {}; // the section's name as the answers file writes it ("Post Office 2")
    };

    // Takes the answers of a session from its records; on the auto-detect road
    // the selected post offices, in the order of their list, with their
    // locations made absolute so that the answers hold from any folder.
    static CAnswers FromSession(const CSizingInputs& inputs, const CPostOfficeTotals& totals, int bAutoDetect,
                                const CPostOfficeSelection& postOffices);
    // Stores the answers as the pages would: the offline totals (when offline),
    // then the Domino install page, then the preference pages. totals must
    // already hold the installation's totals when post offices are read.
    void ApplyTo(CSizingInputs& inputs, CPostOfficeTotals& totals) const;

    int m_bAutoDetect = 0;
    int m_nPostOffices = 0; // offline totals
    int m_nStorageMB = 0;
    int m_nUsers = 0;
    QList<PostOffice> m_postOffices;
    std::optional<int> m_nDominoUsers; // absent: the cc:Mail user total, as the wizard presets it
    int m_nStoragePerUser = 30;
    int m_nAdditionalStorage = 0;
    int m_nAvailability = 0;
    QString m_strFormFactor = QStringLiteral("Tower");
    QString m_strTapeTechnology = QStringLiteral("DLT35");
    int m_nNumTape = 0;
    int m_nRaidLevel = 0;
    QString m_strDriveSize = QStringLiteral("9-10K");
    QString m_strDiskController = QStringLiteral("All");
    int m_nDiskPlacement = 1;
};

#pragma once

#include "postoffice/CPostOffice.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

class ParsingProgress;

// One read of one post office through the post office library: its users,
// the post office entries that name it, the other post offices its directory
// knows, and the storage of its directory.
class CPostOfficeReader {
public:
    enum Status {
        Success = 0,
        RequireAllParameters = 1,
        InsufficientMemory = 2,
        InvalidPassword = 3,
        UnsupportedVersion = 4,
        ParsingFailed = 5,
        CannotOpen = 6,
    };

    CPostOfficeReader(const QString& location, const QString& name, const QString& password);

    // 0 when the read completed, 1 when it failed (m_nStatus says why). The
    // progress window is shown once the session is open.
    int Read(ParsingProgress& progress);

    // The message shown for a status code.
    static QString StatusMessage(int status);

    int m_nUsers = 0;
    int m_nPostOffices = 0;
    float m_fStorageMB = 0.0f;
    QString m_strName;
    QString m_strPassword;
    QString m_strLocation;
    int m_nStatus = Success;
    std::vector<std::unique_ptr<CPostOffice>> m_discovered; // the caller takes those it keeps

private:
    void ExaminePostOfficeEntry(QByteArrayView address, QByteArrayView ownName);
};

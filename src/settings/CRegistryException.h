#pragma once

#include "platform/MessageBoxService.h"

#include <QByteArray>
#include <QString>

#include <exception>

// A failed registry call, carrying the call's result code.
class CRegistryException : public std::exception {
public:
    explicit CRegistryException(qint32 errorCode);

    // Shows "Registry Error" with the code and the system's description of it.
    virtual MessageResult ReportError(MessageButtons type = MessageButtons::Ok) const;
    QString Message() const;
    const char* what() const noexcept override { return m_what.constData(); }

    // The system's text for a registry result code.
    static QString Description(qint32 errorCode);

    qint32 m_lErrorCode;

private:
    QByteArray m_what;
};

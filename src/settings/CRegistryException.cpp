/*
 * Turns a registry result code into an exception with a readable text. CRegistry throws it when a
 * call fails. The constructor builds the text once and keeps it for what(), while ReportError
 * builds it again from the code and shows it in a message box.
 */
#include "settings/CRegistryException.h"

#include "settings/RegistryStore.h"

// m_lErrorCode is declared before m_what and so is set when Message() reads it. Keeping the UTF-8
// bytes in a member gives what() a pointer that lasts as long as the exception is unchanged.
CRegistryException::CRegistryException(qint32 errorCode)
    : m_lErrorCode(errorCode)
    , m_what(Message().toUtf8())
{
}

QString CRegistryException::Description(qint32 errorCode)
{
    switch (errorCode) {
    case ERROR_SUCCESS:
        return QStringLiteral("The operation completed successfully.");
    case ERROR_FILE_NOT_FOUND:
        return QStringLiteral("The system cannot find the file specified.");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("Access is denied.");
    case ERROR_INVALID_HANDLE:
        return QStringLiteral("The handle is invalid.");
    case ERROR_INVALID_PARAMETER:
        return QStringLiteral("The parameter is incorrect.");
    case ERROR_ALREADY_EXISTS:
        return QStringLiteral("Cannot create a file when that file already exists.");
    case ERROR_MORE_DATA:
        return QStringLiteral("More data is available.");
    case ERROR_NO_MORE_ITEMS:
        return QStringLiteral("No more data is available.");
    case ERROR_BADDB:
        return QStringLiteral("The configuration registry database is corrupt.");
    case ERROR_REGISTRY_IO_FAILED:
        return QStringLiteral("An I/O operation initiated by the registry failed unrecoverably. The registry "
                              "could not read in, or write out, or flush, one of the files that contain the "
                              "system's image of the registry.");
    case ERROR_KEY_DELETED:
        return QStringLiteral("Illegal operation attempted on a registry key that has been marked for deletion.");
    // Message() prints the number as well, so an unlisted code can still be identified.
    default:
        return QStringLiteral("No description is available for this error code.");
    }
}

QString CRegistryException::Message() const
{
    // QString::asprintf reads %s as UTF-8; the temporary byte array lives until the call has
    // returned.
    return QString::asprintf("Registry Error\n\nError Code: %d\nDescription: %s", int(m_lErrorCode),
                             Description(m_lErrorCode).toUtf8().constData());
}

MessageResult CRegistryException::ReportError(MessageButtons type) const
{
    return MessageBox(Message(), type);
}

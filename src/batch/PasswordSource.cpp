#include "batch/PasswordSource.h"

#include "postoffice/PasswordMemory.h"
#include "postoffice/PasswordPrompt.h"

#include <QFile>

std::optional<QString> PasswordSource::FromFile(const QString& path, QString& error)
{
    PasswordMemory::Protect();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QString password = QString::fromUtf8(line);
    PasswordMemory::Wipe(line);
    return password;
}

std::optional<QString> PasswordSource::FromStandardInput(const QString& prompt, QString& error)
{
    std::optional<QString> password = PasswordPrompt::ReadLine(prompt);
    if (!password)
        error = QStringLiteral("no password on standard input");
    return password;
}

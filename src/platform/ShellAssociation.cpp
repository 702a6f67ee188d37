/*
 * Decides which program opens a file and starts it. ForFile tries $BROWSER first and, if that
 * yields no command, asks GIO for the default application of the file's content type. The result
 * carries either a browser command or a GIO application, and Open launches whichever one is set.
 * If neither was found, the error stays at NoAssociation and Open refuses.
 */
#include "platform/ShellAssociation.h"

#include "platform/GioLibrary.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// $BROWSER is a colon-separated list of commands; the first one whose program
// exists is used.
QStringList BrowserCommand()
{
    const QString variable = qEnvironmentVariable("BROWSER");
    for (const QString& entry : variable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // splitCommand honours double quotes, so a program path with spaces can be given in
        // quotes.
        QStringList command = QProcess::splitCommand(entry);
        if (command.isEmpty())
            continue;
        const QString program = QStandardPaths::findExecutable(command.first());
        if (program.isEmpty())
            continue;
        // The resolved path replaces the name, so the later launch runs the program found here.
        command.first() = program;
        return command;
    }
    return {};
}

QByteArray ContentType(const GioLibrary& gio, const QString& path)
{
    gboolean uncertain = FALSE;
    // No file data is passed, so the guess rests on the name alone and the file is not read.
    gchar* type = gio.contentTypeGuess(QFile::encodeName(path).constData(), nullptr, 0, &uncertain);
    // Copied before the GIO string is released with GIO's own free function.
    const QByteArray result(type);
    gio.free(type);
    return result;
}

}

ShellAssociation ShellAssociation::ForFile(const QString& path)
{
    ShellAssociation association;
    association.m_browserCommand = BrowserCommand();
    // A usable $BROWSER settles the matter without looking at path or loading GIO.
    if (!association.m_browserCommand.isEmpty()) {
        association.m_nError = 0;
        association.m_strExecutable = association.m_browserCommand.first();
        return association;
    }
    const GioLibrary* gio = GioLibrary::Get();
    if (!gio)
        return association;
    // FALSE also admits applications that do not declare support for URIs.
    GAppInfo* app = gio->appInfoGetDefaultForType(ContentType(*gio, path).constData(), FALSE);
    if (!app)
        return association;
    // GIO only offers applications whose program it has found.
    association.m_pApp.reset(app, [gio](GAppInfo* info) { gio->objectUnref(info); });
    // The string belongs to the application object, so it is copied into a QString.
    association.m_strExecutable = QFile::decodeName(gio->appInfoGetExecutable(app));
    association.m_nError = 0;
    return association;
}

bool ShellAssociation::Open(const QString& target) const
{
    if (m_nError != 0)
        return false;
    if (!m_browserCommand.isEmpty()) {
        // The first element is the program itself, already held in m_strExecutable.
        QStringList arguments = m_browserCommand.mid(1);
        bool placed = false;
        // "viewer --tab %s" puts the target in place of the marker; plain "viewer" gets it
        // appended as the last argument. As the command was split earlier, a target with spaces
        // stays one argument.
        for (QString& argument : arguments) {
            if (argument.contains(QLatin1String("%s"))) {
                argument.replace(QLatin1String("%s"), target);
                placed = true;
            }
        }
        if (!placed)
            arguments << target;
        return QProcess::startDetached(m_strExecutable, arguments);
    }
    const bool url = !QUrl(target).scheme().isEmpty();
    const QByteArray uri = url ? target.toUtf8() : QUrl::fromLocalFile(target).toEncoded();
    // An association from the desktop exists only once GIO has been loaded.
    const GioLibrary* gio = GioLibrary::Get();
    // The list stores only the pointer, so uri must outlive the launch; listFree releases the node
    // and not the text.
    GList* uris = gio->listAppend(nullptr, const_cast<char*>(uri.constData()));
    GError* error = nullptr;
    const gboolean started = gio->appInfoLaunchUris(m_pApp.get(), uris, nullptr, &error);
    gio->listFree(uris);
    // A failed launch sets error, which the caller has to free; only the false result is passed
    // on.
    if (error)
        gio->errorFree(error);
    return started;
}

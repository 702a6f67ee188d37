#include "platform/ShellAssociation.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#undef signals
#include <gio/gio.h>

namespace {

// $BROWSER is a colon-separated list of commands; the first one whose program
// exists is used.
QStringList BrowserCommand()
{
    const QString variable = qEnvironmentVariable("BROWSER");
    for (const QString& entry : variable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        QStringList command = QProcess::splitCommand(entry);
        if (command.isEmpty())
            continue;
        const QString program = QStandardPaths::findExecutable(command.first());
        if (program.isEmpty())
            continue;
        command.first() = program;
        return command;
    }
    return {};
}

QByteArray ContentType(const QString& path)
{
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(QFile::encodeName(path).constData(), nullptr, 0, &uncertain);
    const QByteArray result(type);
    g_free(type);
    return result;
}

}

ShellAssociation ShellAssociation::ForFile(const QString& path)
{
    ShellAssociation association;
    association.m_browserCommand = BrowserCommand();
    if (!association.m_browserCommand.isEmpty()) {
        association.m_nError = 0;
        association.m_strExecutable = association.m_browserCommand.first();
        return association;
    }
    GAppInfo* app = g_app_info_get_default_for_type(ContentType(path).constData(), FALSE);
    if (!app)
        return association;
    // GIO only offers applications whose program it has found.
    association.m_pApp.reset(app, [](GAppInfo* info) { g_object_unref(info); });
    association.m_strExecutable = QFile::decodeName(g_app_info_get_executable(app));
    association.m_nError = 0;
    return association;
}

bool ShellAssociation::Open(const QString& target) const
{
    if (m_nError != 0)
        return false;
    if (!m_browserCommand.isEmpty()) {
        QStringList arguments = m_browserCommand.mid(1);
        bool placed = false;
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
    GList* uris = g_list_append(nullptr, const_cast<char*>(uri.constData()));
    GError* error = nullptr;
    const gboolean started = g_app_info_launch_uris(m_pApp.get(), uris, nullptr, &error);
    g_list_free(uris);
    if (error)
        g_error_free(error);
    return started;
}

#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// A headless Wayland compositor for the runs, or none when weston is not installed.
class HeadlessCompositor {
public:
    HeadlessCompositor()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty() || !m_runtime.isValid())
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=bench"),
                                QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + m_runtime.filePath(QStringLiteral("log"))});
        // The socket is there once the compositor accepts clients.
        for (int i = 0; i < 100 && !QFile::exists(m_runtime.filePath(QStringLiteral("bench"))); ++i)
            m_server.waitForFinished(100);
        if (QFile::exists(m_runtime.filePath(QStringLiteral("bench"))))
            m_runtimeDir = m_runtime.path();
    }
    ~HeadlessCompositor()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }
    // The runtime directory that holds the compositor's socket "bench"; empty without one.
    QString RuntimeDir() const { return m_runtimeDir; }

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    QString m_runtimeDir;
};


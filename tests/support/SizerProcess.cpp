#include "SizerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

SizerRun RunSizer(const QStringList& arguments, const QString& workDir, const QString& configDir,
                  const QByteArray& input, const QString& executable)
{
    QProcess program;
    program.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TESSALINE_SIZER_ANSWERS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    program.setProcessEnvironment(env);
    program.start(executable, arguments);
    SizerRun run;
    if (!program.waitForStarted(10000))
        return run;
    program.write(input);
    program.closeWriteChannel();
    QDeadlineTimer deadline(60000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(5);
    if (program.state() != QProcess::NotRunning || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QString CopyProgramsTo(const QString& dir)
{
    const QString built = QFileInfo(QStringLiteral(SIZER_EXECUTABLE)).absolutePath();
    QDir().mkpath(dir);
    for (const QString& name : {QStringLiteral("tessaline-sizer"), QStringLiteral("tessaline-sizer-wizard"),
                                QStringLiteral("tessaline-sizer-batch")}) {
        if (!QFile::copy(built + QLatin1Char('/') + name, dir + QLatin1Char('/') + name))
            qFatal("cannot copy %s to %s", qPrintable(name), qPrintable(dir));
    }
    return dir + QStringLiteral("/tessaline-sizer");
}

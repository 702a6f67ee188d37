/*
 * Runs the command as a child process and collects its result, and can lay out a copy of it under
 * another prefix. RunSizer returns an untouched SizerRun, with exit code -1 and no output, when
 * the program fails to start, crashes or outlasts the deadline. The path CopyProgramsTo returns
 * can be passed to RunSizer as the executable.
 */
#include "SizerProcess.h"

#include "BuildSettings.h"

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
    // Removed so that settings inherited from the test's own environment cannot reach the program.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TESSALINE_SIZER_ANSWERS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    program.setProcessEnvironment(env);
    program.start(executable, arguments);
    SizerRun run;
    if (!program.waitForStarted(10000))
        return run;
    program.write(input);
    // Closing the channel gives the program end of file, so one that reads all its input does not
    // wait forever.
    program.closeWriteChannel();
    QDeadlineTimer deadline(60000);
    // waitForFinished would block this thread's event loop, and a server living in the test could
    // not answer.
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(5);
    if (program.state() != QProcess::NotRunning || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitCode();
    // Blank lines are dropped: "a\n\nb\n" gives two entries.
    run.out = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QString CopyProgramsTo(const QString& prefix)
{
    // The modules are looked up beside the command's folder: with the command in /b/bin, they come
    // from /b/bin/.. followed by the module folder.
    const QString built = QFileInfo(QStringLiteral(SIZER_EXECUTABLE)).absolutePath();
    const QString modules = QStringLiteral("/%1/").arg(QLatin1String(BuildSettings::ModuleDir));
    const QString program = prefix + QStringLiteral("/bin/tessaline-sizer");
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(prefix + modules);
    const std::pair<QString, QString> copies[] = {
        {QString(SIZER_EXECUTABLE), program},
        {built + QStringLiteral("/..") + modules + QStringLiteral("tessaline-sizer-wizard.so"),
         prefix + modules + QStringLiteral("tessaline-sizer-wizard.so")},
        {built + QStringLiteral("/..") + modules + QStringLiteral("tessaline-sizer-batch.so"),
         prefix + modules + QStringLiteral("tessaline-sizer-batch.so")}};
    for (const auto& [from, to] : copies) {
        // QFile::copy does not overwrite, so a prefix that already holds these files ends the run.
        if (!QFile::copy(from, to))
            qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(to));
    }
    return program;
}

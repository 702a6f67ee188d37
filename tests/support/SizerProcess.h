#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the real tessaline-sizer command with no display of any kind.
// The event loop runs while it does, so a loopback server of the test can
// answer it.
struct SizerRun {
    int exitCode = -1; // -1 when it did not start or did not end normally within a minute
    QStringList out;   // the lines of standard output
    QString err;
};

// program: the command to run, the build's own unless a test moved a copy elsewhere.
SizerRun RunSizer(const QStringList& arguments, const QString& workDir, const QString& configDir,
                  const QByteArray& input = {}, const QString& program = QStringLiteral(SIZER_EXECUTABLE));

// Copies the built command into prefix/bin and its wizard and batch modules
// into the module folder below prefix, as an installation lays them out but
// away from the build tree and from any installed data or network module, and
// returns the command's path there.
QString CopyProgramsTo(const QString& prefix);

/*
 * Turns the command line into a sizing run without a window: it parses and checks the options,
 * reads the answers file, looks for the data files, then passes a request to a CBatchShell that
 * the application object drives. A failed check returns its exit code at once, so the sizing
 * starts only after the last one has passed. What the user typed is checked before what is
 * installed, so a wrong option is reported even when data files are missing too.
 */
#include "batch/BatchCommand.h"

#include "answers/CAnswersFile.h"
#include "batch/CBatchShell.h"
#include "batch/StderrMessageBoxes.h"
#include "platform/DataFiles.h"
#include "session/CSizerApp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QCoreApplication>

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

void PrintTo(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

// "1,3" as the ascending numbers 1 and 3; nullopt when it is not such a list.
std::optional<QList<int>> SolutionNumbers(const QString& text)
{
    QList<int> numbers;
    // Empty parts are kept, so "1,,3", a trailing comma and an empty list all fail the number test
    // below.
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        // There is no upper limit here, because the number of solutions is known only once the
        // sizing has run.
        if (!ok || n < 1)
            return std::nullopt;
        // Repeats are dropped before sorting: "3,1,3" gives 3 and 1, then 1 and 3.
        if (!numbers.contains(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}

int BatchCommand::UsageError(const QString& message)
{
    PrintTo(stderr, QStringLiteral("tessaline-sizer: %1\nTry 'tessaline-sizer --help' for more information.\n")
                        .arg(message));
    return BadInput;
}

int BatchCommand::Run()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sizes the servers for moving cc:Mail to Domino and Notes.\n"
        "Without options the wizard starts; with --answers the sizing runs from an answers file, without a window.\n"
        "The wizard takes no options of its own but the toolkit's standard ones, such as -platform NAME.\n"
        "\n"
        "Exit codes: 0 sized; 1 no configuration could be suggested; 2 wrong command line or answers file\n"
        "(nothing computed), or no such solution for --solutions (no report written); 3 the configurator\n"
        "could not be reached, the solutions are unchecked; 4 the program's data files are missing or\n"
        "unreadable, or the report could not be written."));
    const QCommandLineOption answers(QStringLiteral("answers"),
                                     QStringLiteral("Size from the answers in <file> (an INI file) and print the "
                                                    "solutions, numbered, one per line."),
                                     QStringLiteral("file"));
    const QCommandLineOption report(QStringLiteral("report"),
                                    QStringLiteral("Write the report to <out.html>, as \"Generate Report\" does, "
                                                   "with the logo beside it."),
                                    QStringLiteral("out.html"));
    const QCommandLineOption solutions(QStringLiteral("solutions"),
                                       QStringLiteral("Report only the solutions numbered in <list>, such as 1,3 "
                                                      "(default: all)."),
                                       QStringLiteral("list"));
    const QCommandLineOption noCheck(QStringLiteral("no-check"),
                                     QStringLiteral("Do not check the solutions against the online configurator."));
    parser.addOption(answers);
    parser.addOption(report);
    parser.addOption(solutions);
    parser.addOption(noCheck);
    parser.addHelpOption();
    parser.addVersionOption();
    // The toolkit's options reach here beside a wrong long option: "-platform" is named whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // With process() instead of parse(), the toolkit would end the program itself on a wrong
    // option, with exit code 1, which here means NoSolution.
    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(parser.errorText());
    // Help and version come before the remaining checks, so "--help" beside a stray argument still
    // prints the help and returns Sized.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        PrintTo(stdout, parser.helpText());
        return Sized;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        PrintTo(stdout, QStringLiteral("tessaline-sizer %1\n").arg(QCoreApplication::applicationVersion()));
        return Sized;
    }
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // Unknown options, help and version are dealt with by now, so the option named is one that
    // depends on the answers file: "--report out.html" alone gives "--report needs --answers
    // FILE".
    if (!parser.isSet(answers))
        return UsageError(QStringLiteral("--%1 needs --answers FILE").arg(parser.optionNames().first()));
    CBatchShell::Request request;
    request.configuratorCheck = !parser.isSet(noCheck);
    if (parser.isSet(solutions)) {
        if (!parser.isSet(report))
            return UsageError(QStringLiteral("--solutions needs --report OUT.html"));
        const std::optional<QList<int>> numbers = SolutionNumbers(parser.value(solutions));
        if (!numbers)
            return UsageError(QStringLiteral("--solutions: '%1' is not a list of solution numbers such as 1,3")
                                  .arg(parser.value(solutions)));
        request.solutionNumbers = *numbers;
    }
    if (parser.isSet(report)) {
        // A relative path is resolved against the directory the command was started in, before any
        // sizing code runs.
        request.reportPath = QFileInfo(parser.value(report)).absoluteFilePath();
        // Only the folder has to exist, not the file. Testing it now spares the user a whole
        // sizing run that could not write its report.
        if (!QFileInfo(request.reportPath).absoluteDir().exists())
            return UsageError(QStringLiteral("--report: the directory %1 does not exist")
                                  .arg(QFileInfo(request.reportPath).absolutePath()));
    }

    QStringList errors;
    // The request's answers are usable only when Read returns true. On failure all faults are
    // printed together, one per line, and the request is dropped.
    if (!CAnswersFile::Read(parser.value(answers), request.answers, errors)) {
        PrintTo(stderr, errors.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return BadInput;
    }
    request.answersPath = parser.value(answers);

    const QString dataDir = DataFiles::DataDirectory();
    QStringList missing;
    // The loop collects every missing name before reporting, so one message lists them all.
    for (const QString& name : DataFiles::RequiredFiles()) {
        if (DataFiles::FindInDirectory(dataDir, name).isEmpty())
            missing << name;
    }
    if (!missing.isEmpty()) {
        // Both values go into a single arg call, so a "%2" inside a file name is not taken for a
        // placeholder. Two missing files a and b read "a, b are missing from" and the folder.
        PrintTo(stderr, QStringLiteral("tessaline-sizer: %1 missing from %2; please reinstall the program\n")
                            .arg(missing.join(QStringLiteral(", ")) + (missing.size() > 1 ? QStringLiteral(" are")
                                                                                          : QStringLiteral(" is")),
                                 dataDir));
        return FilesMissing;
    }

    StderrMessageBoxes messageBoxes;
    // The service and the shell are both in place before InitInstance, and stay so until
    // ExitInstance has returned.
    SetMessageBoxService(&messageBoxes);
    CBatchShell shell(request);
    theApp.SetShell(&shell);
    theApp.InitInstance();
    theApp.ExitInstance();
    // Both registered pointers refer to locals of this function, so they are cleared before those
    // go out of scope.
    theApp.SetShell(nullptr);
    SetMessageBoxService(nullptr);
    // The outcome is read from the shell; what InitInstance and ExitInstance return is not used.
    return shell.ExitCode();
}

#include "batch/BatchCommand.h"

#include "batch/CAnswersFile.h"
#include "batch/CBatchShell.h"
#include "batch/StderrMessageBoxes.h"
#include "platform/DataFiles.h"
#include "session/CSizerApp.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

const char* const OwnOptions[] = {"--answers", "--no-check", "--help", "-h", "--help-all", "--version", "-v"};

void PrintTo(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

int UsageError(const QString& message)
{
    PrintTo(stderr, QStringLiteral("tessaline-sizer: %1\nTry 'tessaline-sizer --help' for more information.\n")
                        .arg(message));
    return BatchCommand::BadInput;
}

}

bool BatchCommand::Wanted(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : OwnOptions) {
            const size_t n = std::strlen(option);
            if (std::strncmp(argv[i], option, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '='))
                return true;
        }
    }
    return false;
}

int BatchCommand::Run()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sizes the servers for moving cc:Mail to Domino and Notes.\n"
        "Without options the wizard starts; with --answers the sizing runs from an answers file, without a window.\n"
        "\n"
        "Exit codes: 0 sized; 1 no configuration could be suggested; 2 wrong command line or answers file\n"
        "(nothing computed); 3 the configurator could not be reached, the solutions are unchecked;\n"
        "4 the program's data files are missing or an output file could not be written."));
    const QCommandLineOption answers(QStringLiteral("answers"),
                                     QStringLiteral("Size from the answers in <file> (an INI file) and print the "
                                                    "solutions, numbered, one per line."),
                                     QStringLiteral("file"));
    const QCommandLineOption noCheck(QStringLiteral("no-check"),
                                     QStringLiteral("Do not check the solutions against the online configurator."));
    parser.addOption(answers);
    parser.addOption(noCheck);
    parser.addHelpOption();
    parser.addVersionOption();

    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(parser.errorText());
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
    if (!parser.isSet(answers))
        return UsageError(QStringLiteral("--no-check needs --answers FILE"));

    CAnswers given;
    QStringList errors;
    if (!CAnswersFile::Read(parser.value(answers), given, errors)) {
        PrintTo(stderr, errors.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return BadInput;
    }

    const QString dataDir = DataFiles::DataDirectory();
    for (const QString& name : DataFiles::RequiredFiles()) {
        if (DataFiles::FindInDirectory(dataDir, name).isEmpty()) {
            PrintTo(stderr, QStringLiteral("tessaline-sizer: %1 is missing from %2 (looked in: %3); please "
                                           "reinstall the program\n")
                                .arg(name, dataDir, DataFiles::SearchDirectories().join(QStringLiteral(", "))));
            return FilesMissing;
        }
    }

    StderrMessageBoxes messageBoxes;
    SetMessageBoxService(&messageBoxes);
    CBatchShell shell(given, !parser.isSet(noCheck));
    theApp.SetShell(&shell);
    theApp.InitInstance();
    theApp.ExitInstance();
    theApp.SetShell(nullptr);
    SetMessageBoxService(nullptr);
    return shell.ExitCode();
}

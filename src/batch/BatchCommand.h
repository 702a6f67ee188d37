#pragma once

#include <cstring>

// The program's command line: sizing from an answers file, without a window.
namespace BatchCommand {

enum ExitCode : int {
    Sized = 0,         // solutions found (and checked, unless --no-check)
    NoSolution = 1,    // no configuration could be suggested
    BadInput = 2,      // the command line or the answers file is wrong; nothing was computed
    Unchecked = 3,     // the configurator could not be reached: the solutions are unchecked
    FilesMissing = 4,  // the program's data files are missing, or an output file could not be written
};

// True when the arguments ask for the command line rather than the wizard.
// Plain C, so that the tessaline-sizer launcher needs no library to decide.
inline bool Wanted(int argc, char** argv)
{
    static const char* const own[] = {"--answers", "--report",   "--solutions", "--no-check", "--help",
                                      "-h",        "--help-all", "--version",   "-v"};
    for (int i = 1; i < argc; ++i) {
        for (const char* option : own) {
            const size_t n = std::strlen(option);
            if (std::strncmp(argv[i], option, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '='))
                return true;
        }
    }
    return false;
}
// Runs it; a QCoreApplication must exist. Returns the process's exit code.
int Run();

}

#pragma once

#include "batch/BatchExitCode.h"

#include <cstring>

// The program's command line: sizing from an answers file, without a window.
namespace BatchCommand {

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

#pragma once

#include "batch/BatchExitCode.h"

#include <cstring>

class QString;

// The program's command line: sizing from an answers file, without a window.
namespace BatchCommand {

// The one long option the wizard takes: the start-up benchmark's.
inline constexpr const char* WizardOption = "--benchmark-first-paint";

// True when the arguments ask for the command line rather than the wizard:
// one of its options, or any other long option, which the command line then
// refuses. The toolkit's own options (-platform NAME, ...) go to the wizard.
// Plain C, so that the tessaline-sizer launcher needs no library to decide.
inline bool Wanted(int argc, char** argv)
{
    static const char* const own[] = {"-h", "-v"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i], WizardOption) != 0)
            return true;
        for (const char* option : own) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}
// The command line's answer to a wrong one, on standard error; returns BadInput.
int UsageError(const QString& message);
// Runs it; a QCoreApplication must exist. Returns the process's exit code.
int Run();

}

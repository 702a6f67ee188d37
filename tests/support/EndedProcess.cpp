/*
 * Turns an end of the process into something a test can observe: an abort by default, an exception
 * while ExitCodeOf runs its action.
 */
#include "EndedProcess.h"

#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct ProcessEnded {
    int code;
};

}

void FailOnUnexpectedEndProcess()
{
    SetEndProcessHandler([](int code) {
        std::fprintf(stderr, "FAIL: the process was ended with code %d where no test expected it\n", code);
        std::abort();
    });
}

int ExitCodeOf(const std::function<void()>& action)
{
    SetEndProcessHandler([](int code) { throw ProcessEnded{code}; });
    // Whatever way the action leaves, an end of the process fails the run again.
    struct Restore {
        // Runs after the catch, and also when another exception passes through.
        ~Restore() { FailOnUnexpectedEndProcess(); }
    } restore;
    int exitCode = -1;
    try {
        action();
    } catch (const ProcessEnded& ended) {
        exitCode = ended.code;
    }
    return exitCode;
}

/*
 * Ends the process without static destructors or atexit handlers, after offering the exit code to
 * an installed handler.
 */
#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
std::function<void(int)> g_endProcessHandler;
}

void SetEndProcessHandler(std::function<void(int)> handler)
{
    g_endProcessHandler = std::move(handler);
}

void EndProcess(int exitCode)
{
    if (g_endProcessHandler)
        g_endProcessHandler(exitCode); // a test handler throws; it never returns here
    // _Exit need not flush the C streams, so buffered output is written out first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

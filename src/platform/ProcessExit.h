#pragma once

#include <functional>

// Ends the process at once, without the shutdown clean-up. Tests replace the
// handler so that an in-process run can observe the exit instead of dying.
[[noreturn]] void EndProcess(int exitCode);
void SetEndProcessHandler(std::function<void(int)> handler);

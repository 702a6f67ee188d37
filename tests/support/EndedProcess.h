#pragma once

#include <functional>

// A test process must not end quietly halfway: the runner would read its exit
// code 0 as a pass. The test main installs this for the whole run; a child
// process that is meant to end for real clears the handler itself.
void FailOnUnexpectedEndProcess();

// Runs action with the process end turned into a return: the exit code the
// action ended the process with, or -1 when it did not end it.
int ExitCodeOf(const std::function<void()>& action);

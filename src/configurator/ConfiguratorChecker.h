#pragma once

#include "sizing/CandidateCheck.h"

// Checks candidates against the configurator: the request built from the
// candidate, judged by the configurator's two error markers. The time-out and
// the proxy settings are read once, at the first check, for all of them.
CandidateChecker ConfiguratorChecker();

#pragma once

#include "sizing/CandidateCheck.h"

// Checks candidates against the configurator: the request built from the
// candidate, judged by the configurator's two error markers.
CandidateChecker ConfiguratorChecker();

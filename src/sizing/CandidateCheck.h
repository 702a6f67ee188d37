#pragma once

#include "sizing/CSolution.h"

#include <QString>

#include <functional>
#include <memory>

// The verdict of a check on one candidate.
enum CheckResult : int { Rejected = 0, Accepted = 1, Unreachable = 2 };

// A check of one candidate configuration by an outside judge, answered later
// from the event loop. Destroying it abandons the check: its answer never comes.
class CandidateCheck {
public:
    virtual ~CandidateCheck() = default;
    // The judge's reason after a rejection.
    virtual QString ErrorText() const = 0;
};

// Starts the check of a candidate; done(result) comes later, never from inside the call.
using CandidateChecker =
    std::function<std::unique_ptr<CandidateCheck>(const CSolution& candidate, std::function<void(int)> done)>;

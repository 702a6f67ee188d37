#pragma once

#include "sizing/CandidateCheck.h"
#include "sizing/CSolution.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

class CSizingInputs;
class ProgressService;

// What the page that runs a computation does at its turns.
struct ComputationHooks {
    std::function<void()> emptyList;            // nothing qualified: before the message
    std::function<void()> disableReportButtons; // nothing qualified: after the message
    std::function<void()> closeWizard;          // Cancel on the connection warning, before the process ends
};

constexpr int MaxSolutions = 10;
// Configurator checks of the next candidates run together, up to this many;
// their results are still taken strictly in row order.
constexpr int MaxChecksInFlight = 4;

// A user capacity or limit scaled for the RAID level, truncated toward zero
// and kept within the int range.
int ScaleByRaid(int value, int raidLevel);

// The candidate a line of the performance data yields, or nullopt when the
// selection rules skip it. Rows of fewer than seven fields cannot be used.
std::optional<CSolution> CandidateOfRow(QByteArrayView line, const CSizingInputs& inputs, int singleServerLimit);

// Fills inputs.m_solutions from "PerfData.txt" in dataDir (with a trailing
// separator) and returns 1 when at least one solution was stored. While
// configuratorCheck is 1 each candidate is checked through checker; an
// unreachable judge turns it to 0 for the rest of the run. When the user closes
// the program meanwhile (progress.CloseRequested()), or it is told to end while
// an answer is awaited, reading stops and 0 comes back without a message.
int ComputeSolutions(CSizingInputs& inputs, const QString& dataDir, int maxServerUsers, int& configuratorCheck,
                     const CandidateChecker& checker, ProgressService& progress, const ComputationHooks& hooks = {},
                     int maxChecksInFlight = MaxChecksInFlight);

#include "sizing/SolutionComputation.h"

#include "platform/DataFiles.h"
#include "platform/MessageBoxService.h"
#include "platform/ProcessExit.h"
#include "platform/ProgressService.h"
#include "platform/StringToInt.h"
#include "sizing/CSizingInputs.h"
#include "sizing/PerfDataFile.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>

namespace {

const QString ConnectionWarning = QStringLiteral(
    "Orvane Configurator may not work because internet connection is not available.\n Click OK to continue the "
    "program.The solution list may contain invalid configurations. \n Click Cancel to exit the program");
const QString NoConfigurationMessage =
    QStringLiteral("Tessaline Migration Sizer for cc:Mail is not able to suggest a configuration!\n\n");

double RaidCapacityFactor(int raidLevel)
{
    switch (raidLevel) {
    case 1:
        return 1.125;
    case 5:
        return 0.83;
    default:
        return 1.0;
    }
}

double RaidStorageFactor(int raidLevel)
{
    switch (raidLevel) {
    case 1:
        return 2.0;
    case 5:
        return 1.5;
    default:
        return 1.0;
    }
}

// One candidate on its way: its configurator check may still be outstanding.
struct PendingCandidate {
    CSolution candidate;
    std::unique_ptr<CandidateCheck> check; // null when not checked
    int result = -1;                           // -1 while the answer is outstanding
};

// Takes the progress window down however the computation ends.
class ProgressShown {
public:
    explicit ProgressShown(ProgressService& progress)
        : m_progress(progress)
    {
        m_progress.Start();
    }
    ~ProgressShown() { Finish(); }
    void Finish()
    {
        if (m_shown)
            m_progress.Finish();
        m_shown = false;
    }

private:
    ProgressService& m_progress;
    bool m_shown = true;
};

}

int ScaleByRaid(int value, int raidLevel)
{
    const double scaled = std::trunc(double(value) * RaidCapacityFactor(raidLevel));
    return int(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
}

std::optional<CSolution> CandidateOfRow(const QStringList& fields, const CSizingInputs& inputs,
                                        int singleServerLimit)
{
    if (fields.size() < PerfDataFile::FieldCount)
        return std::nullopt;
    if (StringToInt(fields.at(4)) < inputs.m_nAvailability)
        return std::nullopt;

    CSolution s;
    s.m_strModel = fields.at(1);
    s.m_strProcessor = fields.at(2);
    s.m_nNumCPUs = StringToInt(fields.at(3));
    s.m_nMemoryMB = inputs.m_nMemoryMB;
    s.m_dStorageGB = inputs.m_dTotalStorage;
    s.m_nAvailability = inputs.m_nAvailability;
    s.m_nNumServers = 1;
    s.m_strFormFactor = inputs.GetFormFactor();
    s.m_strDriveSize = inputs.GetDriveSize();
    s.m_strTapeTechnology = inputs.GetTapeTechnology();
    s.m_nNumTape = inputs.m_nNumTape;
    s.m_strDiskController = inputs.GetDiskController();
    s.m_nDiskPlacement = inputs.m_nDiskPlacement;
    s.m_nRaidLevel = inputs.m_nRaidLevel;

    // Field 6 is "tower|rack"; without a bar the whole field is the rack part.
    const QString& systems = fields.at(6);
    const qsizetype bar = systems.indexOf(QLatin1Char('|'));
    const QString tower = bar < 0 ? QString() : systems.left(bar);
    const QString rack = bar < 0 ? systems : systems.mid(bar + 1);
    s.m_strSystem = s.m_strFormFactor == QLatin1String("Tower") ? tower : rack;
    if (s.m_strSystem.contains(QLatin1String("NULL")))
        return std::nullopt;

    const int capacity = ScaleByRaid(StringToInt(fields.at(0)), inputs.m_nRaidLevel);
    s.m_dStorageGB *= RaidStorageFactor(inputs.m_nRaidLevel);

    const int users = inputs.m_nDominoUsers;
    if (users <= singleServerLimit) {
        if (users > capacity)
            return std::nullopt;
        return s;
    }
    if (StringToInt(fields.at(5)) > s.m_nNumCPUs || capacity <= 0)
        return std::nullopt;
    // users > singleServerLimit >= 0 here, so there is at least one server.
    s.m_nNumServers = int(std::ceil(double(users) / double(capacity)));
    s.m_nMemoryMB = inputs.m_nMemoryMB / s.m_nNumServers;
    s.m_dStorageGB = inputs.m_dTotalStorage / s.m_nNumServers; // no RAID factor across several servers
    return s;
}

int ComputeSolutions(CSizingInputs& inputs, const QString& dataDir, int maxServerUsers, int& configuratorCheck,
                     const CandidateChecker& checker, ProgressService& progress, const ComputationHooks& hooks, int maxChecksInFlight)
{
    inputs.m_solutions.RemoveAll();
    const int singleServerLimit = ScaleByRaid(maxServerUsers, inputs.m_nRaidLevel);

    PerfDataFile file;
    const QString path = DataFiles::FindInDirectory(dataDir, QStringLiteral("perfdata.txt"));
    if (path.isEmpty() || !file.Open(path)) {
        MessageBox(QStringLiteral("Unable to open data file"));
        return 0;
    }

    ProgressShown shown(progress);
    // Candidates in row order; the front one is taken as soon as its outcome is known.
    std::deque<std::unique_ptr<PendingCandidate>> pending;
    QString lastErrorText;
    int lineCount = 0;
    bool atEnd = false;

    const auto isReady = [&](const PendingCandidate& p) { return !p.check || p.result >= 0 || !configuratorCheck; };

    while (inputs.m_solutions.m_nCount < MaxSolutions) {
        if (!pending.empty() && isReady(*pending.front())) {
            std::unique_ptr<PendingCandidate> p = std::move(pending.front());
            pending.pop_front();
            if (!p->check || !configuratorCheck || p->result == Accepted) {
                inputs.m_solutions.Add(p->candidate);
            } else if (p->result == Rejected) {
                lastErrorText = p->check->ErrorText();
            } else {
                // Checking one after another would not have sent the later requests yet.
                for (const std::unique_ptr<PendingCandidate>& later : pending)
                    later->check.reset();
                configuratorCheck = 0;
                if (MessageBox(ConnectionWarning, MessageButtons::OkCancel) == MessageResult::Cancel) {
                    if (hooks.closeWizard)
                        hooks.closeWizard();
                    EndProcess(0);
                }
                inputs.m_solutions.Add(p->candidate);
            }
            continue;
        }

        // No more rows ahead than could still become solutions, and no more
        // checks in flight than allowed.
        const int window = std::min(maxChecksInFlight, MaxSolutions - inputs.m_solutions.m_nCount);
        if (!atEnd && (!configuratorCheck || int(pending.size()) < window)) {
            QString line;
            if (!file.ReadLine(line)) {
                atEnd = true;
                continue;
            }
            progress.SetProgress(lineCount++);
            std::optional<CSolution> candidate =
                CandidateOfRow(PerfDataFile::SplitRow(line), inputs, singleServerLimit);
            if (!candidate)
                continue;
            auto p = std::make_unique<PendingCandidate>();
            p->candidate = *candidate;
            if (configuratorCheck && checker) {
                PendingCandidate* target = p.get();
                p->check = checker(p->candidate, [target](int result) { target->result = result; });
            }
            pending.push_back(std::move(p));
            continue;
        }

        if (pending.empty())
            break;
        // The window stays painted, but the wizard takes no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    pending.clear();

    progress.SetProgress(100);
    shown.Finish();
    file.Close();

    if (inputs.m_solutions.m_nCount > 0)
        return 1;
    if (hooks.emptyList)
        hooks.emptyList();
    MessageBox(NoConfigurationMessage + lastErrorText);
    if (hooks.disableReportButtons)
        hooks.disableReportButtons();
    return 0;
}

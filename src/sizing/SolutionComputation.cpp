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
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>

namespace {

const QString ConnectionWarning = QStringLiteral(
    "Orvane Configurator may not work because internet connection is not available.\n Click OK to continue the "
    "program.The solution list may contain invalid configurations. \n Click Cancel to exit the program");
constexpr int FullBar = 100;
constexpr int ReportEvery = 256;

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

}

int ScaleByRaid(int value, int raidLevel)
{
    const double factor = RaidCapacityFactor(raidLevel);
    if (factor == 1.0)
        return value; // the common case, without the trip through double
    const double scaled = std::trunc(double(value) * factor);
    return int(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
}

namespace {

bool IsTower(const CSizingInputs& inputs)
{
    return inputs.m_strFormFactor == QLatin1String("Tower");
}

// The selection rules of one computation, with what they take from the answers
// worked out once: they run over every row of the file.
class RowSelection {
public:
    RowSelection(const CSizingInputs& inputs, int singleServerLimit)
        : m_inputs(inputs)
        , m_users(inputs.m_nDominoUsers)
        , m_availability(inputs.m_nAvailability)
        , m_scaled(RaidCapacityFactor(inputs.m_nRaidLevel) != 1.0)
        , m_oneServer(inputs.m_nDominoUsers <= singleServerLimit)
        , m_leastCapacity(m_oneServer ? m_users : INT_MIN)
        , m_tower(IsTower(inputs))
    {
    }

    // Whether the numbers of the row pass: the users test first, straight
    // from the bytes, as most rows fail it. Field 0 opens the line, so the
    // conversion of the line is its value and the row need not even be split
    // for it. Rows of fewer than seven fields cannot be used, but the numbers
    // need fewer of the commas.
    bool NumbersPass(QByteArrayView line) const
    {
        const int capacity = Capacity(line);
        if (capacity < m_leastCapacity)
            return false;
        const PerfDataFile::Row row(line);
        if (!row.Has(5) || row.Integer(4) < m_availability)
            return false;
        return m_oneServer || (row.Integer(5) <= row.Integer(3) && capacity > 0);
    }

    std::optional<CSolution> CandidateOf(QByteArrayView line) const
    {
        if (!NumbersPass(line))
            return std::nullopt;
        return CandidateOfSplitRow(PerfDataFile::Row(line), Capacity(line));
    }

private:
    // No call per row for the levels that leave capacities as they are.
    int Capacity(QByteArrayView line) const
    {
        const int firstField = StringToInt(line);
        return m_scaled ? ScaleByRaid(firstField, m_inputs.m_nRaidLevel) : firstField;
    }
    [[gnu::noinline]] std::optional<CSolution> CandidateOfSplitRow(const PerfDataFile::Row& row, int capacity) const;
    CSolution Candidate(const PerfDataFile::Row& row, QByteArrayView system, int numCPUs, int capacity) const;

    const CSizingInputs& m_inputs;
    const int m_users;
    const int m_availability;
    const bool m_scaled;
    const bool m_oneServer;
    const int m_leastCapacity; // of a row for one server: several servers share the users
    const bool m_tower;
};

std::optional<CSolution> RowSelection::CandidateOfSplitRow(const PerfDataFile::Row& row, int capacity) const
{
    if (row.Count() < PerfDataFile::FieldCount)
        return std::nullopt;

    // Field 6 is "tower|rack"; without a bar the whole field is the rack part.
    const QByteArrayView systems = row.Field(6);
    const qsizetype bar = systems.indexOf('|');
    const QByteArrayView system = m_tower ? (bar < 0 ? QByteArrayView() : systems.first(bar))
                                          : (bar < 0 ? systems : systems.sliced(bar + 1));
    if (system.indexOf("NULL") >= 0)
        return std::nullopt;
    return Candidate(row, system, row.Integer(3), capacity);
}

CSolution RowSelection::Candidate(const PerfDataFile::Row& row, QByteArrayView system, int numCPUs, int capacity) const
{
    CSolution s;
    s.m_strModel = PerfDataFile::Text(row.Field(1));
    s.m_strProcessor = PerfDataFile::Text(row.Field(2));
    s.m_nNumCPUs = numCPUs;
    s.m_nMemoryMB = m_inputs.m_nMemoryMB;
    s.m_dStorageGB = m_inputs.m_dTotalStorage * RaidStorageFactor(m_inputs.m_nRaidLevel);
    s.m_nAvailability = m_inputs.m_nAvailability;
    s.m_nNumServers = 1;
    s.m_strFormFactor = m_inputs.GetFormFactor();
    s.m_strDriveSize = m_inputs.GetDriveSize();
    s.m_strTapeTechnology = m_inputs.GetTapeTechnology();
    s.m_nNumTape = m_inputs.m_nNumTape;
    s.m_strDiskController = m_inputs.GetDiskController();
    s.m_strSystem = PerfDataFile::Text(system);
    s.m_nDiskPlacement = m_inputs.m_nDiskPlacement;
    s.m_nRaidLevel = m_inputs.m_nRaidLevel;
    if (m_oneServer)
        return s;
    // users > singleServerLimit >= 0 here, so there is at least one server.
    s.m_nNumServers = int(std::ceil(double(m_users) / double(capacity)));
    s.m_nMemoryMB = m_inputs.m_nMemoryMB / s.m_nNumServers;
    s.m_dStorageGB = m_inputs.m_dTotalStorage / s.m_nNumServers; // no RAID factor across several servers
    return s;
}

// One candidate on its way: its configurator check may still be outstanding.
struct PendingCandidate {
    CSolution candidate;
    std::unique_ptr<CandidateCheck> check; // null when not checked
    int result = -1;                       // -1 while the answer is outstanding
};

// True once the program has been told to end (a termination signal ends every
// event loop): a loop started then returns at once, with a code that is not 0.
bool ProgramEnding()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    return loop.exec(QEventLoop::ExcludeUserInputEvents) != 0;
}

// What one computation needs and what it has found so far.
class SolutionRun {
public:
    SolutionRun(CSizingInputs& inputs, PerfDataFile& file, int singleServerLimit, int& configuratorCheck,
                const CandidateChecker& checker, ProgressService& progress, const ComputationHooks& hooks,
                int maxChecksInFlight)
        : m_inputs(inputs)
        , m_file(file)
        , m_selection(inputs, singleServerLimit)
        , m_configuratorCheck(configuratorCheck)
        , m_checker(checker)
        , m_progress(progress)
        , m_hooks(hooks)
        , m_maxChecksInFlight(maxChecksInFlight)
    {
    }

    bool Wanted() const { return m_inputs.m_solutions.m_nCount < MaxSolutions && !Stopped(); }
    bool Stopped() const { return m_ending || m_progress.CloseRequested(); }
    const QString& LastErrorText() const { return m_lastErrorText; }

    // Appends or drops the front candidate once its outcome is known.
    bool TakeFrontResult()
    {
        if (m_pending.empty() || !IsReady(*m_pending.front()))
            return false;
        std::unique_ptr<PendingCandidate> p = std::move(m_pending.front());
        m_pending.pop_front();
        if (!p->check || !m_configuratorCheck || p->result == Accepted) {
            m_inputs.m_solutions.Add(p->candidate);
        } else if (p->result == Rejected) {
            m_lastErrorText = p->check->ErrorText();
        } else {
            // Checking one after another would not have sent the later requests yet.
            for (const std::unique_ptr<PendingCandidate>& later : m_pending)
                later->check.reset();
            m_configuratorCheck = 0;
            if (MessageBox(ConnectionWarning, MessageButtons::OkCancel) == MessageResult::Cancel) {
                if (m_hooks.closeWizard)
                    m_hooks.closeWizard();
                EndProcess(0);
            }
            m_inputs.m_solutions.Add(p->candidate);
        }
        return true;
    }

    // Reads rows up to the next candidate while one could still become a
    // solution and a check may start; false at the end of the file.
    bool ReadAhead()
    {
        const int window = std::min(m_maxChecksInFlight, MaxSolutions - m_inputs.m_solutions.m_nCount);
        if (m_atEnd || (m_configuratorCheck && int(m_pending.size()) >= window))
            return false;
        QByteArrayView line;
        while (ReadToLikelyRow(line)) {
            std::optional<CSolution> candidate = m_selection.CandidateOf(line);
            if (candidate) {
                Queue(std::move(*candidate));
                return true;
            }
            if (m_closing)
                return true;
        }
        return false;
    }

    // Waits for the next configurator answer; false when none is outstanding.
    bool WaitForAnswer()
    {
        if (m_pending.empty())
            return false;
        // The progress window stays painted and takes its Escape and close box;
        // being modal, it keeps all other input from the wizard.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_ending = ProgramEnding();
        return true;
    }

    void AbandonChecks() { m_pending.clear(); }

private:
    // Reads up to the next row whose numbers pass the selection rules, or to
    // the line on which the user's close is seen; false at the end of the
    // file. Most rows are passed over here, in a loop of its own: small, its
    // counts stay in registers.
    [[gnu::noinline]] bool ReadToLikelyRow(QByteArrayView& row)
    {
        int lineCount = m_lineCount;
        int nextReport = m_nextReport;
        bool found = false;
        while (m_file.ReadLine(row)) {
            if (lineCount >= nextReport)
                nextReport = Report(lineCount);
            ++lineCount;
            if (m_selection.NumbersPass(row) || m_closing) {
                found = true;
                break;
            }
        }
        m_lineCount = lineCount;
        m_nextReport = nextReport;
        m_atEnd = !found;
        return found;
    }

    // The bar is full from line 100 on, so later lines are reported only now
    // and then: often enough for the window to answer (repaint, its close
    // box), without a call per line. The window takes the user's close only
    // while it answers, in a report. Returns the line to report next.
    [[gnu::noinline]] int Report(int lineCount)
    {
        m_progress.SetProgress(lineCount);
        m_closing = Stopped();
        return lineCount < FullBar ? lineCount + 1 : (lineCount / ReportEvery + 1) * ReportEvery;
    }

    void Queue(CSolution candidate)
    {
        auto p = std::make_unique<PendingCandidate>();
        p->candidate = std::move(candidate);
        if (m_configuratorCheck && m_checker) {
            PendingCandidate* target = p.get();
            p->check = m_checker(p->candidate, [target](int result) { target->result = result; });
        }
        m_pending.push_back(std::move(p));
    }

    bool IsReady(const PendingCandidate& p) const { return !p.check || p.result >= 0 || !m_configuratorCheck; }

    CSizingInputs& m_inputs;
    PerfDataFile& m_file;
    const RowSelection m_selection;
    int& m_configuratorCheck;
    const CandidateChecker& m_checker;
    ProgressService& m_progress;
    const ComputationHooks& m_hooks;
    const int m_maxChecksInFlight;
    // Candidates in row order; the front one is taken as soon as its outcome is known.
    std::deque<std::unique_ptr<PendingCandidate>> m_pending;
    QString m_lastErrorText;
    int m_lineCount = 0;
    int m_nextReport = 0;   // one comparison per line instead of a division
    bool m_closing = false; // the user's close, as seen in the last report
    bool m_ending = false;  // the program was told to end while an answer was awaited
    bool m_atEnd = false;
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

std::optional<CSolution> CandidateOfRow(QByteArrayView line, const CSizingInputs& inputs, int singleServerLimit)
{
    return RowSelection(inputs, singleServerLimit).CandidateOf(line);
}

int ComputeSolutions(CSizingInputs& inputs, const QString& dataDir, int maxServerUsers, int& configuratorCheck,
                     const CandidateChecker& checker, ProgressService& progress, const ComputationHooks& hooks, int maxChecksInFlight)
{
    inputs.m_solutions.RemoveAll();
    const int singleServerLimit = ScaleByRaid(maxServerUsers, inputs.m_nRaidLevel);

    PerfDataFile file;
    const QString path = DataFiles::FindInDirectory(dataDir, QStringLiteral("PerfData.txt"));
    if (path.isEmpty() || !file.Open(path)) {
        MessageBox(QStringLiteral("Unable to open data file"));
        return 0;
    }

    ProgressShown shown(progress);
    SolutionRun run(inputs, file, singleServerLimit, configuratorCheck, checker, progress, hooks, maxChecksInFlight);
    while (run.Wanted()) {
        if (run.TakeFrontResult())
            continue;
        if (run.ReadAhead())
            continue;
        if (!run.WaitForAnswer())
            break;
    }
    run.AbandonChecks();

    progress.SetProgress(FullBar);
    shown.Finish();
    file.Close();

    if (run.Stopped()) {
        // The program is closing: nothing more to show.
        inputs.m_solutions.RemoveAll();
        return 0;
    }
    if (inputs.m_solutions.m_nCount > 0)
        return 1;
    if (hooks.emptyList)
        hooks.emptyList();
    MessageBox(NoConfigurationMessage + run.LastErrorText());
    if (hooks.disableReportButtons)
        hooks.disableReportButtons();
    return 0;
}

#include "batch/CBatchShell.h"

#include "batch/BatchCommand.h"
#include "configurator/ConfiguratorChecker.h"
#include "platform/DataFiles.h"
#include "platform/ProgressService.h"
#include "postoffice/PostOfficeGlobals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "sizing/SolutionComputation.h"
#include "sizing/SolutionLine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>

namespace {

class NoProgress : public ProgressService {
public:
    void Start() override {}
    void SetProgress(int) override {}
    void Finish() override {}
};

}

CBatchShell::CBatchShell(const CAnswers& answers, bool configuratorCheck)
    : m_answers(answers)
    , m_bConfiguratorCheck(configuratorCheck)
{
}

void CBatchShell::RunWizard()
{
    g_bAutoDetect = m_answers.m_bAutoDetect;
    m_answers.ApplyTo(*g_pSizingInputs, *g_pTotals);
    if (!m_bConfiguratorCheck)
        g_bConfiguratorCheck = 0;

    NoProgress progress;
    const int found = ComputeSolutions(*g_pSizingInputs, DataFiles::DataDirectory(), g_nMaxServerUsers,
                                       g_bConfiguratorCheck, ConfiguratorChecker(), progress);
    g_pSizingInputs->m_bChanged = 0;
    // Checks still in flight when the computation ended (beyond the tenth
    // solution, or after an unreachable configurator) are abandoned: the
    // network thread takes their requests down and the replies are deleted
    // later. In the wizard its event loop sees to that while the list is read;
    // this run gives it a moment, or the process would end with them half gone.
    if (m_bConfiguratorCheck) {
        QDeadlineTimer settle(250);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!found) {
        m_nExitCode = BatchCommand::NoSolution;
        return;
    }
    CSolutionArray& solutions = g_pSizingInputs->m_solutions;
    const int count = solutions.m_nCount;
    for (int i = 0; i < count; ++i)
        std::printf("%d. %s\n", i + 1, SolutionLine(solutions.ElementAt(i)).toUtf8().constData());
    std::fflush(stdout);
    m_nExitCode = m_bConfiguratorCheck && !g_bConfiguratorCheck ? BatchCommand::Unchecked : BatchCommand::Sized;
}

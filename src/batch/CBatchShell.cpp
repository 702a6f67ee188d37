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

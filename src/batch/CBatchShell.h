#pragma once

#include "batch/CAnswers.h"
#include "session/AppShell.h"

// Takes the wizard's place in the program's start-up: stores the answers as
// the pages would, computes the solutions with the wizard's own code and
// prints them one per line, numbered, as the solution list shows them.
class CBatchShell : public AppShell {
public:
    CBatchShell(const CAnswers& answers, bool configuratorCheck);

    void SetDialogColours() override {}
    void RunWizard() override;
    int CurrentPageIndex() const override { return -1; }

    int ExitCode() const { return m_nExitCode; }

private:
    CAnswers m_answers;
    bool m_bConfiguratorCheck;
    int m_nExitCode = 0;
};

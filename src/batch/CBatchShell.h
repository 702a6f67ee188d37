#pragma once

#include "answers/CAnswers.h"
#include "session/AppShell.h"

#include <QList>
#include <QString>

// Takes the wizard's place in the program's start-up: stores the answers as
// the pages would, computes the solutions with the wizard's own code, prints
// them one per line, numbered, as the solution list shows them, and writes
// the report as "Generate Report" does.
class CBatchShell : public AppShell {
public:
    struct Request {
        CAnswers answers;
        QString answersPath; // named in messages
        bool configuratorCheck = true;
        QString reportPath;          // empty: no report
        QList<int> solutionNumbers;  // counted from 1, ascending; empty: every solution
    };

    explicit CBatchShell(const Request& request);

    void SetDialogColours() override {}
    void RunSession() override;
    int CurrentPageIndex() const override { return -1; }

    int ExitCode() const { return m_nExitCode; }

private:
    // Reads the post offices the answers name, as the login dialog does, into the totals.
    bool ReadPostOffices();
    // The Domino users left to their preset must be a count the Domino install page takes.
    bool DominoUsersInRange();
    void WriteReport();

    Request m_request;
    int m_nExitCode = 0;
};

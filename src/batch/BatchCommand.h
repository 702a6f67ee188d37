#pragma once

// The program's command line: sizing from an answers file, without a window.
namespace BatchCommand {

enum ExitCode : int {
    Sized = 0,         // solutions found (and checked, unless --no-check)
    NoSolution = 1,    // no configuration could be suggested
    BadInput = 2,      // the command line or the answers file is wrong; nothing was computed
    Unchecked = 3,     // the configurator could not be reached: the solutions are unchecked
    FilesMissing = 4,  // the program's data files are missing, or an output file could not be written
};

// True when the arguments ask for the command line rather than the wizard.
bool Wanted(int argc, char** argv);
// Runs it; a QCoreApplication must exist. Returns the process's exit code.
int Run();

}

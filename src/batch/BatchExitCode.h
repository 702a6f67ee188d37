#pragma once

namespace BatchCommand {

// The exit codes of a run from an answers file.
enum ExitCode : int {
    Sized = 0,        // solutions found (and checked, unless --no-check)
    NoSolution = 1,   // no configuration could be suggested
    BadInput = 2,     // the command line or the answers file is wrong; nothing was computed
    Unchecked = 3,    // the configurator could not be reached: the solutions are unchecked
    FilesMissing = 4, // the program's data files are missing or unreadable, or an output file could not be written
};

}

// The tessaline-sizer command: a launcher that links no library. Sizing from
// an answers file needs no display and none of the GUI libraries, whose
// loading alone would make it several times slower to start, while the wizard
// needs all of them; so each is a program of its own, and this one only
// decides which to start, with the command line unchanged.
#include "batch/BatchCommand.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* program = BatchCommand::Wanted(argc, argv) ? "tessaline-sizer-batch" : "tessaline-sizer-wizard";
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    dir = dir.substr(0, dir.rfind('/') + 1);
    // Beside this program in a build tree; in libexec/ beside bin/ once installed.
    int error = ENOENT;
    for (const std::string& path : {dir + program, dir + "../libexec/" + program}) {
        execv(path.c_str(), argv);
        if (errno != ENOENT)
            error = errno;
    }
    std::fprintf(stderr, "tessaline-sizer: cannot start %s (beside %s or in %s../libexec): %s\n", program,
                 dir.c_str(), dir.c_str(), std::strerror(error));
    return BatchCommand::FilesMissing;
}

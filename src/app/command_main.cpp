// The tessaline-sizer command: a launcher that links nothing but the C
// library. Sizing from an answers file needs no display and none of the GUI
// libraries, whose loading alone would make it several times slower to start,
// while the wizard needs all of them; so each is a program of its own, and
// this one only decides which to start, with the command line unchanged.
#include "batch/BatchCommand.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* program = BatchCommand::Wanted(argc, argv) ? "tessaline-sizer-batch" : "tessaline-sizer-wizard";
    char dir[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", dir, sizeof dir - 1);
    if (n > 0)
        dir[n] = '\0';
    else
        std::snprintf(dir, sizeof dir, "%s", argv[0]);
    char* slash = std::strrchr(dir, '/');
    if (slash)
        slash[1] = '\0';
    else
        dir[0] = '\0';
    // Beside this program in a build tree; in libexec/ beside bin/ once installed.
    int error = ENOENT;
    const char* const places[] = {"", "../libexec/"};
    for (const char* place : places) {
        char path[PATH_MAX + 64];
        if (std::snprintf(path, sizeof path, "%s%s%s", dir, place, program) >= int(sizeof path))
            continue;
        execv(path, argv);
        if (errno != ENOENT)
            error = errno;
    }
    std::fprintf(stderr, "tessaline-sizer: cannot start %s (beside %s or in %s../libexec): %s\n", program, dir, dir,
                 std::strerror(error));
    return BatchCommand::FilesMissing;
}

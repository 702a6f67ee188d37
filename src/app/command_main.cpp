// The tessaline-sizer command. Sizing from an answers file needs no display and
// none of the GUI libraries, whose loading alone would make it several times
// slower to start, so this program links the core only and hands every other
// command line over to the wizard program unchanged.
#include "batch/BatchCommand.h"

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Beside this program in a build tree; in libexec/ beside bin/ once installed.
[[noreturn]] void StartWizard(char* argv[])
{
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    dir = dir.substr(0, dir.rfind('/') + 1);
    int error = ENOENT;
    for (const std::string& path : {dir + "tessaline-sizer-wizard", dir + "../libexec/tessaline-sizer-wizard"}) {
        execv(path.c_str(), argv);
        if (errno != ENOENT)
            error = errno;
    }
    std::fprintf(stderr, "tessaline-sizer: cannot start the wizard (tessaline-sizer-wizard beside %s or in "
                 "%s../libexec): %s\n", dir.c_str(), dir.c_str(), std::strerror(error));
    std::exit(BatchCommand::FilesMissing);
}

}

int main(int argc, char* argv[])
{
    if (!BatchCommand::Wanted(argc, argv))
        StartWizard(argv);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaline-sizer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    return BatchCommand::Run();
}

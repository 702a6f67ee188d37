// The tessaline-sizer command: a launcher that links nothing but the C
// library. Sizing from an answers file needs no display and none of the GUI
// libraries, whose loading alone would make it several times slower to start,
// while the wizard needs all of them; so each is a module of its own, and this
// program only decides which to load into itself, and runs it with the command
// line unchanged.
#include "BuildSettings.h"
#include "batch/BatchCommand.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* module = BatchCommand::Wanted(argc, argv) ? "tessaline-sizer-batch.so" : "tessaline-sizer-wizard.so";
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
    // bin/ and the build tree's src/ both sit beside the module folder's lib/.
    char path[PATH_MAX + 128];
    if (std::snprintf(path, sizeof path, "%s../%s/%s", dir, BuildSettings::ModuleDir, module) >= int(sizeof path)) {
        std::fprintf(stderr, "tessaline-sizer: the program's path is too long\n");
        return BatchCommand::FilesMissing;
    }
    void* handle = dlopen(path, RTLD_LAZY);
    using Entry = int (*)(int, char**);
    const auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, "ProgramMain")) : nullptr;
    if (!entry) {
        // The loader's text names the module.
        std::fprintf(stderr, "tessaline-sizer: cannot load the program: %s\n", dlerror());
        return BatchCommand::FilesMissing;
    }
    return entry(argc, argv);
}

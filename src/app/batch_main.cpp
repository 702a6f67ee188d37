// The command line of tessaline-sizer: sizing from an answers file, without a
// window. It links the core only, so no GUI library is loaded.
#include "batch/BatchCommand.h"

#include <QCoreApplication>

extern "C" [[gnu::visibility("default")]] int ProgramMain(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaline-sizer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    return BatchCommand::Run();
}

#include "session/CSizerApp.h"
#include "app/WizardShell.h"
#include "platform/AnsweringMessageBoxes.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtMessageBoxService.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // No display name: the platform would append it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("tessaline-sizer"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app_icon.png")));

    // Unattended runs (scripts, end-to-end tests) answer message boxes from a list.
    QtMessageBoxService qtMessageBoxes;
    std::unique_ptr<AnsweringMessageBoxes> answering;
    if (qEnvironmentVariableIsSet("TESSALINE_SIZER_ANSWERS")) {
        answering = std::make_unique<AnsweringMessageBoxes>(
            qEnvironmentVariable("TESSALINE_SIZER_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts));
        SetMessageBoxService(answering.get());
    } else {
        SetMessageBoxService(&qtMessageBoxes);
    }

    HelpWindow help;
    SetHelpService(&help);
    WizardShell shell;
    theApp.SetShell(&shell);

    theApp.InitInstance();
    return theApp.ExitInstance();
}

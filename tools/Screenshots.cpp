// Renders every wizard page and dialog to PNG files so that the look can be
// reviewed without a desktop: screenshots <output directory> [point size].

#include "postoffice/CPostOfficeTotals.h"
#include "session/CSizerApp.h"
#include "wizard/ui/CWizardDlg.h"
#include "wizard/ui/CWizardPage.h"
#include "app/WizardShell.h"
#include "interview/ui/CInterviewMethodPage.h"
#include "interview/ui/COfflineInterviewPage.h"
#include "platform/AnsweringMessageBoxes.h"
#include "settings/ui/CVendorInfoDlg.h"
#include "wizard/WizardPages.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A shell whose session is a fixed walk through the wizard. InitInstance() in main() reaches
// RunSession() through it, and the session ends after the last picture without waiting for a user.
class ScreenshotShell : public WizardShell {
public:
    explicit ScreenshotShell(QString outputDir)
        : m_outputDir(std::move(outputDir))
    {
    }

    void RunSession() override
    {
        CreateWizard();
        CWizardDlg* frame = Frame();
        frame->show();
        Save(frame, QStringLiteral("0-welcome"));
        Next();
        Save(frame, QStringLiteral("1-interview-method"));
        Next();
        Save(frame, QStringLiteral("2-auto-detect"));
        // The walk returns from the auto-detect page to the method page, since the pages that
        // follow are reached by the offline choice.
        frame->OnBack();
        frame->Page(WizardPage::Method)->ControlAs<QRadioButton>(CInterviewMethodPage::OfflineId)->click();
        Next();
        auto* offline = frame->Page(WizardPage::Offline);
        offline->ControlAs<QLineEdit>(COfflineInterviewPage::PostOfficesId)->setText(QStringLiteral("3"));
        offline->ControlAs<QLineEdit>(COfflineInterviewPage::StorageId)->setText(QStringLiteral("2048"));
        offline->ControlAs<QLineEdit>(COfflineInterviewPage::UsersId)->setText(QStringLiteral("150"));
        Save(frame, QStringLiteral("3-offline-interview"));
        // The names must follow the order of the pages: each is only a label for whatever page the
        // next click brings up.
        const QStringList names{QStringLiteral("4-domino-install"), QStringLiteral("5-availability"),
                                QStringLiteral("6-server-preference"), QStringLiteral("7-disk-storage"),
                                QStringLiteral("8-solution-list")};
        for (const QString& name : names) {
            Next();
            Save(frame, name);
        }

        {
            // The block ends the dialog's life before DestroyWizard() removes the frame it was
            // given.
            CVendorInfoDlg vendor(frame);
            vendor.show();
            Save(&vendor, QStringLiteral("vendor-info"));
        }
        DestroyWizard();
    }

private:
    void Next()
    {
        Frame()->NextButton()->click();
        // Handles the events that the click posted, so the new page is in place before the next
        // step.
        QApplication::processEvents();
    }

    void Save(QWidget* widget, const QString& name)
    {
        QApplication::processEvents();
        const QString path = QDir(m_outputDir).filePath(name + QStringLiteral(".png"));
        // A picture that cannot be written is reported on stderr and the walk goes on.
        if (!widget->grab().save(path))
            std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

    QString m_outputDir;
};

}

int main(int argc, char* argv[])
{
    // The platform plugin is chosen when QApplication is constructed, so the default has to be set
    // before; a value from the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <output directory> [point size]\n", qPrintable(args.at(0)));
        return 2;
    }
    // The path is made absolute before the working directory changes below; otherwise a relative
    // "shots" would end up under the data directory.
    const QString outputDir = QDir(args.at(1)).absolutePath();
    QDir().mkpath(outputDir);
    // The font is set before any widget exists, so every page is laid out with it; without a
    // second argument it is 9 points.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), args.size() > 2 ? args.at(2).toInt() : 9));

    // A fresh profile and the shipped data, so the run leaves nothing behind.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("TEMP", QFile::encodeName(home.path()));
    QDir::setCurrent(QStringLiteral(SIZER_SOURCE_DIR "/data"));
    AnsweringMessageBoxes messages({});
    SetMessageBoxService(&messages);

    ScreenshotShell shell(outputDir);
    theApp.SetShell(&shell);
    theApp.InitInstance();
    theApp.ExitInstance();
    // The service is a local object, so it is unregistered before it goes out of scope.
    SetMessageBoxService(nullptr);
    return 0;
}

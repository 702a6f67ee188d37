// Writes the report of a sample session, with its logo, into a directory so
// that its look can be reviewed in a browser: report-preview <output directory>.

#include "BuildSettings.h"
#include "platform/DataFiles.h"
#include "platform/FileOperations.h"
#include "platform/ProgressService.h"
#include "postoffice/CPostOfficeTotals.h"
#include "report/ReportGenerator.h"
#include "settings/CVendorInfo.h"
#include "settings/SizerProfile.h"
#include "sizing/CSizingInputs.h"
#include "sizing/PerfDataFile.h"
#include "sizing/SolutionComputation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// ComputeSolutions takes a ProgressService by reference, so a console run must still pass an
// object; these overrides ignore whatever it reports.
class NoProgress : public ProgressService {
public:
    void Start() override {}
    void SetProgress(int) override {}
    void Finish() override {}
};

}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program name counts as the first argument, so two entries mean exactly one directory was
    // given. Exit code 2 marks wrong usage, 1 a failure further down.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", qPrintable(args.at(0)));
        return 2;
    }
    const QString outputDir = QDir(args.at(1)).absolutePath();
    QDir().mkpath(outputDir);

    // A profile of its own, holding the configurator address of the build.
    QTemporaryDir home;
    // Must be set before SizerProfile::Open, so that a profile looked up through this variable
    // falls in the temporary directory. QTemporaryDir deletes that directory when it is destroyed,
    // so home has to live through the whole run.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    SizerProfile::Open().WriteString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                                     QString::fromUtf8(BuildSettings::ConfiguratorURL));

    const QString dataDir = QStringLiteral(SIZER_SOURCE_DIR "/data/");
    CSizingInputs inputs(1200, 0.0);
    inputs.SetStoragePerUser(50);
    inputs.SetTotalStorage(60.0);
    inputs.SetMemoryMB(1024);
    inputs.SetAvailability(1);
    inputs.SetRaidLevel(5);
    inputs.SetFormFactor(QStringLiteral("22U"));
    inputs.SetNumTape(1);
    CPostOfficeTotals totals;
    totals.m_nUsers = 1150;
    totals.m_fStorageMB = 2560.0f;
    totals.m_nPostOffices = 3;
    const CVendorInfo vendor(
        QString::fromUtf8(BuildSettings::VendorName), QString::fromUtf8(BuildSettings::VendorEMail),
        QString::fromUtf8(BuildSettings::VendorTelephone), QString::fromUtf8(BuildSettings::VendorURL),
        QString::fromUtf8(BuildSettings::VendorTelephone));

    int configuratorCheck = 0;
    NoProgress progress;
    // An empty scan result does not end the run here; it becomes 0 and is passed on to
    // ComputeSolutions.
    const int maxUsers = PerfDataFile::ScanMaxServerUsers(dataDir + QStringLiteral("PerfData.txt")).value_or(0);
    // Only a return value of 1 counts as success. The solutions are read from inputs.m_solutions
    // below, so the same inputs object has to be used from here on.
    if (ComputeSolutions(inputs, dataDir, maxUsers, configuratorCheck, {}, progress) != 1) {
        std::fprintf(stderr, "report-preview: the sample session found no solution\n");
        return 1;
    }
    // Three of the lines checked, as a user would.
    QList<CSolution> checked;
    // Indexes count from zero and are tested against m_nCount. With three solutions, 0 and 2 are
    // taken and 3 is skipped, leaving two checked.
    for (int i : {0, 2, 3}) {
        if (i < inputs.m_solutions.m_nCount)
            checked << inputs.m_solutions.ElementAt(i);
    }

    const ReportContent content {inputs, totals, vendor, checked};
    const QString report = outputDir + QStringLiteral("/report.html");
    const ReportGenerator::Outcome outcome = ReportGenerator::Generate(
        content, DataFiles::FindInDirectory(dataDir, QStringLiteral("ReportTemp.htm")), report);
    if (outcome.status != ReportGenerator::Status::Written) {
        std::fprintf(stderr, "report-preview: the report could not be written\n");
        return 1;
    }
    // The result tests true when it holds an error. By then report.html is already written, and it
    // stays in the directory even though the exit code is 1.
    if (auto error = FileOperations::CopyReplacing(dataDir + QStringLiteral("qv_logo.gif"),
                                                   outputDir + QStringLiteral("/qv_logo.gif"))) {
        std::fprintf(stderr, "report-preview: %s\n", qPrintable(error->Text()));
        return 1;
    }
    std::printf("%s\n", qPrintable(report));
    return 0;
}

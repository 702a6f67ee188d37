// Feeds arbitrary bytes through the performance data reading: the start-up
// scan, the computation's row split (checked against the tokenizer) and its
// selection rules, and a whole computation with the configurator checks off,
// all over the real line reader.
#include "configurator/ConfiguratorChecker.h"
#include "platform/CFieldTokenizer.h"
#include "platform/StringToInt.h"
#include "sizing/CSizingInputs.h"
#include "sizing/PerfDataFile.h"
#include "sizing/SolutionComputation.h"
#include "support/NullProgress.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Sizing answers taken from the input's first bytes, so that every rule gets its turn.
void SetAnswers(CSizingInputs& inputs, const uint8_t* data, size_t size)
{
    uint8_t head[8] = {};
    std::memcpy(head, data, std::min(size, sizeof head));
    int users = 0;
    std::memcpy(&users, head, sizeof users);
    inputs.SetDominoUsers(users);
    inputs.SetTotalStorage(double(head[4]) * 10.0);
    static const int raidLevels[] = {0, 1, 5, 3};
    inputs.SetRaidLevel(raidLevels[head[5] % 4]);
    inputs.SetAvailability(head[6] % 3);
    inputs.SetFormFactor(head[7] % 2 ? QStringLiteral("Tower") : QStringLiteral("22U"));
    inputs.SetMemoryMB(int(head[5]) * 100 - 1000);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The computation finds the file by its name in the data directory.
    static QTemporaryDir dir;
    const QString dataDir = dir.path() + QLatin1Char('/');
    QFile file(dataDir + QStringLiteral("PerfData.txt"));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    const int maxServerUsers = PerfDataFile::ScanMaxServerUsers(file.fileName()).value_or(0);
    CSizingInputs inputs(0, 0.0);
    SetAnswers(inputs, data, size);
    const int singleServerLimit = ScaleByRaid(maxServerUsers, inputs.m_nRaidLevel);

    PerfDataFile perf;
    if (!perf.Open(file.fileName()))
        return 0;
    QByteArrayView line;
    while (perf.ReadLine(line)) {
        const PerfDataFile::Row row(line);
        if (row.Count() < 1 || row.Count() > PerfDataFile::FieldCount)
            __builtin_trap();
        // The row split over bytes and the tokenizer over the decoded line agree.
        QString text = PerfDataFile::Text(line);
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        CFieldTokenizer fields(text, QStringLiteral(","));
        for (int i = 0; i < row.Count(); ++i) {
            if (!fields.HasMoreFields())
                __builtin_trap();
            const QString field = fields.GetNextField();
            if (field != PerfDataFile::Text(row.Field(i)) || StringToInt(field) != row.Integer(i))
                __builtin_trap();
        }
        if (row.Count() < PerfDataFile::FieldCount && fields.HasMoreFields())
            __builtin_trap();
        if (const std::optional<CSolution> candidate = CandidateOfRow(line, inputs, singleServerLimit);
            candidate && candidate->m_nNumServers < 1)
            __builtin_trap();
        // Switching delimiters mid-line, as the answer scan and report do.
        CFieldTokenizer tokenizer(text, QStringLiteral("@@"));
        for (int i = 0; i < 4 && tokenizer.HasMoreFields(); ++i)
            tokenizer.GetNextField(i % 2 ? QStringLiteral("\"") : QStringLiteral("Errors[1]"));
    }
    perf.Close();

    // The whole computation, checks off: it must end with at most ten solutions.
    int configuratorCheck = 0;
    NullProgress progress;
    ComputeSolutions(inputs, dataDir, maxServerUsers, configuratorCheck, ConfiguratorChecker(), progress);
    if (inputs.m_solutions.m_nCount > MaxSolutions)
        __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes through the performance data reading: the start-up
// scan and the computation's row split, both over the real line reader.
#include "sizing/CFieldTokenizer.h"
#include "sizing/PerfDataFile.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.flush();

    PerfDataFile::ScanMaxServerUsers(file.fileName());

    PerfDataFile perf;
    if (!perf.Open(file.fileName()))
        return 0;
    QString line;
    while (perf.ReadLine(line)) {
        const QStringList fields = PerfDataFile::SplitRow(line);
        if (fields.size() > PerfDataFile::FieldCount)
            __builtin_trap();
        // Switching delimiters mid-line, as the answer scan and report do.
        CFieldTokenizer tokenizer(line, QStringLiteral("@@"));
        for (int i = 0; i < 4 && tokenizer.HasMoreFields(); ++i)
            tokenizer.GetNextField(i % 2 ? QStringLiteral("\"") : QStringLiteral("Errors[1]"));
    }
    return 0;
}

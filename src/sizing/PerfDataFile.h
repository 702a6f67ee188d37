#pragma once

#include "platform/LineReader.h"

#include <QString>
#include <QStringList>

#include <optional>

// The performance data file: one server configuration per line, seven
// comma-separated fields. Read in pieces of at most 1,023 characters.
class PerfDataFile {
public:
    static constexpr int FieldCount = 7;

    bool Open(const QString& path);
    bool ReadLine(QString& line); // false at the end of the file
    void Close();

    // The largest first field over all lines; nullopt when the file cannot be opened.
    static std::optional<int> ScanMaxServerUsers(const QString& path);
    // The fields of one row as the computation sees them: one trailing line
    // feed removed, at most seven fields.
    static QStringList SplitRow(QString line);

private:
    LineReader m_reader;
    QByteArray m_bytes;
};

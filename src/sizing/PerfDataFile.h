#pragma once

#include "platform/LineReader.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

// The performance data file: one server configuration per line, seven
// comma-separated fields. Read in pieces of at most 1,023 characters; a byte
// order mark at the very start of the file is no part of its first line.
class PerfDataFile {
public:
    static constexpr int FieldCount = 7;
    // The fields of one row as bytes of the line they came from.
    struct Row {
        std::array<QByteArrayView, FieldCount> fields;
        int count = 0;
    };

    bool Open(const QString& path);
    // The next line or piece, valid until the next call; false at the end of the file.
    bool ReadLine(QByteArrayView& line);
    void Close();

    // The largest first field over all lines; nullopt when the file cannot be opened.
    static std::optional<int> ScanMaxServerUsers(const QString& path);
    // The fields of one row as the computation sees them: one trailing line
    // feed removed, at most seven fields, split by the tokenizer's rule.
    static Row SplitRow(QByteArrayView line);
    // A field as text; bytes that are not UTF-8 become replacement characters,
    // and a byte order mark stays a character of the field.
    static QString Text(QByteArrayView field);

private:
    LineReader m_reader;
};

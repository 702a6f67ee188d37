#pragma once

#include "platform/LineReader.h"
#include "platform/StringToInt.h"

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
    // One row as the computation sees it: one trailing line feed removed, at
    // most seven fields split by the tokenizer's rule with the delimiter ",".
    // Fields are found from the commas on demand: most rows are dropped on
    // their numbers alone.
    class Row {
    public:
        explicit Row(QByteArrayView line);
        int Count() const { return m_nCount; }
        QByteArrayView Field(int i) const; // i below Count()
        // The field as an integer: the conversion skips the white space that
        // the split would, and stops at the comma that ends the field.
        int Integer(int i) const { return StringToInt(m_line.sliced(Start(i))); }
    private:
        qsizetype Start(int i) const { return i == 0 ? 0 : m_commas[size_t(i - 1)] + 1; }

        QByteArrayView m_line;
        std::array<qsizetype, FieldCount> m_commas;
        int m_nCommas = 0;
        int m_nCount = 0;
    };

    bool Open(const QString& path);
    // The next line or piece, valid until the next call; false at the end of the file.
    bool ReadLine(QByteArrayView& line) { return m_reader.ReadLine(line); }
    void Close();

    // The largest first field over all lines; nullopt when the file cannot be opened.
    static std::optional<int> ScanMaxServerUsers(const QString& path);
    // A field as text; bytes that are not UTF-8 become replacement characters,
    // and a byte order mark stays a character of the field.
    static QString Text(QByteArrayView field);

private:
    LineReader m_reader;
};

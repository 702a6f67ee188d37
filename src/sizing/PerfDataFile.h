#pragma once

#include "platform/LineReader.h"
#include "platform/StringToInt.h"

#include <QByteArrayView>
#include <QString>

#include <bit>
#include <optional>

// The performance data file: one server configuration per line, seven
// comma-separated fields. Read in pieces of at most 1,023 characters; a byte
// order mark at the very start of the file is no part of its first line.
class PerfDataFile {
public:
    static constexpr int FieldCount = 7;
    // One row as the computation sees it: one trailing line feed removed, at
    // most seven fields split by the tokenizer's rule with the delimiter ",".
    // The commas among the first 64 bytes are found at once, later ones only
    // when a question needs them: most rows are dropped on their first numbers.
    class Row {
    public:
        // The line feed is left in the view: it is no comma and ends every
        // number, so only the text of the last field needs to leave it out.
        explicit Row(QByteArrayView line)
            : m_line(line)
            , m_nearCommas(LineReader::NearMask(m_line, ','))
        {
        }
        int Count() const;
        // Whether field i is there: cheaper than Count() for the first fields.
        bool Has(int i) const { return i == 0 || Comma(i - 1) >= 0; }
        // Fields i for which Has(i), or i below Count().
        QByteArrayView Field(int i) const;
        // The field as an integer: the conversion skips the white space that
        // the split would, and stops at the comma that ends the field.
        int Integer(int i) const
        {
            // Most numbers of a row are one digit long: they need no loop.
            const qsizetype start = Start(i);
            if (start + 1 < m_line.size() && m_line[start + 1] == ',') {
                const unsigned digit = unsigned(static_cast<unsigned char>(m_line[start])) - '0';
                if (digit <= 9)
                    return int(digit);
            }
            return StringToInt(m_line.sliced(start));
        }

    private:
        static constexpr qsizetype NearBytes = LineReader::BlockBytes;

        qsizetype Start(int i) const { return i == 0 ? 0 : Comma(i - 1) + 1; }
        // Where comma k (from 0) of the line is, -1 without one. The first
        // bytes' commas are one mask, found without a branch on the bytes:
        // rows are dropped on their numbers, and a mispredicted branch per
        // comma would cost more than the whole split.
        qsizetype Comma(int k) const
        {
            quint64 mask = m_nearCommas;
            for (int j = 0; j < k; ++j)
                mask &= mask - 1;
            if (mask)
                return std::countr_zero(mask);
            return m_line.size() > NearBytes ? FarComma(k) : -1;
        }
        qsizetype FarComma(int k) const;

        QByteArrayView m_line;
        quint64 m_nearCommas = 0; // bit b set when byte b is a comma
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

#pragma once

#include "platform/LineReader.h"
#include "platform/StringToInt.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
        // Inline: the computation splits every row that passes its first test.
        explicit Row(QByteArrayView line)
            : m_line(line.endsWith('\n') ? line.chopped(1) : line)
        {
            m_nCommas = FindCommas(m_line, m_commas);
            m_nCount = std::min(m_nCommas + 1, FieldCount);
        }
        int Count() const { return m_nCount; }
        QByteArrayView Field(int i) const; // i below Count()
        // The field as an integer: the conversion skips the white space that
        // the split would, and stops at the comma that ends the field.
        int Integer(int i) const { return StringToInt(m_line.sliced(Start(i))); }
    private:
        qsizetype Start(int i) const { return i == 0 ? 0 : m_commas[size_t(i - 1)] + 1; }

        // The positions of the first commas of line, up to one per field; returns how many there are.
        static int FindCommas(QByteArrayView line, std::array<qsizetype, FieldCount>& at)
        {
            int found = 0;
            qsizetype i = 0;
            const char* data = line.data();
            const qsizetype size = line.size();
#ifdef __SSE2__
            // Sixteen bytes at a time, the first 64 into one mask: the split runs over
            // every row of the file, and most rows have their seven fields in reach.
            const __m128i comma = _mm_set1_epi8(',');
            quint64 mask = 0;
            for (; i + 16 <= size && i < 64; i += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
                mask |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << i;
            }
            for (; mask; mask &= mask - 1) {
                at[size_t(found++)] = __builtin_ctzll(mask);
                if (found == FieldCount)
                    return found;
            }
#endif
            for (; i < size; ++i) {
                if (data[i] == ',') {
                    at[size_t(found++)] = i;
                    if (found == FieldCount)
                        return found;
                }
            }
            return found;
        }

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

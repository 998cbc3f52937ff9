/*
 * Converts between UTF-16 text and single bytes, using a table for 0x80 to 0x9F and the plain
 * value elsewhere. The reverse table is built from the forward one, so the two directions agree as
 * long as the entries of high stay distinct.
 */
#include "platform/windows1252.h"

#include <array>
#include <unordered_map>

namespace platform {
namespace {

// 0x80..0x9F; every other byte is the Latin-1 character of the same value.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const std::unordered_map<char16_t, char>& reverseHigh()
{
    static const std::unordered_map<char16_t, char> table = [] {
        std::unordered_map<char16_t, char> t;
        // The position gives the byte: entry 0, U+20AC, maps back to 0x80.
        for (std::size_t i = 0; i < high.size(); ++i)
            t.emplace(high[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (char c : bytes) {
        // Plain char may be signed, and a negative value would miss the range test and the table
        // index.
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto& reverse = reverseHigh();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // U+0080 to U+009F are left to the table: U+0081 is found there, while U+0080 is not and
        // ends as '?'.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        if (auto it = reverse.find(u); it != reverse.end()) {
            out.append(it->second);
            continue;
        }
        // C1 controls other than the five above have no byte of their own.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append('?');
    }
    return out;
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// StrToInt against a reference written independently: the text must be blanks, an optional
// sign, then decimal digits or '$', 'x', 'X', '0x' or '0X' and hexadecimal digits, fitting a
// 32-bit signed integer, and nothing else.
#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <QString>
#include <string>

namespace {

// Walks the text once with a single index and gives nullopt for every refusal, so the fuzz target
// below can compare the result directly with what StrToInt returned, or failed to return.
std::optional<int32_t> reference(const std::u16string& s) {
    size_t i = s.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return std::nullopt;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-')
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        // Both characters must be there, so a lone "0" stays decimal zero.
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Refuses a sign or prefix with no digit behind it, such as "-", "$" or "0x".
    if (i == s.size())
        return std::nullopt;
    int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so a text of any length cannot overflow the 64-bit magnitude.
        // 2^31 itself still passes, because "-2147483648" needs it.
        if (magnitude > (int64_t(1) << 31))
            return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // The sign decides the last case: "2147483648" is refused here, "-2147483648" is kept.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<int32_t> expected = reference(text.toStdU16String());
    std::optional<int32_t> got;
    try {
        got = StrToInt(text);
    } catch (const EConvertError& e) {
        if (e.message() != QStringLiteral("'%1' is not a valid integer value").arg(text))
            std::abort();
    }
    // After an EConvertError `got` is still empty, so it agrees only with a refusal by the
    // reference.
    if (got != expected)
        std::abort();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StrToInt.h"

#include "platform/Exceptions.h"

namespace {

// Parses a whole 32-bit number from text: leading blanks, an optional sign, an optional
// hexadecimal prefix ($, x or 0x), then digits to the very end. StrToInt takes each digit's value
// from hexDigit, and anything unacceptable ends in fail, which throws EConvertError with the full
// text.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

[[noreturn]] void fail(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

int32_t StrToInt(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }

    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') ||
                  text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }

    // Empty text, a lone sign or a bare prefix such as "0x" has no digits and is refused.
    if (i >= n)
        fail(text);

    // The magnitude may reach 2^31 for the negative end of the range.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (; i < n; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            fail(text);
        value = value * base + digit;
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // "$FFFFFFFF" is refused, not wrapped to -1.
        if (value > limit)
            fail(text);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <QString>

// The strict text-to-integer conversion: optional leading blanks, an optional sign, then
// decimal digits or a hexadecimal number introduced by '$', 'x' or '0x' (x in either case),
// fitting a 32-bit signed integer, and nothing after. Anything else, the empty text
// included, raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const QString& text);

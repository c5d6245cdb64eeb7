// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/HookWatchdog.h"

bool HookWatchdog::lost(const Signs& signs, long long nowMs, const QPoint& pointerNow) {
    if (nowMs - signs.lastBeatMs > MissedBeatMs)
        return true;
    return pointerNow != signs.lastEventAt && nowMs - signs.lastEventMs > MissedBeatMs;
}

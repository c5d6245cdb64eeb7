// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

// Whether the low-level mouse hook still works, decided from what its thread reports (plain
// code, tested on every platform). Windows removes a low-level hook without a word when one
// call of it takes longer than LowLevelHooksTimeout, and says nothing of it afterwards; a
// window left transparent for input then stays so, the toolbar out of reach. So the hook's
// thread beats (a timer of its message loop, every BeatMs) and notes the last pointer
// position it was called with; the GUI thread looks every CheckMs:
// - no beat for MissedBeatMs: the hook's thread is held (paged out, starved); a hook that
//   waits that long has been removed or soon will be;
// - the pointer is somewhere else than the hook last saw it, and the hook has not been
//   called for MissedBeatMs: the system moves the pointer without calling the hook.
// Either way the hook is lost: the window takes input at once and the hook is set anew.
class HookWatchdog {
public:
    struct Signs {
        long long lastBeatMs = 0;  // when the hook's thread last beat
        long long lastEventMs = 0; // when the hook was last called
        QPoint lastEventAt;        // where the pointer was then
    };
    static bool lost(const Signs& signs, long long nowMs, const QPoint& pointerNow);

    static constexpr int BeatMs = 100;
    static constexpr int CheckMs = 500;
    static constexpr int MissedBeatMs = 1000;
};

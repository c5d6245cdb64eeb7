// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/DuplicationRetry.h"

DuplicationRetry::Step DuplicationRetry::atStart(std::int32_t result) {
    return result >= 0 ? Step::Watch : Step::AwaitRetry;
}

DuplicationRetry::Step DuplicationRetry::whileRunning(std::int32_t result) {
    namespace R = DuplicationResult;
    if (result >= 0 || result == R::WaitTimeout)
        return Step::Watch;
    switch (result) {
    case R::AccessLost:            // a mode change, another desktop switched to
    case R::AccessDenied:          // the secure desktop
    case R::SessionDisconnected:   // the session left for another
    case R::ModeChangeInProgress:  // the mode change not done yet
    case R::NotCurrentlyAvailable: // another program's duplications, for a while
        return Step::AgainSoon;
    default: // the device removed or reset, the output gone, anything else
        return Step::RestartAll;
    }
}

DuplicationRetry::Step DuplicationRetry::after(Event event, int monitorsWaiting) {
    switch (event) {
    case Event::DisplayChanged:
    case Event::SessionUnlocked:
        return Step::RestartAll;
    case Event::RetryTimer:
        return monitorsWaiting > 0 ? Step::RetryWaiting : Step::Watch;
    }
    return Step::Watch;
}

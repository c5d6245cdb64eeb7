// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// When the Desktop Duplication watch tries a monitor again, decided from the result codes
// the system gives. Plain code with the codes as numbers (HRESULT: 32 bits, signed), so that it is
// tested on every platform; WindowsDesktopWatch.cpp checks them against the system's own headers.
//
// A monitor is duplicated by a thread of its own. What a failure means:
// - at the start (DuplicateOutput refused): nothing on the monitor's thread makes it work
//   again soon. DXGI_ERROR_UNSUPPORTED (a driver, a remote session), NOT_CURRENTLY_AVAILABLE
//   (too many duplications), E_ACCESSDENIED (the secure desktop of a UAC prompt or the lock
//   screen) and the others all wait for the next try: the retry timer, a display change or
//   the session unlocked, whichever comes first, for as long as the watch runs;
// - while running (AcquireNextFrame failed, or the duplication made anew on the same thread
//   failed): access lost for a while (a mode change, the secure desktop, a session switched)
//   is waited out on the monitor's own thread, trying again every few hundred
//   milliseconds; a device removed or reset, or anything else, makes the whole watch anew from
//   a fresh enumeration, whose start then follows the first rule.
// A display change and the session unlocked make the whole watch anew, every monitor.
namespace DuplicationResult {
constexpr std::int32_t Ok = 0;
constexpr std::int32_t AccessDenied = std::int32_t(0x80070005u);    // E_ACCESSDENIED
constexpr std::int32_t InvalidArgument = std::int32_t(0x80070057u); // E_INVALIDARG
constexpr std::int32_t OutOfMemory = std::int32_t(0x8007000Eu);     // E_OUTOFMEMORY
constexpr std::int32_t NotImplemented = std::int32_t(0x80004001u);  // E_NOTIMPL
constexpr std::int32_t InvalidCall = std::int32_t(0x887A0001u);     // DXGI_ERROR_INVALID_CALL
constexpr std::int32_t Unsupported = std::int32_t(0x887A0004u);     // DXGI_ERROR_UNSUPPORTED
constexpr std::int32_t DeviceRemoved = std::int32_t(0x887A0005u);   // DXGI_ERROR_DEVICE_REMOVED
constexpr std::int32_t DeviceReset = std::int32_t(0x887A0007u);     // DXGI_ERROR_DEVICE_RESET
constexpr std::int32_t NotCurrentlyAvailable =
    std::int32_t(0x887A0022u); // DXGI_ERROR_NOT_CURRENTLY_AVAILABLE
constexpr std::int32_t ModeChangeInProgress =
    std::int32_t(0x887A0025u);                                 // DXGI_ERROR_MODE_CHANGE_IN_PROGRESS
constexpr std::int32_t AccessLost = std::int32_t(0x887A0026u); // DXGI_ERROR_ACCESS_LOST
constexpr std::int32_t WaitTimeout = std::int32_t(0x887A0027u); // DXGI_ERROR_WAIT_TIMEOUT
constexpr std::int32_t SessionDisconnected =
    std::int32_t(0x887A0028u); // DXGI_ERROR_SESSION_DISCONNECTED
} // namespace DuplicationResult

class DuplicationRetry {
public:
    enum class Step {
        Watch,        // the monitor is (still) duplicated: wait for its next frame
        AgainSoon,    // the monitor's thread duplicates it again after AgainSoonMs
        RestartAll,   // the whole watch anew from a fresh enumeration
        AwaitRetry,   // the monitor waits for the retry timer, a display change or an unlock
        RetryWaiting, // the monitors waiting are duplicated again, the others kept as they are
    };
    // What comes of DuplicateOutput's result when the watch starts on a monitor.
    static Step atStart(std::int32_t result);
    // What comes of AcquireNextFrame's result, or of DuplicateOutput's on the monitor's own
    // thread after a loss.
    static Step whileRunning(std::int32_t result);

    enum class Event { DisplayChanged, SessionUnlocked, RetryTimer };
    // What an event brings, given how many monitors are waiting for a retry.
    static Step after(Event event, int monitorsWaiting);
    // Whether the retry timer runs: only while a monitor waits for it.
    static bool retryTimerRuns(int monitorsWaiting) { return monitorsWaiting > 0; }

    static constexpr int AgainSoonMs = 250;
    static constexpr int RetryTimerMs = 3000;
};

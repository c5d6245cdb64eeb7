// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's timers, in milliseconds. Each is a single-shot QTimer held by its owner;
// "restarting" one is QTimer::start(), "arming" one that may already run starts it only
// when it is not running.

// The pointer scan follows this pause in the pointer's moves over the capture view.
constexpr int PointerPauseMs = 2;
// The icon panel hides this long after the pointer came onto the toolbar.
constexpr int PanelAutoHideMs = 2000;
// The recapture follows this long after the window was last moved or resized.
constexpr int RecaptureDelayMs = 500;
// The heartbeat: the move check and the map state's display, this long after the last beat.
constexpr int HeartbeatMs = 200;
// An editor that ends with an error this soon after "Save & edit" started it is reported.
constexpr int EditorWatchMs = 2000;
// Following the map live: a change beneath the view is read at the next turn of the event
// loop, so that the changes of one frame of the program beneath come as one; a change that
// finds a scan or a grab under way waits this long before it asks again.
constexpr int LiveUpdateMs = 0;
constexpr int LiveBusyRetryMs = 15;
// The map has settled once nothing changed beneath the window for LiveSettleMs after a change
// over the view (changes elsewhere, such as the map's scale bar drawn anew after a zoom, keep
// it unsettled meanwhile); however much keeps changing beside the view, it counts as settled
// LiveSettleMaxMs after the first change over the view.
constexpr int LiveSettleMs = 300;
constexpr int LiveSettleMaxMs = 1000;

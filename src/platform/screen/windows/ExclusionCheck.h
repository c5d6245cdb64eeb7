// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When the Windows source looks whether the system really keeps its window out of the screen
// copies (plain code, tested on every platform). The look is a grab of the toolbar's place
// compared with the window's own rendering: on a window not yet painted, or before the system
// has set it up anew, it would find the window missing and pass wrongly. So it is due when
// following starts, when the hole opens or closes, and when the window reaches another
// monitor or another DPI; it runs before the next grab beneath, on a window that is on the
// screen (and painted then). No grab beneath is taken while it is due or after it failed.
class ExclusionCheck {
public:
    // Following starts; `excluded`: the system took the affinity.
    void started(bool excluded);
    void ended();
    // The hole changed from `wasEmpty` to `isEmpty`.
    void holeChanged(bool wasEmpty, bool isEmpty);
    // Another monitor, another DPI, a monitor's geometry.
    void displayChanged();

    // Before a grab beneath: whether the look runs now (the window is due and `exposed`).
    bool runsNow(bool exposed) const { return m_due && m_excluded && exposed; }
    // Its outcome.
    void looked(bool holds);
    // Whether the grab beneath may be taken.
    bool grabAllowed() const { return m_excluded && !m_due; }

    // Whether the window is kept out of the copies as far as known.
    bool excluded() const { return m_excluded; }
    bool due() const { return m_due; }
    bool failed() const { return m_failed; }

private:
    bool m_excluded = false;
    bool m_due = false;
    bool m_failed = false; // once failed, it stays so for the run: following ends with a word
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/windows/ExclusionCheck.h"

void ExclusionCheck::started(bool excluded) {
    m_excluded = excluded && !m_failed;
    m_failed = m_failed || !excluded;
    m_due = m_excluded;
}

void ExclusionCheck::ended() {
    m_excluded = false;
    m_due = false;
}

void ExclusionCheck::holeChanged(bool wasEmpty, bool isEmpty) {
    if (wasEmpty != isEmpty)
        m_due = m_excluded;
}

void ExclusionCheck::displayChanged() {
    m_due = m_excluded;
}

void ExclusionCheck::looked(bool holds) {
    m_due = false;
    if (!holds) {
        m_excluded = false;
        m_failed = true;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calibration/TextReader.h"

#include <QImage>
#include <QList>
#include <QStringList>

// A text engine that reads what it is told, line by line in the order it is asked; an empty
// text once the script has run out. It keeps the sizes of the pictures it was given.
class ScriptedTextReader : public TextReader {
public:
    explicit ScriptedTextReader(QStringList script, QString failure = QString())
        : m_script(std::move(script)), m_failure(std::move(failure)) {}

    QString readLine(const QImage& line) override {
        asked << line.size();
        return m_script.isEmpty() ? QString() : m_script.takeFirst();
    }
    QString failure() const override { return m_failure; }

    QList<QSize> asked;

private:
    QStringList m_script;
    QString m_failure;
};

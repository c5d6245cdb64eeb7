// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

// Sets or unsets environment variables while it lives and puts back what was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            apply(it->name, it->value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // `value` nullopt unsets the variable.
    void set(const char* name, const std::optional<QString>& value) {
        std::optional<QString> old;
        if (qEnvironmentVariableIsSet(name))
            old = qEnvironmentVariable(name);
        m_saved.append({name, old});
        apply(name, value);
    }

private:
    static void apply(const char* name, const std::optional<QString>& value) {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    struct Saved {
        const char* name;
        std::optional<QString> value;
    };
    QList<Saved> m_saved;
};

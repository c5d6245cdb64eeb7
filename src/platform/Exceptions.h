// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <QString>
#include <string>

// Errors are exceptions that carry the text the user sees. Nothing in the program catches
// them except the guard around every entry from the event loop (ErrorReport.h), which
// shows the text in the default error box.
class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A text that is not a whole number where one is needed.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The settings file cannot be written.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// A file that is not a readable bitmap.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, read or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

// The screen cannot be read.
class EScreenGrabError : public Exception {
public:
    using Exception::Exception;
};

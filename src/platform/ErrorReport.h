// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QString>
#include <type_traits>

// The default error report: every entry from the event loop (control handlers, timers) runs
// under runGuarded(), which ends the handler at the failing step and shows the error's text in
// a message box with an error icon, a single OK button and the application title. The program
// then goes on running. No exception ever reaches Qt's event loop.

// The program file's name without its extension, first letter upper case, the rest lower case.
QString applicationTitle();

// The text the box shows: a full stop is added when the last character sorts after '.'.
QString errorReportText(const QString& message);

// Shows the box (or hands it to the presenter installed for tests).
void showErrorReport(const QString& message);

// For an error that ends the program at start: the text goes to the standard error as well
// (the console it was started from, where there is one), then the box shows it.
void showFatalErrorReport(const QString& message);

// Replaces the message box, e.g. to record reports in tests; an empty function restores it.
using ErrorPresenter = std::function<void(const QString& title, const QString& text)>;
void setErrorPresenter(ErrorPresenter presenter);

// Runs fn; an error it raises is reported and goes no further.
void runGuarded(const std::function<void()>& fn);

namespace guardedDetail {
template <typename Fn, typename... Args>
void call(std::true_type /*takesArgs*/, const Fn& fn, Args&... args) {
    runGuarded([&] { fn(args...); });
}
template <typename Fn, typename... Args>
void call(std::false_type /*takesArgs*/, const Fn& fn, Args&... /*args*/) {
    runGuarded([&] { fn(); });
}
} // namespace guardedDetail

// Wraps fn so that every call runs guarded, for connecting to Qt signals. The signal's
// arguments are passed on when fn takes them. The return type is spelled out so that Qt can
// ask which arguments the wrapper takes without instantiating its body.
template <typename Fn> auto guarded(Fn fn) {
    return [fn](auto&&... args) -> void {
        guardedDetail::call(
            std::bool_constant<std::is_invocable_v<const Fn&, decltype(args)&...>>{}, fn, args...);
    };
}

#pragma once

#include <QString>

class QWidget;

#include <functional>
#include <type_traits>
#include <utility>

namespace app {

// The application title: task-bar text and caption of every message box.
QString title();

// The error box: title as caption, error icon, OK. A full stop is added
// when the message's last character sorts after ".".
void showError(const QString &message);
QString errorBoxText(const QString &message);

// Shows a window without blocking, or brings it to the front when it is
// shown already.
void showInFront(QWidget &window);

// Runs a handler; any exception becomes the error box and never crosses a
// Qt frame. Returns false when the handler ended with an error.
bool runGuarded(const std::function<void()> &handler);

// Wraps a handler for connect(): every event binding goes through this. A
// handler that takes none of the signal's arguments is called without them.
template<typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) {
        runGuarded([&] {
            if constexpr (std::is_invocable_v<const Handler &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}

}

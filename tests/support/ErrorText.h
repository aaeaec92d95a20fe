#pragma once

#include "platform/Error.h"

#include <QString>

#include <functional>

// The message of the Error that `action` throws; empty when it throws none.
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

#pragma once

#include <memory>

class TImageForm;
class TAboutBox;
class TEepromLog;
class TNewBmp;

namespace app {

// Application-wide set-up that must precede the first window: font
// substitutes, picture reader limits, the program icon.
void prepareApplication();

// The four windows, created in order; destroyed in reverse order.
struct Windows
{
    std::unique_ptr<TImageForm> imageForm;
    std::unique_ptr<TAboutBox> aboutBox;
    std::unique_ptr<TEepromLog> eepromLog;
    std::unique_ptr<TNewBmp> newBmp;

    Windows();
    Windows(Windows &&) noexcept;
    ~Windows();
};

// Creates the four windows hidden, each reference set before its window's
// creation handler runs; an error in a creation handler is shown and
// start-up goes on.
Windows createWindows();

}

#pragma once

#include <cstdint>

// CurrentTool's codes, each the Tag of its tool button. The fill button (Tag 6)
// shares their button group but is never a tool.
namespace tool {

constexpr std::uint8_t Line = 0;
constexpr std::uint8_t Rectangle = 1;
constexpr std::uint8_t Ellipse = 2;
constexpr std::uint8_t RoundRect = 3;
constexpr std::uint8_t Select = 4;
constexpr std::uint8_t Freehand = 5;

}

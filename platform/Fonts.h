#pragma once

// The windows name Windows fonts; map them to fonts Debian ships so the fixed
// layout stays legible.
void registerFontSubstitutes();

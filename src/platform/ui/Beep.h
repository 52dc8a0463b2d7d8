#pragma once

#include <functional>

namespace platform {

// The platform's beep, through a replaceable handler so that tests can count beeps.
void beep();

// Replaces the handler (an empty one restores QApplication::beep); returns the previous handler.
std::function<void()> setBeepHandler(std::function<void()> handler);

} // namespace platform

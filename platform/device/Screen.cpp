/*
 * Keeps one process-wide ScreenInfo in a function-local static, which holds the struct's defaults
 * until Set replaces it whole.
 */
#include "platform/device/Screen.h"

namespace
{
ScreenInfo& Current()
{
    static ScreenInfo info;
    return info;
}
} // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
float Screen::dpi() { return Current().dpi; }
ScreenInfo Screen::Get() { return Current(); }
void Screen::Set(const ScreenInfo& info) { Current() = info; }

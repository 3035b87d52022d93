#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// The X display the end-to-end tests run on (Xvfb with a tray), driven with xdotool and ImageMagick.
namespace XDesktop {

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Windows that belong to a process (mapped or not), as xdotool numbers them.
std::vector<std::string> WindowsOf(pid_t pid, bool onlyVisible = false);
// Visible windows of a process whose WM_CLASS class (the name desktops match with StartupWMClass)
// matches a regular expression.
std::vector<std::string> WindowsOfClass(pid_t pid, const std::string& pattern);
// Windows whose title matches a regular expression.
std::vector<std::string> WindowsNamed(const std::string& pattern);
std::optional<Geometry> GeometryOf(const std::string& window);

// Puts the notification area above every other window, as a window manager keeps its panels
// (Xvfb has none, so a maximised window would cover the tray).
void RaiseTray();
// Gives a window the keyboard focus (there is no window manager to do it); false when it never got it.
bool Focus(const std::string& window);
void Click(const std::string& window, int x, int y, int button);
void DoubleClick(const std::string& window, int x, int y);
void Keys(const std::string& keys);

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // How many pixels have exactly this colour.
    int Count(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
    // How many pixels lie within `tolerance` of this colour in each channel (for JPEG pictures).
    int CountNear(std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance) const;
};

// The whole screen; empty when it could not be taken. A path also keeps it there as PNG.
Screenshot TakeScreenshot(const std::string& keepAsPng = {});

} // namespace XDesktop

// Drives the end-to-end tests' X display: finds windows, clicks, types and takes pictures.
#include "XDesktop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/ChildProcess.h"

namespace XDesktop {
namespace {

// Empty lines are dropped, so a command that printed nothing gives an empty list and not one empty
// entry: "12\n\n15\n" becomes {"12", "15"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Makes one shell word of any text. Nothing is special between single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

// Error output is discarded, so a search without a match and a search that failed both come back
// as an empty list.
std::vector<std::string> WindowsOf(pid_t pid, bool onlyVisible) {
    return Lines(CommandOutput("xdotool search " + std::string(onlyVisible ? "--onlyvisible " : "") +
                               "--pid " + std::to_string(pid) + " 2>/dev/null"));
}

// --all makes the process and the class both count; by default xdotool accepts a window that meets
// either condition.
std::vector<std::string> WindowsOfClass(pid_t pid, const std::string& pattern) {
    return Lines(CommandOutput("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                               " --class " + Quoted(pattern) + " 2>/dev/null"));
}

std::vector<std::string> WindowsNamed(const std::string& pattern) {
    return Lines(CommandOutput("xdotool search --onlyvisible --name " + Quoted(pattern) + " 2>/dev/null"));
}

// Reads the NAME=value lines of the --shell output in whatever order they come.
std::optional<Geometry> GeometryOf(const std::string& window) {
    Geometry geometry;
    int found = 0;
    for (const std::string& line :
         Lines(CommandOutput("xdotool getwindowgeometry --shell " + window + " 2>/dev/null"))) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (name == "X") {
            geometry.x = value;
        } else if (name == "Y") {
            geometry.y = value;
        } else if (name == "WIDTH") {
            geometry.width = value;
        } else if (name == "HEIGHT") {
            geometry.height = value;
        } else {
            // Other names, such as the window's number or screen, must not count towards the four
            // values wanted.
            continue;
        }
        ++found;
    }
    // A window that has gone prints no geometry; the caller then gets nothing rather than a
    // rectangle of zeros.
    return found == 4 ? std::optional(geometry) : std::nullopt;
}

void RaiseTray() {
    for (const std::string& window : Lines(CommandOutput("xdotool search --class trayer 2>/dev/null"))) {
        CommandOutput("xdotool windowraise " + window + " 2>/dev/null");
    }
}

bool Focus(const std::string& window) {
    // Asked again until the server reports it: the first request may come before the window is mapped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        CommandOutput("xdotool windowfocus " + window + " 2>/dev/null");
        // The answer must be exactly this one window, written as xdotool prints it, in decimal; an
        // identifier in hexadecimal would never compare equal.
        if (Lines(CommandOutput("xdotool getwindowfocus 2>/dev/null")) == std::vector<std::string>{window}) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Moving and clicking are one xdotool command, so no other process start comes between them. The
// position counts from the window's top left corner.
void Click(const std::string& window, int x, int y, int button) {
    CommandOutput("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                  " click " + std::to_string(button) + " 2>/dev/null");
}

// Two presses of button 1, 60 ms apart, close enough together to be taken as a double-click.
void DoubleClick(const std::string& window, int x, int y) {
    CommandOutput("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                  " click --repeat 2 --delay 60 1 2>/dev/null");
}

// The keys are left unquoted on purpose: the shell must split "Down Down Return" into three
// arguments, one for each key. Without a window argument they go to whatever has the focus.
void Keys(const std::string& keys) {
    CommandOutput("xdotool key --delay 30 " + keys + " 2>/dev/null");
}

int Screenshot::Count(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    return CountNear(r, g, b, 0);
}

int Screenshot::CountNear(std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance) const {
    // The tolerance is inclusive and works both ways: with 5, a value of 250 or 255 matches a
    // wanted 250, and 244 does not.
    const auto near = [tolerance](std::uint8_t value, std::uint8_t wanted) {
        return std::abs(static_cast<int>(value) - static_cast<int>(wanted)) <= tolerance;
    };
    int count = 0;
    // Three bytes make a pixel. Testing at + 2 avoids subtracting from an unsigned size, which
    // would wrap round for an empty picture.
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
        count += near(rgb[at], r) && near(rgb[at + 1], g) && near(rgb[at + 2], b);
    }
    return count;
}

Screenshot TakeScreenshot(const std::string& keepAsPng) {
    // A binary PPM: "P6", width, height, 255, then the pixels.
    const std::string ppm = CommandOutput("import -window root -depth 8 ppm:- 2>/dev/null");
    Screenshot shot;
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    in >> magic >> shot.width >> shot.height >> maximum;
    // Exactly one whitespace byte parts the header from the pixels. Skipping more would eat pixels
    // whose values happen to look like spaces.
    in.get();
    const std::size_t size = static_cast<std::size_t>(shot.width) * shot.height * 3;
    if (magic != "P6" || maximum != 255 || ppm.size() < size) {
        return {};
    }
    // The header's length varies with the digits in the size: "P6\n1280 1024\n255\n" puts the
    // first pixel at byte 17.
    const auto start = static_cast<std::size_t>(in.tellg());
    shot.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                    ppm.begin() + static_cast<std::ptrdiff_t>(start + size));
    if (!keepAsPng.empty()) {
        FILE* out = popen(("convert ppm:- " + Quoted(keepAsPng)).c_str(), "w");
        // Failing to start the converter loses only the kept copy; the picture is still returned.
        if (out != nullptr) {
            std::fwrite(ppm.data(), 1, ppm.size(), out);
            // Waits for the converter to end, so it has finished with the file when the caller
            // goes on.
            pclose(out);
        }
    }
    return shot;
}

} // namespace XDesktop

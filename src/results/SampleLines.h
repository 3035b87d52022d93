#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The sample result lines of "Brevane-Samples.txt" that the dummy-result button adds one by one.
// The file is read when no sample is left, so every line gets its turn before it is read again.
class CSampleLines {
public:
    using Warn = std::function<void(std::string_view message)>;

    explicit CSampleLines(std::string folder) : m_folder(std::move(folder)) {}
    void SetFolder(std::string folder) { m_folder = std::move(folder); }
    std::string Path() const;

    // The next sample. A file that cannot be opened or read is reported through warn; nullopt
    // when no sample could be had.
    std::optional<std::string> Take(const Warn& warn);

private:
    void Load(const Warn& warn);

    std::string m_folder;
    std::deque<std::string> m_samples;
};

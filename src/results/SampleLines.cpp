// The sample result lines that the dummy-result button adds one by one.
#include "results/SampleLines.h"

#include <cstdio>

#include "base/Language.h"
#include "platform/Files.h"

namespace {

// A line longer than this comes as several samples.
constexpr int kMaxLineLength = 1023;

constexpr std::string_view kFileNotFound = "File not found: ";
constexpr TextPair kLoadError = {"Erreur de chargement du fichier : ", "Error loading file: "};

std::string WithoutLineBreak(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

} // namespace

std::string CSampleLines::Path() const {
    return m_folder + "/Brevane-Samples.txt";
}

std::optional<std::string> CSampleLines::Take(const Warn& warn) {
    if (m_samples.empty()) {
        Load(warn);
    }
    // A file without content ends here with no warning given.
    if (m_samples.empty()) {
        return std::nullopt;
    }
    std::string sample = std::move(m_samples.front());
    m_samples.pop_front();
    return sample;
}

void CSampleLines::Load(const Warn& warn) {
    const std::string path = Path();
    const FileHandle file = OpenRegularFile(path);
    if (!file) {
        // Something that is there but is no file to read (a folder) cannot be loaded.
        warn((FileExists(path) ? std::string(Tr(kLoadError)) : std::string(kFileNotFound)) + path);
        return;
    }
    char buffer[kMaxLineLength + 1];
    while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
        // fgets keeps the line break and stops at 1023 characters, so a line of 2000 becomes
        // samples of 1023 and 977.
        m_samples.push_back(WithoutLineBreak(buffer));
    }
    // fgets returns null at the end of the file and on an error alike. Lines read before an error
    // stay queued and are still handed out.
    if (std::ferror(file.get())) {
        warn(std::string(Tr(kLoadError)) + path);
    }
}

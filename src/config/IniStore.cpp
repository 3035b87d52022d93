// The settings store: INI files read and written key by key, each pass whole under one lock.
#include "config/IniStore.h"

#include <cctype>
#include <mutex>
#include <optional>

#include "base/Numbers.h"
#include "config/IniDocument.h"
#include "platform/Files.h"

namespace {

// Reads or edits a setting by loading the whole file into a CIniDocument and, after an edit,
// writing the whole text back. Nothing is cached between calls, so a change made to the file by
// hand is seen by the next read. The mutex guards both the file passes and g_iniPath and is not
// recursive: functions built on ReadIniString, WriteIniString or EditFile must not lock it
// themselves. CIniBatch only gathers entries; lock and file come into play in WriteIniBatch.
std::mutex g_storeMutex;
std::string g_iniPath;

// May return a reference to g_iniPath itself, so the caller must hold g_storeMutex for as long as
// it uses the result.
const std::string& Resolve(const std::string& file) {
    return file.empty() ? g_iniPath : file;
}

// Callers hold g_storeMutex.
std::optional<std::string> ReadValue(std::string_view section, std::string_view key,
                                     const std::string& file) {
    std::string contents;
    // Any result but Read looks like a missing key to the caller, which then falls back to its
    // default.
    if (ReadWholeFile(Resolve(file), contents) != ReadResult::Read) {
        return std::nullopt;
    }
    return CIniDocument(contents).Find(section, key);
}

// Applies an edit to the file's current text and writes the result. A file that exists but cannot
// be read is left alone: writing it anew would drop every key it holds.
template <typename Edit> void EditFile(const std::string& file, Edit&& edit) {
    // Held from the read to the write; otherwise an edit from another thread in between would be
    // overwritten with the older text.
    std::lock_guard lock(g_storeMutex);
    const std::string& path = Resolve(file);
    if (path.empty()) {
        return;
    }
    std::string contents;
    const ReadResult read = ReadWholeFile(path, contents);
    if (read == ReadResult::Failed) {
        return;
    }
    CIniDocument document(contents);
    // The edit tells whether there is something to write, so deleting a key that is not there
    // leaves the file untouched.
    if (edit(document)) {
        ReplaceFileContents(path, document.Text());
    }
}

std::string BoolText(bool value) {
    return value ? "1" : "0";
}

} // namespace

void SetIniPath(const std::string& path) {
    // Writes are never held back, so there is nothing to flush to the previous file.
    std::lock_guard lock(g_storeMutex);
    g_iniPath = path;
}

std::string GetIniPath() {
    std::lock_guard lock(g_storeMutex);
    // The copy is made under the lock, so a later SetIniPath does not affect the caller's string.
    return g_iniPath;
}

int ReadIniInt(std::string_view section, std::string_view key, int defaultValue, const std::string& file) {
    std::lock_guard lock(g_storeMutex);
    const auto value = ReadValue(section, key, file);
    // "Key=" counts as unset here, while ReadIniString returns its empty text.
    if (!value || value->empty()) {
        return defaultValue;
    }
    // Text that does not begin with a number reads as 0; numbers beyond 32 bits saturate.
    int number = 0;
    // ReadLeadingInt moves this view past the number. What remains is ignored, so "12 px" reads as
    // 12.
    std::string_view text = *value;
    ReadLeadingInt(text, number);
    return number;
}

std::string ReadIniString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          const std::string& file) {
    std::lock_guard lock(g_storeMutex);
    auto value = ReadValue(section, key, file);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool ReadIniBool(std::string_view section, std::string_view key, bool defaultValue, const std::string& file) {
    // The default goes in as text, so a missing key passes through the same first-letter test as a
    // stored value.
    const std::string text = ReadIniString(section, key, defaultValue ? "YES" : "NO", file);
    if (text.empty()) {
        return defaultValue;
    }
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // accented bytes can be where char is signed.
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
    return first == '1' || first == 'y' || first == 'o';
}

std::vector<std::string> ReadIniKeys(std::string_view section, const std::string& file) {
    std::lock_guard lock(g_storeMutex);
    std::string contents;
    if (ReadWholeFile(Resolve(file), contents) != ReadResult::Read) {
        return {};
    }
    return CIniDocument(contents).Keys(section);
}

void WriteIniInt(std::string_view section, std::string_view key, int value, const std::string& file) {
    WriteIniString(section, key, std::to_string(value), file);
}

void WriteIniString(std::string_view section, std::string_view key, std::string_view text,
                    const std::string& file) {
    EditFile(file, [&](CIniDocument& document) {
        document.Set(section, key, text);
        return true;
    });
}

void WriteIniBool(std::string_view section, std::string_view key, bool value, const std::string& file) {
    WriteIniString(section, key, BoolText(value), file);
}

void DeleteIniKey(std::string_view section, std::string_view key, const std::string& file) {
    EditFile(file, [&](CIniDocument& document) { return document.Remove(section, key); });
}

void CIniBatch::WriteInt(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void CIniBatch::WriteString(std::string_view section, std::string_view key, std::string_view text) {
    // The entry owns copies, so the caller's views need to last only for this call.
    m_entries.push_back({std::string(section), std::string(key), std::string(text)});
}

void CIniBatch::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, BoolText(value));
}

void WriteIniBatch(const CIniBatch& batch, const std::string& file) {
    // Without this return an empty batch would still rewrite the file, since the edit below always
    // returns true.
    if (batch.Entries().empty()) {
        return;
    }
    EditFile(file, [&](CIniDocument& document) {
        for (const auto& entry : batch.Entries()) {
            // When a key was added twice, the later value replaces the earlier one.
            document.Set(entry.section, entry.key, entry.value);
        }
        return true;
    });
}

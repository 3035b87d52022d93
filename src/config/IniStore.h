#pragma once

#include <string>
#include <string_view>
#include <vector>

// The settings store: INI files read and written key by key. Every operation names its file; an
// empty file name means the settings file set with SetIniPath. Each operation is one complete pass
// over the file under a process-wide lock, so operations from two threads never interleave inside
// a file. Writes go through a temporary file and a rename; a write that fails leaves the old file
// as it was and is otherwise ignored, and the caller goes on with its in-memory value.

void SetIniPath(const std::string& path);
std::string GetIniPath();

// A missing key or an empty value gives the default; a value that does not begin with a number
// gives 0.
int ReadIniInt(std::string_view section, std::string_view key, int defaultValue,
               const std::string& file = {});
// The value with blanks at both ends dropped, at most 2047 characters; a missing key gives the default.
std::string ReadIniString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          const std::string& file = {});
// True when the value starts with '1', 'y' or 'o' (any case); an empty value gives the default.
bool ReadIniBool(std::string_view section, std::string_view key, bool defaultValue,
                 const std::string& file = {});

// The names of the section's keys, in file order; none for a missing file or section.
std::vector<std::string> ReadIniKeys(std::string_view section, const std::string& file = {});

void WriteIniInt(std::string_view section, std::string_view key, int value, const std::string& file = {});
void WriteIniString(std::string_view section, std::string_view key, std::string_view text,
                    const std::string& file = {});
// Writes "1" or "0".
void WriteIniBool(std::string_view section, std::string_view key, bool value, const std::string& file = {});

void DeleteIniKey(std::string_view section, std::string_view key, const std::string& file = {});

// Several writes gathered and applied to the file in one pass, in the order they were added.
class CIniBatch {
public:
    void WriteInt(std::string_view section, std::string_view key, int value);
    void WriteString(std::string_view section, std::string_view key, std::string_view text);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

void WriteIniBatch(const CIniBatch& batch, const std::string& file = {});

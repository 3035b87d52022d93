#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A settings file held as its lines, so that edits keep every other byte as it was: comments,
// unknown keys, blank lines, spacing and line ends. Section and key names match without regard to
// letter case; a value is the text after the first '=' with blanks at both ends dropped.
class CIniDocument {
public:
    static constexpr size_t kMaxValueLength = 2047;

    explicit CIniDocument(std::string_view text = {});

    // The value of the key in the first section of that name, cut to kMaxValueLength characters.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The names of the keys of the first section of that name, in file order.
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the value in place, or adds the key (and the section) when missing. A line break
    // in the value would split it into lines the next read cannot match, so the value ends there.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's line; returns false when there was none.
    bool Remove(std::string_view section, std::string_view key);

    std::string Text() const;

private:
    struct Line {
        std::string text; // without the line end
        std::string end;  // "\n", "\r\n" or empty for a last line without one
    };
    struct KeyLine {
        size_t index;
        size_t valueStart;
        size_t valueEnd;
    };

    // Index of the section's header line, or npos.
    size_t FindSection(std::string_view section) const;
    std::optional<KeyLine> FindKey(size_t sectionLine, std::string_view key) const;
    // One past the section's last line that is neither blank nor a comment.
    size_t InsertionPoint(size_t sectionLine) const;
    void Insert(size_t index, std::string text);

    std::vector<Line> m_lines;
    std::string m_newLine = "\n";
};

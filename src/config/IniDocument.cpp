// A settings file held as its lines, so that an edit keeps every other byte as it was.
#include "config/IniDocument.h"

#include <algorithm>

#include "base/Tokens.h"

namespace {

// Splits INI text into lines, each stored with its own line end, and finds or changes single keys
// by walking those lines. A lookup or edit first finds the section header, then the key line below
// it, and works with offsets into the raw line, so the text around a value survives. No index is
// kept between calls: a line number from FindSection or FindKey holds only until the next insert
// or erase. Text() joins the lines again and, without edits, gives back the input byte for byte.
constexpr size_t npos = std::string::npos;

// Folds A to Z only, whatever the locale; accented letters must match byte for byte.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The name of a "[name]" line, without the blanks around it.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    // A '[' without a ']' makes no header, so such a line does not end a section either. Text
    // after the ']' is ignored: "[ Main ] x" gives "Main".
    const size_t close = trimmed.find(']');
    if (close == npos) {
        return std::nullopt;
    }
    return Trim(trimmed.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

std::string_view CutAtLineBreak(std::string_view value) {
    const size_t cut = value.find_first_of("\r\n");
    return cut == npos ? value : value.substr(0, cut);
}

} // namespace

CIniDocument::CIniDocument(std::string_view text) {
    size_t start = 0;
    // "a=1\r\nb=2" becomes "a=1" with end "\r\n" and "b=2" with an empty end. A final line feed
    // adds no empty line after it, because start then equals the size.
    while (start < text.size()) {
        const size_t lf = text.find('\n', start);
        std::string_view body = text.substr(start, lf == npos ? npos : lf - start);
        std::string end;
        if (lf != npos) {
            end = "\n";
            if (!body.empty() && body.back() == '\r') {
                body.remove_suffix(1);
                end = "\r\n";
            }
        }
        m_lines.push_back({std::string(body), std::move(end)});
        start = lf == npos ? text.size() : lf + 1;
    }
    // New lines follow the file's own line ends.
    if (!m_lines.empty() && m_lines.front().end == "\r\n") {
        m_newLine = "\r\n";
    }
}

size_t CIniDocument::FindSection(std::string_view section) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = SectionName(m_lines[i].text);
        if (name && SameName(*name, section)) {
            return i;
        }
    }
    return npos;
}

std::optional<CIniDocument::KeyLine> CIniDocument::FindKey(size_t sectionLine, std::string_view key) const {
    for (size_t i = sectionLine + 1; i < m_lines.size(); ++i) {
        const std::string& text = m_lines[i].text;
        // The next header ends the search, so a key of the same name in a later section is never
        // taken for this one. Within the section the first match wins.
        if (SectionName(text)) {
            break;
        }
        const size_t equals = text.find('=');
        if (equals == npos || IsComment(text) ||
            !SameName(Trim(std::string_view(text).substr(0, equals)), key)) {
            continue;
        }
        const std::string_view afterEquals = std::string_view(text).substr(equals + 1);
        const std::string_view value = Trim(afterEquals);
        // Trim returns a view into the line, so the pointer difference is the value's offset: in
        // "Key = 12 " it starts at 6 and ends at 8. An empty value is placed right after the '='
        // instead of relying on its pointer.
        const size_t valueStart =
            value.empty() ? equals + 1 : static_cast<size_t>(value.data() - text.data());
        return KeyLine{i, valueStart, valueStart + value.size()};
    }
    return std::nullopt;
}

size_t CIniDocument::InsertionPoint(size_t sectionLine) const {
    size_t point = sectionLine + 1;
    for (size_t i = sectionLine + 1; i < m_lines.size() && !SectionName(m_lines[i].text); ++i) {
        // Blank lines and comments at the end of a section usually introduce the next one.
        if (!Trim(m_lines[i].text).empty() && !IsComment(m_lines[i].text)) {
            // With the header at index 3, keys at 4 and 5, a blank line at 6 and the next header
            // at 7, the result is 6. A section without keys gives the line right below its header.
            point = i + 1;
        }
    }
    return point;
}

void CIniDocument::Insert(size_t index, std::string text) {
    // The line before the new one may be a last line without a line end.
    if (index > 0 && m_lines[index - 1].end.empty()) {
        m_lines[index - 1].end = m_newLine;
    }
    // Lines from this index on move down by one. The new line always gets a line end, even as the
    // last one.
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), Line{std::move(text), m_newLine});
}

std::optional<std::string> CIniDocument::Find(std::string_view section, std::string_view key) const {
    const size_t sectionLine = FindSection(section);
    if (sectionLine == npos) {
        return std::nullopt;
    }
    const auto found = FindKey(sectionLine, key);
    if (!found) {
        return std::nullopt;
    }
    const std::string& text = m_lines[found->index].text;
    // Only the returned copy is cut; the line in the document keeps its full value.
    const size_t length = std::min(found->valueEnd - found->valueStart, kMaxValueLength);
    return text.substr(found->valueStart, length);
}

std::vector<std::string> CIniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const size_t sectionLine = FindSection(section);
    if (sectionLine == npos) {
        return keys;
    }
    for (size_t i = sectionLine + 1; i < m_lines.size() && !SectionName(m_lines[i].text); ++i) {
        const std::string& text = m_lines[i].text;
        const size_t equals = text.find('=');
        if (equals != npos && !IsComment(text)) {
            // A key that occurs twice is listed twice, although Find reads only the first.
            keys.emplace_back(Trim(std::string_view(text).substr(0, equals)));
        }
    }
    return keys;
}

void CIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    value = CutAtLineBreak(value);
    size_t sectionLine = FindSection(section);
    if (sectionLine == npos) {
        // A blank line sets a new section apart, unless the document is empty or already ends with
        // a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty()) {
            Insert(m_lines.size(), {});
        }
        Insert(m_lines.size(), "[" + std::string(section) + "]");
        sectionLine = m_lines.size() - 1;
    }
    if (const auto found = FindKey(sectionLine, key)) {
        std::string& text = m_lines[found->index].text;
        // Only the value's own characters change: setting 7 in "Key = 12 " gives "Key = 7 ".
        text.replace(found->valueStart, found->valueEnd - found->valueStart, value);
        return;
    }
    Insert(InsertionPoint(sectionLine), std::string(key) + "=" + std::string(value));
}

bool CIniDocument::Remove(std::string_view section, std::string_view key) {
    const size_t sectionLine = FindSection(section);
    if (sectionLine == npos) {
        return false;
    }
    const auto found = FindKey(sectionLine, key);
    if (!found) {
        return false;
    }
    // Comments above the key stay. If the section holds the key a second time, that line is the
    // one found from now on.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(found->index));
    return true;
}

std::string CIniDocument::Text() const {
    std::string text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += line.end;
    }
    return text;
}

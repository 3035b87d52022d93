// Which detections are shown: detector and pass filters, read from and written to their text form.
#include "intake/DetectionFilters.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "base/Numbers.h"
#include "base/Tokens.h"

namespace {

// Keeps three parallel pairs of detector and pass lists, and tests a detection against them.
// Loading cuts the text at its marks and hands each part to SetDetectors or SetPasses, which store
// their own copies, with passes in one normal form. Writing and matching then work on that form,
// and matching reads a pass with the same ReadPassItem as loading. One trace hook, shared by the
// whole program, is told the reason for a decision.
constexpr std::string_view kItemSeparators = ",./ ";
constexpr char kPassesMark = '\xA4';

// Created at the first call, so a hook can be set even while other static objects are being built.
// Access takes no lock.
DetectionTraceHook& TraceHook() {
    static DetectionTraceHook hook;
    return hook;
}

// A printf-style function rather than a template, so the compiler checks every format against its
// arguments.
__attribute__((format(gnu_printf, 1, 2))) void Trace(const char* format, ...) {
    const DetectionTraceHook& hook = TraceHook();
    if (!hook) {
        return;
    }
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The hook gets a view of this stack buffer, at most 255 characters, so it must copy what it
    // wants to keep.
    hook(text);
}

} // namespace

std::string WithPassRangeMarks(std::string_view item) {
    std::string marked(item);
    std::replace(marked.begin(), marked.end(), '-', kPassRangeMark);
    return marked;
}

// Gives the bounds in the order written: "3-5" gives 3 and 5, "5-3" gives 5 and 3, and SetPasses
// puts them in order.
bool ReadPassItem(std::string_view item, int& first, int& last) {
    const std::string marked = WithPassRangeMarks(item);
    std::string_view rest = marked;
    if (!ReadLeadingInt(rest, first)) {
        return false;
    }
    // A lone number is a range of one: "7" gives 7 and 7.
    last = first;
    if (rest.starts_with(kPassRangeMark)) {
        rest.remove_prefix(1);
        ReadLeadingInt(rest, last);
    }
    return true;
}

// The items are views into the caller's text, which must outlive them.
std::vector<std::string_view> FilterListItems(std::string_view text) {
    std::vector<std::string_view> tokens;
    SplitTokenViews(Trim(text), kItemSeparators, tokens);
    std::vector<std::string_view> items;
    for (std::string_view token : tokens) {
        // Neighbouring separators, as in "A, B", can leave an empty piece. Stored as a detector,
        // it would make IsEmpty false.
        if (!Trim(token).empty()) {
            items.push_back(Trim(token));
        }
    }
    return items;
}

namespace {

std::string Join(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        if (!joined.empty()) {
            joined += ',';
        }
        joined += item;
    }
    return joined;
}

} // namespace

void SetDetectionTraceHook(DetectionTraceHook hook) {
    TraceHook() = std::move(hook);
}

void CDetectionFilters::Clear() {
    *this = CDetectionFilters{};
}

// Only detectors count: passes without a detector restrict nothing, and ToString leaves them out
// too.
bool CDetectionFilters::IsEmpty() const {
    return std::all_of(m_detectors.begin(), m_detectors.end(), [](const auto& list) { return list.empty(); });
}

void CDetectionFilters::SetDetectors(size_t entry, std::string_view text) {
    if (entry >= kEntryCount) {
        return;
    }
    const std::vector<std::string_view> items = FilterListItems(text);
    m_detectors[entry].assign(items.begin(), items.end());
}

// Replaces the entry's passes. When no item is readable the list stays empty, which IsDisplayed
// takes as every pass.
void CDetectionFilters::SetPasses(size_t entry, std::string_view text) {
    if (entry >= kEntryCount) {
        return;
    }
    std::vector<std::string>& passes = m_passes[entry];
    passes.clear();
    for (std::string_view item : FilterListItems(text)) {
        int first = 0;
        int last = 0;
        if (!ReadPassItem(item, first, last)) {
            continue;
        }
        // "5-3" is stored as "3-5" and "4-4" as "4", so filters that differ only in this way
        // compare equal.
        passes.push_back(first == last ? std::to_string(first)
                                       : std::to_string(std::min(first, last)) + "-" +
                                             std::to_string(std::max(first, last)));
    }
}

const std::vector<std::string>& CDetectionFilters::Detectors(size_t entry) const {
    // Static, because the caller gets a reference that must stay valid after the return.
    static const std::vector<std::string> kNone;
    return entry < kEntryCount ? m_detectors[entry] : kNone;
}

const std::vector<std::string>& CDetectionFilters::Passes(size_t entry) const {
    static const std::vector<std::string> kNone;
    return entry < kEntryCount ? m_passes[entry] : kNone;
}

std::string CDetectionFilters::JoinDetectors(size_t entry) const {
    return Join(Detectors(entry));
}

std::string CDetectionFilters::JoinPasses(size_t entry) const {
    return Join(Passes(entry));
}

// With 0xA4 written as #, "Run|A,B#1-3\C" gives the race name "Run", detectors A and B with passes
// 1-3 in entry 0, and C with no passes in entry 1.
bool CDetectionFilters::FromString(std::string_view text) {
    // Without this, the race name and entries that the new text does not mention would survive
    // from an earlier load.
    Clear();
    text = Trim(text);
    if (text.empty()) {
        return true;
    }
    std::vector<std::string_view> pieces;
    SplitTokenViews(text, "|", pieces);
    std::string_view body = pieces.empty() ? std::string_view{} : pieces[0];
    if (pieces.size() >= 2) {
        m_raceName = Trim(pieces[0]);
        body = pieces[1];
    }
    std::vector<std::string_view> entries;
    SplitTokenViews(body, "\\", entries);
    std::vector<std::string_view> parts;
    for (size_t entry = 0; entry < std::min(entries.size(), kEntryCount); ++entry) {
        SplitTokenViews(entries[entry], std::string_view(&kPassesMark, 1), parts);
        if (!parts.empty()) {
            SetDetectors(entry, parts[0]);
        }
        if (parts.size() >= 2) {
            SetPasses(entry, parts[1]);
        }
    }
    return true;
}

std::string CDetectionFilters::ToString() const {
    std::string text;
    for (size_t entry = 0; entry < kEntryCount; ++entry) {
        // Skipped entries leave no gap: with only entry 1 filled the text holds just that entry,
        // and FromString reads it back as entry 0.
        if (m_detectors[entry].empty()) {
            continue;
        }
        if (!text.empty()) {
            text += '\\';
        }
        text += Join(m_detectors[entry]);
        if (!m_passes[entry].empty()) {
            text += kPassesMark;
            text += Join(m_passes[entry]);
        }
    }
    return text;
}

bool CDetectionFilters::IsDisplayed(std::string_view detector, int pass) const {
    if (detector.empty() || detector == "xx" || detector == "XX") {
        Trace("Detector is empty or XX. IsDisplayed: true");
        return true;
    }
    if (IsEmpty()) {
        Trace("No filter. IsDisplayed: true");
        return true;
    }
    for (size_t entry = 0; entry < kEntryCount; ++entry) {
        const auto& detectors = m_detectors[entry];
        // Identifiers must match exactly, case included. A pass that misses here does not reject:
        // with A for 1-2 in one entry and A for 5 in the next, pass 5 is still accepted.
        if (std::find(detectors.begin(), detectors.end(), detector) == detectors.end()) {
            continue;
        }
        if (m_passes[entry].empty()) {
            Trace("Detector found, but no pass defined. IsDisplayed: true");
            return true;
        }
        for (const std::string& item : m_passes[entry]) {
            int first = 0;
            int last = 0;
            // Both ends belong to the range, so "3-5" accepts 3, 4 and 5. This relies on SetPasses
            // having stored the smaller number first.
            if (ReadPassItem(item, first, last) && first <= pass && pass <= last) {
                Trace("Detector found, pass is %d, pass >= %d and  pass <= %d. IsDisplayed: true", pass,
                      first, last);
                return true;
            }
        }
    }
    // The detector text may be long; the trace keeps what fits.
    Trace("Other situation for detector %.*s and pass %d. IsDisplayed: FALSE",
          static_cast<int>(detector.size()), detector.data(), pass);
    return false;
}

// Cuts the received byte stream into lines, dropping those that are too long.
#include "intake/LineFraming.h"

std::string_view FrameText(std::string_view bytes) {
    // Cutting at the zero first exposes the carriage returns before it: "ab\r\0x" gives "ab".
    bytes = bytes.substr(0, bytes.find('\0'));
    while (!bytes.empty() && bytes.back() == '\r') {
        bytes.remove_suffix(1);
    }
    return bytes;
}

void CLineSplitter::Reset() {
    m_pending.clear();
    m_length = 0;
}

void CLineSplitter::Take(std::string_view bytes) {
    m_length += bytes.size();
    if (m_length <= kMaxLineLength) {
        m_pending.append(bytes);
    } else {
        // The length keeps counting after the text is dropped, so 4000 bytes and then 200 give
        // TooLong with length 4200.
        m_pending.clear();
    }
}

FramedLine CLineSplitter::Finish(std::string_view tail) {
    if (m_length == 0) {
        // Nothing kept from earlier blocks: the line is read in place, without a copy.
        if (tail.empty()) {
            return {FrameStatus::EmptyLine, {}, 0};
        }
        if (tail.size() > kMaxLineLength) {
            return {FrameStatus::TooLong, {}, tail.size()};
        }
        return {FrameStatus::Line, FrameText(tail), tail.size()};
    }
    Take(tail);
    if (m_length > kMaxLineLength) {
        return {FrameStatus::TooLong, {}, m_length};
    }
    return {FrameStatus::Line, FrameText(m_pending), m_length};
}

// Reads an HTTP request's head from the bytes received so far, for the web server's early checks.
#include "base/RequestHead.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/Tokens.h"

namespace {

// Sorts the bytes received so far into wait, refuse or read. ReadRequestHead first compares them
// with the allowed starts, then looks for the blank line within the size limit, and only for a
// complete head lets ReadHeaders fill in the rest. ReadHeaders can still turn a whole head into a
// foreign one. Nothing is kept between calls, so the caller passes everything from the request's
// first byte each time.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether `arrived` is, or may still become, the start of a request the server answers.
HeadState StartState(std::string_view arrived, std::span<const std::string_view> starts) {
    bool possible = false;
    for (const std::string_view start : starts) {
        const std::size_t compared = std::min(arrived.size(), start.size());
        // Only the bytes both sides have are compared: with "GET " allowed, "GE" is Partial, "GEX"
        // Foreign and "GET /" Whole. Whole means here that the start fits, not that the head has
        // ended.
        if (arrived.substr(0, compared) == start.substr(0, compared)) {
            if (compared == start.size()) {
                return HeadState::Whole;
            }
            possible = true;
        }
    }
    return possible ? HeadState::Partial : HeadState::Foreign;
}

// Where the head ends (after its blank line), or npos. Bare line feeds end lines too, as the HTTP
// server's own parser takes them.
std::size_t HeadEnd(std::string_view arrived) {
    for (std::size_t at = arrived.find('\n'); at != std::string_view::npos; at = arrived.find('\n', at + 1)) {
        if (at + 1 < arrived.size() && arrived[at + 1] == '\n') {
            return at + 2;
        }
        // With "\r\n\r\n" at offsets 10 to 13, the line feed at 11 matches here and the head is 14
        // bytes long. While byte 13 is still to come, no end is found.
        if (at + 2 < arrived.size() && arrived[at + 1] == '\r' && arrived[at + 2] == '\n') {
            return at + 3;
        }
    }
    return std::string_view::npos;
}

bool HasToken(std::string_view list, std::string_view token) {
    std::vector<std::string_view> tokens;
    SplitTokenViews(list, ",", tokens);
    return std::any_of(tokens.begin(), tokens.end(),
                       [&](std::string_view each) { return SameLetters(Trim(each), token); });
}

// A Content-Length of digits only; none when it is not one.
std::optional<std::size_t> ReadLength(std::string_view value) {
    // Nine digits stay below 1,000,000,000, which fits even a 32-bit unsigned long, so std::stoul
    // meets neither a malformed nor an out-of-range number.
    if (value.empty() || value.size() > 9 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoul(std::string(value)));
}

void ReadHeaders(std::string_view head, CRequestHead& read) {
    std::vector<std::string_view> lines;
    SplitTokenViews(head, "\n", lines);
    // Splitting at line feeds leaves the carriage return on the line, and ends_with would fail
    // with it there.
    const std::string_view requestLine = lines.empty() ? std::string_view() : Trim(lines.front());
    const bool http10 = requestLine.ends_with(" HTTP/1.0");
    bool keepAlive = false;
    int hosts = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (SameLetters(name, "host")) {
            ++hosts;
            read.host = HostOfHeader(value);
        } else if (SameLetters(name, "content-length")) {
            const std::optional<std::size_t> length = ReadLength(value);
            // A good length keeps the state as it is, so it cannot undo a Foreign set by an
            // earlier header.
            read.state = length ? read.state : HeadState::Foreign;
            read.bodySize = length.value_or(0);
        } else if (SameLetters(name, "transfer-encoding")) {
            // No answered request comes with a body of unknown length.
            read.state = HeadState::Foreign;
        } else if (SameLetters(name, "connection")) {
            read.closeAfter = read.closeAfter || HasToken(value, "close");
            keepAlive = keepAlive || HasToken(value, "keep-alive");
        }
    }
    // A missing Host header is not a bad one: the host just stays empty. The state stays as it was
    // too, so callers must look at badHost separately.
    read.badHost = hosts > 1 || (hosts == 1 && read.host.empty());
    // Decided after the loop, since "keep-alive" may stand in any header line. An explicit "close"
    // wins over it.
    read.closeAfter = read.closeAfter || (http10 && !keepAlive);
}

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

} // namespace

CRequestHead ReadRequestHead(std::string_view arrived, std::span<const std::string_view> starts,
                             std::size_t maxBytes) {
    CRequestHead read;
    read.state = StartState(arrived, starts);
    if (read.state != HeadState::Whole) {
        return read;
    }
    // The blank line must end within maxBytes: with a limit of 100, a head of 101 bytes is Partial
    // while 60 have arrived and TooLarge from 100 on.
    const std::size_t end = HeadEnd(arrived.substr(0, maxBytes));
    if (end == std::string_view::npos) {
        read.state = arrived.size() >= maxBytes ? HeadState::TooLarge : HeadState::Partial;
        return read;
    }
    read.size = end;
    read.state = HeadState::Whole;
    ReadHeaders(arrived.substr(0, end), read);
    return read;
}

std::string HostOfHeader(std::string_view value) {
    std::string_view host = value;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || (close + 1 < host.size() && host[close + 1] != ':')) {
            return {};
        }
        host = host.substr(0, close + 1);
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        // The last colon splits off the port: "a:b:80" leaves "a:b", which the character check
        // below refuses. An empty port, as in "name:", is accepted.
        const std::string_view port = host.substr(colon + 1);
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return {};
        }
        host = host.substr(0, colon);
    }
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    const bool bracketed = host.starts_with('[');
    // A bracketed host was cut right after its "]", so it has at least two characters and the
    // subtraction cannot wrap; "[]" leaves nothing inside and is refused.
    const std::string_view inside = bracketed ? host.substr(1, host.size() - 2) : host;
    // A name's labels are never empty: "a..b", ".a" and "a.." name no host.
    const bool labelled = bracketed || (!inside.starts_with('.') && !inside.ends_with('.') &&
                                        inside.find("..") == std::string_view::npos);
    const bool plain = !inside.empty() && labelled && std::all_of(inside.begin(), inside.end(), [&](char c) {
        return IsHostCharacter(c) || (bracketed && c == ':');
    });
    if (!plain) {
        return {};
    }
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

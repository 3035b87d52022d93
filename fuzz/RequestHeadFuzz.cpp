// Arbitrary bytes as what a client has sent of a request so far: the head is read without a fault,
// and no decision is made that more bytes could still change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/RequestHead.h"

namespace {

constexpr std::string_view kStarts[] = {"GET ", "POST /control/command "};

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the longest head allowed.
    const std::size_t maxBytes = 8 + std::size_t{data[0]} * 8;
    const std::string_view arrived(reinterpret_cast<const char*>(data) + 1, size - 1);
    const CRequestHead head = ReadRequestHead(arrived, kStarts, maxBytes);
    const std::string more = std::string(arrived) + "\r\n\r\nGET / HTTP/1.1\r\n\r\n";
    const HeadState later = ReadRequestHead(more, kStarts, maxBytes).state;
    switch (head.state) {
    case HeadState::Whole:
        Require(head.size <= arrived.size() && head.size <= maxBytes && later == HeadState::Whole);
        // Every shorter part of the head is waited on.
        for (std::size_t cut = 0; cut < head.size && cut < 512; ++cut) {
            const HeadState part = ReadRequestHead(arrived.substr(0, cut), kStarts, maxBytes).state;
            Require(part == HeadState::Partial || part == HeadState::Foreign);
        }
        Require(head.host.empty() || HostOfHeader(head.host) == head.host);
        break;
    case HeadState::Foreign:
    case HeadState::TooLarge:
        // Final: more bytes change nothing.
        Require(later == head.state);
        break;
    case HeadState::Partial:
        Require(arrived.size() < maxBytes);
        break;
    }
    const std::string host = HostOfHeader(arrived);
    Require(host.empty() || HostOfHeader(host) == host);
    for (const char c : host) {
        Require(!(c >= 'A' && c <= 'Z') && static_cast<unsigned char>(c) > ' ');
    }
    return 0;
}

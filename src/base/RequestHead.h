#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// What the bytes a client has sent so far make of an HTTP request's head (its request line and
// headers), read before the HTTP server parses it, so that what the server never answers is
// turned away early and cheaply.
enum class HeadState {
    // May still become a request the server answers: wait for more bytes.
    Partial,
    // A whole head, read below.
    Whole,
    // Not a request the server answers (another method, another protocol, a body of no length).
    Foreign,
    // Longer than allowed without its end.
    TooLarge,
};

struct CRequestHead {
    HeadState state = HeadState::Partial;
    // Bytes of the head, its closing blank line included (a whole head only).
    std::size_t size = 0;
    // Bytes of the body that follows, as Content-Length says (0 without one).
    std::size_t bodySize = 0;
    // The Host header's name or address without the port, in lower case and without a final dot;
    // empty when there is none.
    std::string host;
    // More than one Host header, or one that names no host.
    bool badHost = false;
    // The client wants the connection closed after the answer: "Connection: close", or HTTP/1.0
    // without "Connection: keep-alive".
    bool closeAfter = false;
};

// The request starts the server answer (each exactly, method and space included: "GET ").
CRequestHead ReadRequestHead(std::string_view arrived, std::span<const std::string_view> starts,
                             std::size_t maxBytes);

// The host of a Host header's value ("name:port", "[v6]:port", "1.2.3.4"), in lower case and
// without a final dot; empty when the value is not one.
std::string HostOfHeader(std::string_view value);

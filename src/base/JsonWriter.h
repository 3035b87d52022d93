#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/allocators.h>
#include <rapidjson/writer.h>

// The bytes of a document as the writer makes them: a string written through a pointer, grown
// by halves, cut to its length when taken.
class CJsonOutput {
public:
    using Ch = char;

    explicit CJsonOutput(std::size_t bytes) : m_allocator(m_stack, sizeof m_stack) { Grow(bytes); }
    CJsonOutput(const CJsonOutput&) = delete;
    CJsonOutput& operator=(const CJsonOutput&) = delete;

    void Put(char c) {
        if (m_at == m_end) {
            Grow(1);
        }
        *m_at++ = c;
    }
    void Append(const char* bytes, std::size_t count) {
        if (static_cast<std::size_t>(m_end - m_at) < count) {
            Grow(count);
        }
        std::memcpy(m_at, bytes, count);
        m_at += count;
    }
    void Flush() {}
    std::string Take();

private:
    void Grow(std::size_t bytes);

    std::string m_text;
    char* m_at = nullptr;
    char* m_end = nullptr;
    // Room for the writer's nesting stack (32 levels) in the writer itself: writing a short
    // message allocates nothing but its text. Deeper nesting takes memory from the heap.
    alignas(8) unsigned char m_stack[640];
    rapidjson::MemoryPoolAllocator<> m_allocator;

    friend class CJsonWriter;
};

// Writes one JSON document, value after value: RapidJSON's writer places the commas and colons
// and keeps the nesting. Strings are escaped here, so that every document keeps the bytes its
// readers know: the quote and the backslash escaped, each control character as \u00xx, every
// other byte as it is; text in Windows-1252, the core's encoding, leaves as UTF-8. Member names
// go through Key() before their value.
class CJsonWriter : private CJsonOutput,
                    private rapidjson::Writer<CJsonOutput, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                              rapidjson::MemoryPoolAllocator<>> {
    using Base = rapidjson::Writer<CJsonOutput, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                   rapidjson::MemoryPoolAllocator<>>;

public:
    // `bytes`: about what the document takes, so that its text grows seldom.
    explicit CJsonWriter(std::size_t bytes = 256) : CJsonOutput(bytes), Base(*this, &m_allocator) {}

    void StartObject() { Base::StartObject(); }
    void EndObject() { Base::EndObject(); }
    void StartArray() { Base::StartArray(); }
    void EndArray() { Base::EndArray(); }

    // A member's name, then its value. The program's own names are plain ASCII, with nothing
    // to escape: those are copied as they are.
    template <std::size_t N> CJsonWriter& Key(const char (&name)[N]) {
        assert(std::string_view(name).size() == N - 1 && IsPlain(name));
        Prefix(rapidjson::kStringType);
        Put('"');
        Append(name, N - 1);
        Put('"');
        return *this;
    }
    // Any name in UTF-8.
    CJsonWriter& Key(std::string_view name) {
        Prefix(rapidjson::kStringType);
        WriteUtf8(name);
        return *this;
    }
    CJsonWriter& Cp1252Key(std::string_view name) {
        Prefix(rapidjson::kStringType);
        WriteCp1252(name);
        return *this;
    }

    void String(std::string_view utf8) {
        Prefix(rapidjson::kStringType);
        WriteUtf8(utf8);
        EndValue(true);
    }
    void Cp1252String(std::string_view cp1252) {
        Prefix(rapidjson::kStringType);
        WriteCp1252(cp1252);
        EndValue(true);
    }
    void Int(std::int64_t value) { Int64(value); }
    void Uint(std::uint64_t value) { Uint64(value); }
    void Bool(bool value) { Base::Bool(value); }
    void Null() { Base::Null(); }
    // A number already written as JSON wants it.
    void Number(std::string_view json) { RawValue(json.data(), json.size(), rapidjson::kNumberType); }

    // The document, once whole; the writer is done with it.
    std::string Take() {
        assert(IsComplete());
        return CJsonOutput::Take();
    }

private:
    static bool IsPlain(std::string_view name) {
        return std::none_of(name.begin(), name.end(), [](char c) {
            return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ||
                   static_cast<unsigned char>(c) >= 0x80;
        });
    }
    // The text quoted and escaped.
    void WriteUtf8(std::string_view text);
    void WriteCp1252(std::string_view text);
};

// {"error":"<error>"}, with the version of the document's format first when it has one:
// {"version":1,"error":"<error>"}. The error is in UTF-8.
std::string ErrorDocument(std::string_view error, std::optional<int> version = std::nullopt);

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/allocators.h>
#include <rapidjson/writer.h>

#include "base/Json.h"

// Where the writer puts its bytes: the end of a string the caller owns.
class CJsonOutput {
public:
    using Ch = char;

    explicit CJsonOutput(std::string& text) : m_text(text) {}
    void Put(char c) { m_text.push_back(c); }
    void Flush() {}
    std::string& Text() { return m_text; }

private:
    std::string& m_text;
    // The writer's nesting stack, here so that a writer allocates nothing more than that stack.
    rapidjson::CrtAllocator m_allocator;

    friend class CJsonWriter;
};

// Writes JSON values in order at the end of a string: RapidJSON's writer places the commas and
// colons and keeps the nesting; the strings are escaped as base/Json.h says, so that every
// document keeps the bytes its readers know (\u00XX for each control character), and text in
// Windows-1252, the core's encoding, leaves as UTF-8. Member names go through Key() before their
// value.
class CJsonWriter : private CJsonOutput, private rapidjson::Writer<CJsonOutput> {
    using Base = rapidjson::Writer<CJsonOutput>;

public:
    explicit CJsonWriter(std::string& out) : CJsonOutput(out), Base(*this, &m_allocator) {}
    CJsonWriter(const CJsonWriter&) = delete;
    CJsonWriter& operator=(const CJsonWriter&) = delete;

    void StartObject() { Base::StartObject(); }
    void EndObject() { Base::EndObject(); }
    void StartArray() { Base::StartArray(); }
    void EndArray() { Base::EndArray(); }

    // A member's name in UTF-8 (the program's own names are ASCII), then its value.
    CJsonWriter& Key(std::string_view name) {
        Prefix(rapidjson::kStringType);
        AppendJsonString(Text(), name);
        return *this;
    }
    CJsonWriter& Cp1252Key(std::string_view name) {
        Prefix(rapidjson::kStringType);
        AppendCp1252JsonString(Text(), name);
        return *this;
    }

    void String(std::string_view utf8) {
        Prefix(rapidjson::kStringType);
        AppendJsonString(Text(), utf8);
        EndValue(true);
    }
    void Cp1252String(std::string_view cp1252) {
        Prefix(rapidjson::kStringType);
        AppendCp1252JsonString(Text(), cp1252);
        EndValue(true);
    }
    void Int(std::int64_t value) { Int64(value); }
    void Uint(std::uint64_t value) { Uint64(value); }
    void Bool(bool value) { Base::Bool(value); }
    void Null() { Base::Null(); }
    // A number already written as JSON wants it.
    void Number(std::string_view json) { RawValue(json.data(), json.size(), rapidjson::kNumberType); }

    // True once one whole value (the document) is written.
    bool Complete() const { return IsComplete(); }
};

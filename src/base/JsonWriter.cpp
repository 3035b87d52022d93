// The JSON writer's strings, escaped and converted the one way every document has them.
#include "base/JsonWriter.h"

#include <array>

#include "base/Windows1252.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// What a byte of the text asks for in a JSON string.
enum class ByteNeed : unsigned char { Copy, Escape, Convert };

// One table per encoding, so that the scan asks one question per byte.
constexpr std::array<ByteNeed, 256> Needs(bool convertHigh) {
    std::array<ByteNeed, 256> needs{};
    for (int byte = 0; byte < 256; ++byte) {
        if (byte < 0x20 || byte == '"' || byte == '\\') {
            needs[byte] = ByteNeed::Escape;
        } else if (convertHigh && byte >= 0x80) {
            needs[byte] = ByteNeed::Convert;
        }
    }
    return needs;
}

constexpr std::array<ByteNeed, 256> kUtf8Needs = Needs(false);
constexpr std::array<ByteNeed, 256> kCp1252Needs = Needs(true);

// The UTF-8 of each Windows-1252 byte from 0x80 on.
struct HighBytes {
    HighBytes() {
        for (std::size_t byte = 0; byte < utf8.size(); ++byte) {
            utf8[byte] = Cp1252ToUtf8(std::string(1, static_cast<char>(0x80 + byte)));
        }
    }
    std::array<std::string, 128> utf8;
};

const std::string& Utf8OfHighByte(unsigned char byte) {
    static const HighBytes table;
    return table.utf8[byte - 0x80];
}

} // namespace

// Copies the text a run at a time up to each byte that needs more than a copy.
template <typename Output>
void WriteQuoted(Output& out, std::string_view text, const std::array<ByteNeed, 256>& needs) {
    out.Put('"');
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* at = run; at != end; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        const ByteNeed need = needs[byte];
        if (need == ByteNeed::Copy) {
            continue;
        }
        out.Append(run, static_cast<std::size_t>(at - run));
        if (need == ByteNeed::Convert) {
            const std::string& utf8 = Utf8OfHighByte(byte);
            out.Append(utf8.data(), utf8.size());
        } else if (byte < 0x20) {
            const char escape[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
            out.Append(escape, sizeof escape);
        } else {
            const char escape[] = {'\\', *at};
            out.Append(escape, sizeof escape);
        }
        run = at + 1;
    }
    out.Append(run, static_cast<std::size_t>(end - run));
    out.Put('"');
}

std::string CJsonOutput::Take() {
    m_text.resize(static_cast<std::size_t>(m_at - m_text.data()));
    m_at = m_end = nullptr;
    return std::move(m_text);
}

void CJsonOutput::Grow(std::size_t bytes) {
    const std::size_t used = m_text.empty() ? 0 : static_cast<std::size_t>(m_at - m_text.data());
    m_text.resize(std::max(used + bytes, m_text.size() + m_text.size() / 2));
    m_at = m_text.data() + used;
    m_end = m_text.data() + m_text.size();
}

void CJsonWriter::WriteUtf8(std::string_view text) {
    WriteQuoted(static_cast<CJsonOutput&>(*this), text, kUtf8Needs);
}

void CJsonWriter::WriteCp1252(std::string_view text) {
    WriteQuoted(static_cast<CJsonOutput&>(*this), text, kCp1252Needs);
}

std::string ErrorDocument(std::string_view error, std::optional<int> version) {
    CJsonWriter json(64);
    json.StartObject();
    if (version) {
        json.Key("version").Int(*version);
    }
    json.Key("error").String(error);
    json.EndObject();
    return json.Take();
}

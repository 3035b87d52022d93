// The JSON writer: escaping from both encodings, nesting and numbers, the error documents.
#include "base/JsonWriter.h"

#include <gtest/gtest.h>

namespace {

// The same escapes whichever encoding the text comes in; Windows-1252 text leaves as UTF-8.
TEST(JsonWriterTest, EscapesWhatJsonForbidsAndConvertsWindows1252) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string utf8Json;
        std::string cp1252Json;
    };
    const Case cases[] = {
        {"plain", "MARTIN", "\"MARTIN\"", "\"MARTIN\""},
        {"empty", "", "\"\"", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "\"a\\\"b\\\\c\""},
        {"controls", std::string_view("\t\n\0\x1f", 4), "\"\\u0009\\u000a\\u0000\\u001f\"",
         "\"\\u0009\\u000a\\u0000\\u001f\""},
        {"accents and the euro", "L\xE9o \x80", "\"L\xE9o \x80\"", "\"L\xC3\xA9o \xE2\x82\xAC\""},
        {"an escape beside a converted byte", "\xE9\"\xE9", "\"\xE9\\\"\xE9\"", "\"\xC3\xA9\\\"\xC3\xA9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJsonWriter json;
        json.StartObject();
        json.Key(c.text).String(c.text);
        json.Cp1252Key(c.text).Cp1252String(c.text);
        json.EndObject();
        EXPECT_EQ(json.Take(),
                  "{" + c.utf8Json + ":" + c.utf8Json + "," + c.cp1252Json + ":" + c.cp1252Json + "}");
    }
}

} // namespace

// The writer keeps the commas and the nesting; numbers, booleans and null as JSON has them; a
// document longer than its first guess grows whole.
TEST(JsonWriterTest, WritesNestedValuesAndGrowsPastItsFirstSize) {
    CJsonWriter json(4);
    json.StartObject();
    json.Key("list").StartArray();
    json.Int(-9'000'000'000);
    json.Uint(18'446'744'073'709'551'615u);
    json.Bool(true);
    json.Null();
    json.Number("1.500");
    json.StartObject();
    json.EndObject();
    json.StartArray();
    json.EndArray();
    json.EndArray();
    json.Key("long").String(std::string(3000, 'x'));
    json.EndObject();
    EXPECT_EQ(json.Take(), "{\"list\":[-9000000000,18446744073709551615,true,null,1.500,{},[]],\"long\":\"" +
                               std::string(3000, 'x') + "\"}");
    EXPECT_EQ(ErrorDocument("no \"such\" address", 1),
              "{\"version\":1,\"error\":\"no \\\"such\\\" address\"}");
    EXPECT_EQ(ErrorDocument("busy"), "{\"error\":\"busy\"}");
}

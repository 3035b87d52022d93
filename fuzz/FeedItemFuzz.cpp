// Arbitrary records as the results feed writes them (keywords and values in Windows-1252, any
// bytes, any count): every item is valid JSON in UTF-8, as readers in browsers parse it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "JsonCheck.h"
#include "base/JsonWriter.h"
#include "intake/TagList.h"
#include "results/ResultsJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint64_t id = input.Byte();
    TagList record;
    while (!input.Empty()) {
        const std::string_view keyword = input.Field();
        record.Append(keyword, input.Field());
    }
    CJsonWriter itemJson;
    WriteListItem(itemJson, id, &record);
    const std::string item = itemJson.Take();
    CJsonWriter textJson;
    textJson.Cp1252String(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = textJson.Take();
    if (!JsonCheck::Valid(item) || !JsonCheck::Valid(text)) {
        std::abort();
    }
    return 0;
}

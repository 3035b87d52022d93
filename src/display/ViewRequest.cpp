#include "display/ViewRequest.h"

#include <charconv>

#include "image/FlagImages.h"
#include "platform/FileStamp.h"

namespace {

// A file name of the folder, never a long one: names come from the network.
constexpr std::size_t kMaxConfigName = 120;

std::optional<int> ReadSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMaxViewSide) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string ConfigFilePath(const std::string& configFolder, std::string_view name) {
    return configFolder + "/" + std::string(name) + ".mon";
}

CViewRequestResult ReadViewRequest(std::optional<std::string_view> config,
                                   std::optional<std::string_view> size, const std::string& configFolder) {
    CViewRequestResult result;
    if (size) {
        const std::size_t cross = size->find('x');
        const std::optional<int> width =
            cross == std::string_view::npos ? std::nullopt : ReadSide(size->substr(0, cross));
        const std::optional<int> height =
            cross == std::string_view::npos ? std::nullopt : ReadSide(size->substr(cross + 1));
        if (!width || !height) {
            result.error = ViewRequestError::BadSize;
            return result;
        }
        result.request.width = *width;
        result.request.height = *height;
    }
    if (config) {
        if (config->size() > kMaxConfigName || !IsPlainNation(*config) ||
            !GetFileStamp(ConfigFilePath(configFolder, *config))) {
            result.error = ViewRequestError::UnknownConfig;
            return result;
        }
        result.request.config = std::string(*config);
    }
    return result;
}

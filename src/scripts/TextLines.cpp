#include "scripts/TextLines.h"

namespace scripts {

std::vector<std::string> TextLines::split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = text.find('\r', at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            return lines;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
}

rt::Ref<rt::Array> TextLines::list(const std::string& text) {
    auto out = rt::Array::make();
    for (std::string& line : split(text)) out->push(std::move(line));
    return out;
}

}  // namespace scripts

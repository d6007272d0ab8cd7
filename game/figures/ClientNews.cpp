#include "game/figures/ClientNews.h"

#include "game/figures/JsonValue.h"

namespace nestora {

std::vector<std::string> ClientNews::getDescNews() {
    std::vector<std::string> out;
    for (const auto& r : list_) out.push_back(JsonValue::textAt(r, "desc_news"));
    return out;
}

}  // namespace nestora

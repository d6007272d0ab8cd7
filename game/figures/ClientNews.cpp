/*
 * Holds the news array and extracts its texts in order; a record without "desc_news" gives an
 * empty string, so positions still match the records.
 */
#include "game/figures/ClientNews.h"

#include "game/figures/JsonValue.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::vector<std::string> ClientNews::getDescNews() {
    std::vector<std::string> out;
    for (const auto& r : list_) out.push_back(JsonValue::textAt(r, "desc_news"));
    return out;
}

nlohmann::json ClientNews::list_ = nlohmann::json::array();

namespace {
const vexel::TestReset resetsClientNews{vexel::ResetStage::Services, &ClientNews::resetForTests};
}  // namespace

}  // namespace nestora

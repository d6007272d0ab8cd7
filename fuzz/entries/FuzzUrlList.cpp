// The address list the mob server sends at start-up. A list may replace the tables it names
// and nothing else; the address the list itself comes from never changes.

#include <array>
#include <string>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "game/net/UrlManager.h"
#include "vexel/codec/Json.h"

namespace nestora::fuzz {

namespace {
constexpr std::array<const char*, 5> kTables = {"domain", "domainMobServer", "cdn", "mailList",
                                                "cdn_script_asset"};
}  // namespace

int fuzzUrlList(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    UrlManager::resetForTests();
    const std::string listAddress = UrlManager::urlListAddress();
    std::array<nlohmann::json, kTables.size()> before;
    for (std::size_t i = 0; i < kTables.size(); ++i) before[i] = UrlManager::table(kTables[i]);

    UrlManager::applyList(text);

    check(UrlManager::urlListAddress() == listAddress, "an address list moved the address of the list");
    const auto parsed = vexel::parseJson(text);
    const bool accepted = text.find('<') == std::string::npos && parsed && parsed->is_object();
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        const bool named = accepted && parsed->contains(kTables[i]);
        const nlohmann::json expected = named ? (*parsed)[kTables[i]] : before[i];
        check(UrlManager::table(kTables[i]) == expected,
              std::string("the table \"") + kTables[i] + "\" is wrong");
    }
    // Whatever the tables now hold, the addresses read from them are plain texts.
    (void)UrlManager::domain();
    (void)UrlManager::domainMobServer();
    (void)UrlManager::cdn_assets();
    (void)UrlManager::cdn();
    (void)UrlManager::supportMail();
    UrlManager::resetForTests();
    return 0;
}

}  // namespace nestora::fuzz

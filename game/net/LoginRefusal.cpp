/*
 * Recognises the server's refusal of a login in a reply text and shows the player one alert for
 * it, with told_ carrying that fact between calls.
 */
#include "game/net/LoginRefusal.h"

#include <nlohmann/json.hpp>

#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/NativeAlert.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

bool LoginRefusal::isRefusal(const std::string& replyText) {
    // With exceptions off, broken JSON yields a discarded value, which the is_object() test turns
    // down.
    const auto reply = nlohmann::json::parse(replyText, nullptr, false);
    if (!reply.is_object()) return false;
    const auto error = reply.find("error");
    return error != reply.end() && *error == "login_refused";
}

void LoginRefusal::tellOnce() {
    if (told_) return;
    // Set before the alert, so a call made while it is being shown does nothing.
    told_ = true;
    Log::add("[LoginRefusal] the server refused the login; playing on offline");
    NativeAlert::show(LangData::get("TITLE_LOGIN_REFUSED"), LangData::get("TEXT_LOGIN_REFUSED"),
                      LangData::get("TEXT_LOGIN_REFUSED_OK"));
}

namespace {
const vexel::TestReset resetsLoginRefusal{vexel::ResetStage::Services, &LoginRefusal::resetForTests};
}  // namespace

}  // namespace nestora

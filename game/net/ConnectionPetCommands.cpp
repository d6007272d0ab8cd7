// Connection's pet commands: the pet's name and species, food and toys, and starting afresh.

#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/net/CommandSupport.h"
#include "game/net/Connection.h"
#include "game/tamagotchi/TamagotchiModel.h"

namespace nestora {

namespace {

// Turns pet actions into server commands whose replies update the game state. Both naming commands
// build their fields here, so the name passes through encodeMessage in each. Feeding and giving
// toys change nothing locally and rely on the reply, whereas choosing a bird and starting afresh
// also have an offline path that completes without the server.
nlohmann::json nameFields(const std::string& name, int32_t petId) {
    return {{"pet_name", Connection::encodeMessage(name)}, {"petID", petId}};
}

}  // namespace

void Connection::setNamePet(const std::string& name, int32_t petId) {
    sendCommand("setNamePet", CommandSupport::toParseResponse(), nameFields(name, petId));
}

// The caller's callback takes the reply here, so it can tell whether the new name was accepted;
// setNamePet offers no such answer.
void Connection::renamePet(const std::string& name, int32_t petId, ReplyCallback callback) {
    sendCommand("validRenamePet", CommandSupport::onceReply(std::move(callback)), nameFields(name, petId));
}

void Connection::chooseBird(const std::string& species, std::function<void()> callback) {
    if (!Config::isOnline()) {
        // Offline there is no reply to wait for, so the choice is confirmed at once and the
        // species is not stored here.
        if (callback) callback();
        return;
    }
    sendCommand("chooseBird",
                [callback = CommandSupport::once(std::move(callback))](const std::string& text) {
                    parseResponse(text);
                    if (callback) callback();
                },
                {{"birdSpecies", species}});
}

void Connection::petGiveFood(int32_t petId, const std::string& foodBoosterId) {
    sendCommand("petGiveFood", CommandSupport::toParseResponse(),
                {{"petID", petId}, {"foodBoosterID", foodBoosterId}});
}

void Connection::petGiveToy(int32_t petId, const std::string& toyBoosterId) {
    sendCommand("petGiveToy", CommandSupport::toParseResponse(),
                {{"petID", petId}, {"toyBoosterID", toyBoosterId}});
}

void Connection::resetTamagotchiProgress() {
    if (Config::isOnline()) {
        sendCommand("resetTamagotchi", CommandSupport::toParseResponse());
        // Online the pet is left alone until the reply comes; only the offline path resets the
        // model directly.
        return;
    }
    if (User* user = CommandSupport::player("resetTamagotchiProgress")) user->tamagotchiModel().initPet();
}

}  // namespace nestora

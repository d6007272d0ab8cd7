/*
 * Looks up the handler for a command's `act` in one table that the add functions fill; an unknown
 * `act` gives null, so callers must check before calling.
 */
#include <unordered_map>

#include "server/game/CommandContext.h"
#include "server/game/ShopOffers.h"

namespace nestora::server {

const CommandHandler* findCommandHandler(const std::string& act) {
    // Built once, on the first call, and constant afterwards, so returned pointers stay valid.
    static const std::unordered_map<std::string, CommandHandler> table = [] {
        std::unordered_map<std::string, CommandHandler> t;
        addSessionCommands(t);
        addLevelCommands(t);
        addEconomyCommands(t);
        addSocialCommands(t);
        addDebugCommands(t);
        addPetCommands(t);
        addBonusCommands(t);
        addOfferCommands(t);
        addWheelCommands(t);
        return t;
    }();
    auto it = table.find(act);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace nestora::server

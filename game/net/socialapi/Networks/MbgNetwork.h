#pragma once
// The back end of the in-browser Mobage edition, as far as the reply reader reaches it.

#include <cstdint>
#include <string>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"

namespace nestora {

/// Browser Mobage back end. Only the referrer the game server hands back is here; this build
/// never makes one, so the reply key that feeds it finds no such back end.
class MbgNetwork : public ISocApiNetwork {
public:
    std::string getInvater() const override { return {}; }
    std::string getLanguage() const override { return "jp"; }
    std::string userABGroup() const override { return abGroup_; }
    void setUserABGroup(const std::string& group) override { abGroup_ = group; }

    /// The user who referred the player, 0 until the server names one.
    int32_t referrer = 0;
    void setReferrer(int32_t id) { referrer = id; }

private:
    std::string abGroup_;
};

}  // namespace nestora

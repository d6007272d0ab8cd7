#pragma once
// A network back end that only answers the player's test group, for tests of the group-split tutorials.

#include <string>
#include <utility>

#include "game/net/socialapi/Networks/TestSocNetwork.h"

namespace nestora::test {

/// Answers a fixed test group (and keeps the one set); no inviter, Russian.
class GroupBackEnd : public TestSocNetwork {
public:
    explicit GroupBackEnd(std::string group) : TestSocNetwork("1"), group_(std::move(group)) {}
    std::string getInvater() const override { return ""; }
    std::string getLanguage() const override { return "ru"; }
    std::string userABGroup() const override { return group_; }
    void setUserABGroup(const std::string& group) override { group_ = group; }

private:
    std::string group_;
};

}  // namespace nestora::test

// The friend slot: the friend's photo is placed on the photo part whichever comes first, the
// name, no friend, and the check box of the browser layouts.

#include <gtest/gtest.h>

#include <memory>

#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {
namespace {

// Gives the slot a small layout with the three parts it fills, and one ready friend. The tests
// vary the order in which the friend and the parts arrive.
class FriendHelpTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The phone layout: the placeholder face, the name and the check box.
        const Json layout =
            layoutOf(1, same(1, {at("BTN_SELECT", 45, 45), at("TEXT_NAME", 0, 60), at("PHOTO_ICON", 0, -10)}),
                     Json{{"finish", 1}});
        // The same layout goes under both names, so the phone and the browser variants are built
        // from identical parts.
        for (const char* key : {"FRIEND_HELP_V", "FRIEND_HELP"}) addLayout(key, layout);
        pictures["PHOTO_ICON"] = "gui";
        pictures["BTN_SELECT"] = "gui";
        clipFrames["BTN_SELECT"] = 2;
        texts["TEXT_NO_FRIENDS"] = "No friends";
        ann.network_id = "31";
        ann.first_name = "Ann";
        ann.photo = "http://photos/ann";
        Config::isWeb = false;  // offline: the photo is the placeholder entry, shown at once
    }

    /// The avatar on the photo part, or null.
    static std::shared_ptr<VexelAvatarLoader> avatarOn(const FriendHelp& slot) {
        auto photo = slot.part("PHOTO_ICON");
        if (!photo) return nullptr;
        for (const auto& child : photo->children())
            if (auto avatar = std::dynamic_pointer_cast<VexelAvatarLoader>(child)) return avatar;
        return nullptr;
    }

    SocApiUser ann;
};

TEST_F(FriendHelpTest, AFriendGivenBeforeOrAfterThePhotoPartIsShownOnIt) {
    // Both orders must end in the same picture. A friend given early has to be remembered until
    // the photo part exists, and a friend given late has to be placed on the part that is already
    // there.
    for (const bool friendFirst : {true, false}) {
        SCOPED_TRACE(friendFirst ? "friend first" : "photo part first");
        auto slot = std::make_shared<FriendHelp>();
        if (friendFirst) {
            slot->setData(ann);
            EXPECT_FALSE(avatarOn(*slot)) << "no photo part yet";
        }
        onStage(slot);
        frame();
        if (!friendFirst) {
            EXPECT_FALSE(avatarOn(*slot)) << "no friend yet";
            slot->setData(ann);
        }
        auto avatar = avatarOn(*slot);
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->url(), "http://photos/ann");
        // The avatar's corner is half the placeholder's size away from its centre: -40 / 2 and -20
        // / 2.
        EXPECT_DOUBLE_EQ(avatar->x(), -20) << "centred on the 40 x 20 placeholder";
        EXPECT_DOUBLE_EQ(avatar->y(), -10);
        ASSERT_TRUE(avatar->maskContainer()) << "rounded";
        ASSERT_TRUE(avatar->avatarImage());
        EXPECT_DOUBLE_EQ(avatar->avatarImage()->width(), 40);
        EXPECT_EQ(textOf(*slot, "TEXT_NAME"), "Ann");
        EXPECT_EQ(slot->getuserId(), "31");
        slot->removeFromParent(true);
    }
}

TEST_F(FriendHelpTest, ANewFriendReplacesTheEarlierPhotoAndNoFriendKeepsIt) {
    auto slot = onStage(std::make_shared<FriendHelp>());
    frame();
    slot->setData(ann);
    SocApiUser bob;
    bob.network_id = "32";
    bob.first_name = "Bob";
    bob.photo = "http://photos/bob";
    slot->setData(bob);
    // Counting the children shows that the earlier avatar was removed and not merely covered,
    // since a lookup that stops at the first match could not tell.
    int avatars = 0;
    for (const auto& child : slot->part("PHOTO_ICON")->children())
        avatars += std::dynamic_pointer_cast<VexelAvatarLoader>(child) != nullptr;
    EXPECT_EQ(avatars, 1);
    EXPECT_EQ(avatarOn(*slot)->url(), "http://photos/bob");

    // Having no friend clears the id and changes the name, but leaves the picture. Code that needs
    // to know whether a friend is set must therefore look at the id, not at the photo.
    slot->setData(std::nullopt);
    EXPECT_EQ(slot->getuserId(), "");
    EXPECT_EQ(textOf(*slot, "TEXT_NAME"), "No friends");
    ASSERT_TRUE(avatarOn(*slot)) << "the earlier photo stays";
    EXPECT_EQ(avatarOn(*slot)->url(), "http://photos/bob");
}

TEST_F(FriendHelpTest, NoFriendGivenBeforeTheNamePartExistsIsShownOnceItIsPlaced) {
    auto slot = std::make_shared<FriendHelp>();
    // An empty friend is also a state to remember: the text is set although the name part does not
    // exist yet, and it must not be confused with a slot that was given nothing.
    slot->setData(std::nullopt);
    onStage(slot);
    frame();
    EXPECT_EQ(textOf(*slot, "TEXT_NAME"), "No friends");
    EXPECT_EQ(slot->getuserId(), "");
}

TEST_F(FriendHelpTest, TheCheckBoxCountsOnlyInTheBrowserLayouts) {
    auto phone = onStage(std::make_shared<FriendHelp>());
    frame();
    // Both calls have no effect here: the phone slot stays chosen and its check box stays visible.
    phone->setSelect(false);
    EXPECT_TRUE(phone->select()) << "the phone layouts always count the friend as chosen";
    phone->selectVisible(false);
    EXPECT_TRUE(phone->part("BTN_SELECT")->visible());

    // The second slot is built with the flag already on. The flag is shared by the whole program,
    // so it is put back at the end for the tests that follow.
    Config::isSocialGUI = true;
    auto browser = onStage(std::make_shared<FriendHelp>());
    frame();
    browser->setData(ann);
    EXPECT_TRUE(browser->select()) << "a friend given is chosen";
    browser->setSelect(false);
    EXPECT_FALSE(browser->select());
    // The two arguments false hide the check box and the name together.
    browser->setEmptyDefaultAvatar(false, false);
    EXPECT_FALSE(browser->part("BTN_SELECT")->visible());
    EXPECT_FALSE(browser->part("TEXT_NAME")->visible());
    Config::isSocialGUI = false;
}

}  // namespace
}  // namespace nestora::test

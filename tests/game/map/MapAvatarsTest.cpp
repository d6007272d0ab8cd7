// The photos beside the road points: the friends' stack and its fan, the player's travelling
// photo, the placeholder face.

#include <gtest/gtest.h>

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/figures/AssetObjects.h"
#include "game/gui/dialogs/elements/PhotoIcon.h"
#include "game/gui/map/elements/FriendsProfile.h"
#include "game/gui/map/elements/MapAvatar.h"
#include "game/gui/map/elements/MapAvatarContainer.h"
#include "game/gui/map/elements/MyProfile.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "tests/game/map/MapFixture.h"

namespace nestora::test {
namespace {

// Adds to the map fixture the layouts that the photos are built from, a source of location layouts
// under the test's control, and helpers that place photos and run time.
class MapAvatarsTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        pictures["PHOTO_ICON"] = "gui";
        pictures["PHOTO_RING_MINE"] = "gui";
        // The friend's layout holds a heart on purpose, so that a test can see the profile take it
        // away.
        const Json photo =
            layoutOf(3, same(3, {at("PHOTO_ICON"), at("BTN_FRIENDS_HEART", 20, 20)}), Json{{"finish", 3}});
        addLayout("FRIENDS_PROFILE_V", photo);
        addLayout("MY_PROFILE",
                  layoutOf(3, same(3, {at("PHOTO_RING_MINE"), at("PHOTO_ICON")}), Json{{"finish", 3}}));
        // Two empty frames: a road point here draws nothing, and what a test finds on it was put
        // there by the code under test.
        addLayout("ROAD_POINT", layoutOf(2, same(2, {}), Json{{"pause", 1}, {"finish", 2}}));
        // A location without an entry gives null, the case of a layout that is not available.
        // Tests fill or clear `locationLayouts` to choose.
        AssetObjects::getObject = [this](const std::string& name) -> std::shared_ptr<Json> {
            auto it = locationLayouts.find(name);
            return it == locationLayouts.end() ? nullptr : it->second;
        };
    }
    void TearDown() override {
        // The hook is static and its lambda captures this fixture, so it has to go before the
        // fixture does.
        AssetObjects::getObject = nullptr;
        MapFixture::TearDown();
    }

public:
    // Gives the player's friends as location, level and id. The order of the list matters, as the
    // stack shows its photos in that order.
    void friendsOn(std::initializer_list<std::tuple<int, int, const char*>> positions) {
        Json records = Json::array();
        for (auto [location, level, id] : positions)
            records.push_back({{"loc", location}, {"level", level}, {"user_id", id}});
        player().setFriend_levels(records);
    }

protected:
    // The default location 1 and level 4 match the friend records used in these tests. The stack
    // gets a few frames on stage before anyone reads it.
    std::shared_ptr<MapAvatarContainer> stackAt(double x, double y, int location = 1, int level = 4) {
        auto stack = onStage(std::make_shared<MapAvatarContainer>(location, level));
        stack->setPosition(x, y);
        frame(5);
        return stack;
    }
    // The x is relative to the stack, so the stack's place on stage does not enter: a gathered
    // stack reads 0, 10, 20.
    double photoX(const MapAvatarContainer& stack, size_t i) const { return stack.avatars()[i]->x(); }
    // Converts at 30 frames a second and rounds to whole frames: 0.4 s is 12 frames, 0.55 s is 17
    // and 0.99 s is 30.
    void seconds(double s) { frame(static_cast<int>(std::lround(s * 30))); }

    /// A road point's holder in a location layout, with a photo standing on it.
    struct Point {
        // The holder carries the position on stage and the point sits at its origin, so a photo's
        // coordinates are offsets from the road point.
        std::shared_ptr<vexel::DisplayGroup> holder;
        std::shared_ptr<RoadPoint> point;
    };
    Point pointAt(double x, double y) {
        Point p{onStage(std::make_shared<vexel::DisplayGroup>()), std::make_shared<RoadPoint>()};
        p.holder->setPosition(x, y);
        p.holder->addChild(p.point);
        return p;
    }
    // Sends the event that starts the journey: the target's position, the photo's offset beside it
    // and the target point itself. It goes through the global dispatcher, so every photo still
    // listening hears it, wherever it hangs.
    void finishAnimation(const Point& to, double offsetX, double offsetY) {
        vexel::Payload payload(
            Json{{"x", to.holder->x()}, {"y", to.holder->y()}, {"offset", {{"x", offsetX}, {"y", offsetY}}}});
        // The point is a live object and cannot travel inside the Json, so it goes along as a
        // named reference.
        payload.setRef("container", to.point);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ROAD_POINT_FINISH_ANIMATION,
                                                                 false, payload);
    }

    std::map<std::string, std::shared_ptr<Json>> locationLayouts;
};

TEST_F(MapAvatarsTest, AStackShowsAtMostThreeFriendsOfItsLevelInListOrder) {
    // "x" stands on another level and is left out. "d" is the fourth match for level 4 and falls
    // to the limit of three.
    friendsOn({{1, 4, "a"}, {1, 5, "x"}, {1, 4, "b"}, {1, 4, "c"}, {1, 4, "d"}});
    auto stack = stackAt(300, 300);
    ASSERT_EQ(stack->avatars().size(), 3u);
    EXPECT_TRUE(stack->validShow());
    const char* ids[] = {"a", "b", "c"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(stack->avatars()[i]->profile(), nullptr);
        EXPECT_EQ(stack->avatars()[i]->profile()->record().id_network, ids[i]);
        EXPECT_DOUBLE_EQ(photoX(*stack, i), static_cast<double>(i) * 10);
    }
    EXPECT_EQ(stack->getChildIndex(stack->avatars()[2].get()), 2) << "later photos on top";
    // Nobody stands on level 6, so that stack has nothing to show.
    EXPECT_FALSE(std::make_shared<MapAvatarContainer>(1, 6)->validShow());
}

TEST_F(MapAvatarsTest, ALeftStackFansOutStepByStepAndGathersAgain) {
    friendsOn({{1, 4, "a"}, {1, 4, "b"}, {1, 4, "c"}});
    auto stack = stackAt(300, 300);
    // Turns the fan towards negative x. The open places are -85 for photo 1 and -170 for photo 2,
    // while photo 0 stays at 0 as the anchor.
    stack->setLeftAnimamiton();
    tap(300, 300);
    EXPECT_TRUE(stack->isOpen());
    seconds(0.4);
    // Photo 1 is already there after 0.4 s, while photo 2 needs 0.8 s for twice the distance. At
    // half its time it reads (20 - 170) / 2 = -75.
    EXPECT_NEAR(photoX(*stack, 1), -85, 0.01);
    EXPECT_NEAR(photoX(*stack, 2), -75, 0.5) << "halfway from 20 to -170 at 0.4 s";
    EXPECT_DOUBLE_EQ(photoX(*stack, 0), 0);
    seconds(0.4);
    EXPECT_NEAR(photoX(*stack, 2), -170, 0.01);

    tap(300, 300);
    EXPECT_FALSE(stack->isOpen());
    // Gathering keeps the same pace: photo 1 is back at 10 after 0.4 s and photo 2 at 20 after 0.8
    // s.
    seconds(0.4);
    EXPECT_NEAR(photoX(*stack, 1), 10, 0.01);
    seconds(0.4);
    EXPECT_NEAR(photoX(*stack, 2), 20, 0.01);
    EXPECT_DOUBLE_EQ(photoX(*stack, 0), 0);
}

TEST_F(MapAvatarsTest, ASecondTapWhileOpeningGathersFromWhereThePhotosAre) {
    friendsOn({{1, 4, "a"}, {1, 4, "b"}, {1, 4, "c"}});
    auto stack = stackAt(300, 300);
    // Without setLeftAnimamiton() the stack fans to the right, so x grows.
    tap(300, 300);
    seconds(0.2);
    const double halfway = photoX(*stack, 1);
    // The reading must fall strictly inside the movement, or the second tap would not interrupt
    // anything.
    EXPECT_GT(halfway, 20);
    EXPECT_LT(halfway, 85);
    tap(300, 300);
    // One frame is enough to tell: had the opening gone on, x would have grown.
    frame();
    EXPECT_LT(photoX(*stack, 1), halfway) << "the opening stopped and the closing began";
    seconds(1);
    EXPECT_NEAR(photoX(*stack, 1), 10, 0.01);
    EXPECT_NEAR(photoX(*stack, 2), 20, 0.01);
}

TEST_F(MapAvatarsTest, TheEndOfADragThatBeganOnAPhotoTogglesTheStack) {
    friendsOn({{1, 4, "a"}, {1, 4, "b"}});
    auto stack = stackAt(300, 300);
    auto& touches = stage->touchProcessor();
    // The finger comes down on the photo, moves far off it, stays down for a while and lifts at
    // (420, 460). The stack still opens, so neither the distance nor the duration cancels the
    // toggle.
    touches.touchBegan(1, 300, 300);
    touches.touchMoved(1, 360, 380);
    touches.advanceTime(600);
    touches.touchEnded(1, 420, 460);
    EXPECT_TRUE(stack->isOpen());
}

TEST_F(MapAvatarsTest, AFriendsPhotoGetsItsTouchAreaAndNoHeart) {
    friendsOn({{1, 4, "a"}});
    auto stack = stackAt(300, 300);
    auto profile = stack->avatars()[0]->profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->part("BTN_FRIENDS_HEART"), nullptr);
    auto photo = profile->part("PHOTO_ICON");
    ASSERT_NE(photo, nullptr);
    auto area = photo->getChildByName("avatar");
    ASSERT_NE(area, nullptr);
    // Fully transparent: the area is there to be touched and not to be seen.
    EXPECT_DOUBLE_EQ(area->alpha(), 0);
    EXPECT_DOUBLE_EQ(area->width(), 20);  // half the 40-unit photo
    EXPECT_DOUBLE_EQ(area->height(), 20);
    EXPECT_DOUBLE_EQ(area->x(), photo->x() + 20);
    // No picture loader may hang on the photo, as this friend is known only from the level
    // records.
    for (const auto& child : photo->children())
        EXPECT_FALSE(std::dynamic_pointer_cast<VexelAvatarLoader>(child))
            << "a friend without a social record keeps the face";
}

TEST_F(MapAvatarsTest, ThePlayersPhotoTravelsInOneSecondThenBringsTheQueueUp) {
    int queueHead = 0;
    // The callback is how the test sees the window queue being brought up; it should run once, at
    // the end of the journey.
    WindowMonitor::addStack(nullptr, [&queueHead] { ++queueHead; });
    auto from = pointAt(100, 200);
    auto to = pointAt(160, 120);
    auto traveller = std::make_shared<MyProfile>(100, 200, true);
    // The photo moves in the coordinates of the point it left. It starts at 80 and ends at 80 +
    // (160 - 100) = 140, so half a second in it reads 110.
    traveller->setPosition(80, 20);
    from.point->addChild(traveller);
    frame(5);

    finishAnimation(to, 80, 20);
    ASSERT_NE(traveller->arrival(), nullptr);
    // A second photo waits hidden on the target and is shown when the traveller ends. The test
    // keeps its own pointer, since the traveller is destroyed on the way.
    auto arrival = traveller->arrival();
    EXPECT_EQ(arrival->parent(), to.point.get());
    EXPECT_FALSE(arrival->visible());
    EXPECT_DOUBLE_EQ(arrival->x(), 80);
    seconds(0.5);
    EXPECT_NEAR(traveller->x(), 80 + (140 - 80) / 2.0, 0.5);
    EXPECT_EQ(queueHead, 0);
    // Together with the first half this makes 15 + 17 = 32 frames, just past the 30 of the
    // journey.
    seconds(0.55);
    EXPECT_EQ(queueHead, 1);
    EXPECT_TRUE(arrival->visible());
    EXPECT_EQ(traveller->parent(), nullptr);
    EXPECT_TRUE(traveller->isDestroyed());
    // The traveller is destroyed and must not answer again, and the photo that arrived must not
    // set off on this map.
    finishAnimation(to, 80, 20);
    frame(40);
    EXPECT_EQ(queueHead, 1) << "the arrival photo waits for a later map only";
    // One child of the point's own and the photo that arrived; a second arrival would make three.
    EXPECT_EQ(to.point->numChildren(), 2) << "no second arrival";
    // The queued callback refers to a local variable, so the queue is cleared before the test
    // returns.
    WindowMonitor::removeAll();
}

TEST_F(MapAvatarsTest, ThePlayersPhotoLoadsTheNetworksPictureOfThePlayer) {
    struct Case {
        const char* what;
        const char* photo;
    };
    // The social user is static state, so it is put back at the end for the tests that follow.
    const SocApiUser before = KroSocApi::iam;
    for (const Case& c : {Case{"logged in", "http://127.0.0.1:1/photos/1001.png"}, Case{"offline", ""}}) {
        KroSocApi::iam = SocApiUser("1001", "Анна", c.photo);
        auto mine = onStage(std::make_shared<MyProfile>(100, 200, false));
        frame(5);
        auto photo = mine->part("PHOTO_ICON");
        ASSERT_NE(photo, nullptr) << c.what;
        std::shared_ptr<VexelAvatarLoader> loader;
        for (const auto& child : photo->children())
            if (auto found = std::dynamic_pointer_cast<VexelAvatarLoader>(child)) loader = found;
        ASSERT_NE(loader, nullptr) << c.what;
        // Offline the loader is still there, with an empty address. The test compares the address
        // alone and does not wait for a picture.
        EXPECT_EQ(loader->url(), c.photo) << c.what;
        mine->removeFromParent(true);
    }
    KroSocApi::iam = before;
}

TEST_F(MapAvatarsTest, AcrossALocationThePhotoUsesPointsOneAndFifteenOfTheNewLayout) {
    struct Case {
        bool layout;
        double x, y;
    };
    // With the layout: X1 - X15 + 80 and 20 - |(512 - Y1) + (512 + Y15)|; without it both read -26.7.
    for (Case c : {Case{true, -200 - 300 + 80, 20 - (112 + 62)}, Case{false, 80, 20 - 1024}}) {
        // With the layout the photo ends at x = -200 - 300 + 80 = -420 and y = 20 - 174 = -154.
        // Without it the two -26.7 cancel out, which leaves x = 80 and y = 20 - 1024 = -1004.
        SCOPED_TRACE(c.layout);
        locationLayouts.clear();
        if (c.layout)
            locationLayouts["LEVEL2"] = std::make_shared<Json>(
                layoutOf(1, {{at("ROAD_POINT__1", -200, 400), at("ROAD_POINT__15", 300, -450)}}));
        // The player stands on level 1 of location 2 and came from level 15 of location 1. This
        // step over the border is what selects the other formula.
        player().setLoc(2);
        player().setLevel(1);
        player().setLastLocaton(1);
        player().setLastLevl(15);
        auto from = pointAt(300, 100);
        auto to = pointAt(-200, 400);
        auto traveller = std::make_shared<MyProfile>(300, 100, true);
        from.point->addChild(traveller);
        frame(5);
        finishAnimation(to, 80, 20);
        seconds(0.99);
        EXPECT_NEAR(traveller->x(), c.x, 1.5);
        EXPECT_NEAR(traveller->y(), c.y, 1.5);
        // The event is global, so the photos of this case must be gone before the next case sends
        // its own.
        stage->removeChildren(0, -1, true);
        frame(3);
    }
}

TEST_F(MapAvatarsTest, APhotoWhosePointIsGoneNeitherTravelsNorBringsTheQueueUp) {
    int queueHead = 0;
    WindowMonitor::addStack(nullptr, [&queueHead] { ++queueHead; });
    auto from = pointAt(100, 200);
    auto to = pointAt(160, 120);
    auto traveller = std::make_shared<MyProfile>(100, 200, true);
    from.point->addChild(traveller);
    frame(5);
    // Destroys the point together with the photo on it. The local pointer keeps the object in
    // memory, so this checks that a destroyed photo ignores the event.
    stage->removeChild(from.holder.get(), true);
    finishAnimation(to, 80, 20);
    seconds(1.5);
    EXPECT_EQ(queueHead, 0);
    EXPECT_EQ(to.point->numChildren(), 1) << "no photo of arrival";
    WindowMonitor::removeAll();
}

TEST_F(MapAvatarsTest, EveryPlaceholderFaceOfARunShowsTheFrameDrawnFirst) {
    // Five frames, numbered from 0, hence the range 0 to 4 checked below.
    clipFrames["PHOTO_ICON"] = 5;
    pictures["PHOTO_ICON"] = "any";
    PhotoIcon first;
    ASSERT_NE(first.clip(), nullptr);
    ASSERT_TRUE(PhotoIcon::runFrame().has_value());
    const int frameOfRun = *PhotoIcon::runFrame();
    EXPECT_GE(frameOfRun, 0);
    EXPECT_LE(frameOfRun, 4);
    EXPECT_EQ(first.clip()->currentFrame(), frameOfRun);
    EXPECT_DOUBLE_EQ(first.clip()->pivotX(), first.clip()->width() / 2) << "pivoted on its centre";
    // If each icon drew its own frame, five matches in a row would come up by chance once in 5^5 =
    // 3125 runs.
    for (int i = 0; i < 5; ++i) {
        PhotoIcon next;
        EXPECT_EQ(next.clip()->currentFrame(), frameOfRun);
        EXPECT_FALSE(next.clip()->isPlaying());
    }
    // Without the picture the icon stays an empty group and makes no clip.
    pictures.erase("PHOTO_ICON");
    PhotoIcon without;
    EXPECT_EQ(without.clip(), nullptr);
    EXPECT_EQ(without.numChildren(), 0);
}

}  // namespace
}  // namespace nestora::test

#pragma once
// A stage, a player and fixture layouts for the saga map's tests.

#include <memory>
#include <string>

#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gui/map/Map.h"
#include "game/utils/SharedManager.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/support/TempDir.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {

class MapFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Config::my_scale = 1;
        Log::getInstanse().init();
        SharedManager::useDirectory(&stores);
        SharedManager::init();
        Config::iam = std::make_shared<User>();
        player().setLoc(1);
        player().setLevel(1);
    }
    void TearDown() override {
        Config::iam.reset();
        ScreenFixture::TearDown();
    }

public:
    User& player() { return *Config::iam; }

protected:
    bool logged(const std::string& text) const {
        return Log::getInstanse().getLog().find(text) != std::string::npos;
    }

    /// A map shown on the stage (no location assets exist, so no tile arrives) with one large
    /// touchable quad in its container.
    std::shared_ptr<Map> cameraOnStage() {
        auto map = onStage(std::make_shared<Map>());
        map->init();
        auto floor = std::make_shared<vexel::ColorQuad>(1420, 13 * 1024, 0x44aa44);
        floor->setTouchable(true);
        map->islandContainer()->addChild(floor);
        return map;
    }

    TempDir dir;
    vexel::StoreDirectory stores{dir.path()};
};

}  // namespace nestora::test

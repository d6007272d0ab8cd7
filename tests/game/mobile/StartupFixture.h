/*
 * Builds the surroundings in which the start-up can run without a device: a fake HTTP client, a
 * set of picture files written to the temporary folder, and a stage pair that the frame loop
 * drives. Tests let time pass through the loop and then look at the stage or at the requests the
 * fake client has recorded. Teardown follows a fixed order, because the frame handler and the test
 * hooks refer to the fixture's own members.
 */
#pragma once
// A clean client for the start-up tests: the update fixture's storage, clock and HTTP pump,
// plus a display stage and native stage driven by the frame loop, and built-in pictures of
// known sizes.

#include <memory>
#include <string>

#include "game/AssetLib.h"
#include "game/figures/TimerLife.h"
#include "game/managers/APN.h"
#include "game/managers/QuestManager.h"
#include "game/managers/RateBoxApp.h"
#include "game/mobile/ActivationManager.h"
#include "game/mobile/BuiltinPictures.h"
#include "game/mobile/MobileMain.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/Connection.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/DebugPanel.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/FPSCounter.h"
#include "game/utils/Input.h"
#include "game/utils/LangData.h"
#include "game/utils/OpenLevel.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "game/utils/StoppingPropagationManager.h"
#include "tests/game/net/update/UpdateFixture.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/Stage.h"
#include "vexel/native/NativeStage.h"
#include "vexel/net/FakeHttpClient.h"
#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {

class StartupFixture : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        writePicture("TITLE", 768, 1024, 0x3366AA);
        writePicture("COMPANY", 400, 300, 0xEEEEEE);
        writePicture("LOGO_ru", 300, 120, 0xFFCC00);
        writePicture("LOGO_en", 300, 120, 0xFFCC00);
        writePicture("PROGRES_1", 600, 60, 0x222222);
        writePicture("PROGRES_2", 600, 60, 0xFFD700);
        writePicture("LOADER_CLIP", 80, 80, 0xFFFFFF);
        // The pictures go to the "SD" folder below this root, so the root is the parent of the
        // folder that writePicture fills.
        BuiltinPictures::setRootForTests(tmp / "builtin");
        stage = std::make_shared<vexel::Stage>();
        native = std::make_shared<vexel::NativeStage>(stage->stageWidth(), stage->stageHeight());
        // Makes the stage advance with each frame of the loop. The handler uses the fixture
        // through this, so it may live only as long as the subscription in `frames`.
        frames = vexel::FrameLoop::instance().addFrameHandler([this](double dt) { stage->advanceTime(dt); });
    }
    void TearDown() override {
        // Goes first, so that no later frame can reach the stage once it has been released.
        frames.reset();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        stage.reset();
        native.reset();
        BuiltinPictures::setRootForTests(std::nullopt);
        UpdateFixture::TearDown();
    }
    // Writes an opaque picture of one colour. The colour is split from the top byte down: 0x3366AA
    // becomes red 0x33, green 0x66 and blue 0xAA.
    void writePicture(const std::string& name, int w, int h, uint32_t rgb) {
        vexel::PixelBuffer pixels(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = pixels.at(x, y);
                p[0] = uint8_t(rgb >> 16);
                p[1] = uint8_t(rgb >> 8);
                p[2] = uint8_t(rgb);
                p[3] = 255;
            }
        std::filesystem::create_directories(tmp / "builtin" / "SD");
        ASSERT_TRUE(vexel::ImageDecoder::savePng(pixels, tmp / "builtin" / "SD" / (name + ".png")));
    }
    /// The first request whose address contains part, or nothing.
    std::optional<std::string> sentTo(const std::string& part) const {
        // Returns the whole address and not just a yes, so that a test can also check the host and
        // path it begins with.
        for (const auto& s : http->sent())
            if (s.request.url.find(part) != std::string::npos) return s.request.url;
        return std::nullopt;
    }
    std::shared_ptr<vexel::FakeHttpClient> http;
    std::shared_ptr<vexel::Stage> stage;
    std::shared_ptr<vexel::NativeStage> native;
    vexel::Subscription frames;
};

}  // namespace nestora::test

/*
 * Draws real scenes into a headless window, saves them as pictures and checks a few pixels and
 * positions. SetUp opens the window, lays a sky quad under everything and loads the built fonts
 * and in-level textures. Each test then adds its layouts and picture hooks, puts players on the
 * stage, advances a fixed number of frames and calls shoot. The hooks have to be in place before a
 * player is made or shown, and the frame counts decide which moment of the animation is captured.
 * Where no renderer can be opened, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/animals/BaseAnimal.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/StageShot.h"
#include "vexel/assets/AssetManager.h"
#include "vexel/platform/sdl/RenderTarget.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/text/VectorText.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {
namespace {

namespace fs = std::filesystem;

// Screenshots of the built test dialog and of the birds, written to build/<preset>/screenshots/.
class ScreenshotTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        std::string why;
        window = openHeadlessWindow(768, 1024, why);
        // GTEST_SKIP returns from SetUp, so nothing below runs without a window and the test body
        // is not entered. TearDown still runs, and resetting the empty window pointer there does
        // nothing.
        if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
        out = fs::path(NESTORA_BINARY_DIR) / "screenshots";
        fs::create_directories(out);
        // The target starts transparent: a sky behind everything.
        stage->addChild(std::make_shared<vexel::ColorQuad>(768, 1024, 0x6EC3EC));
        assets.enqueue(fs::path(NESTORA_BINARY_DIR) / "assets/font/SD");
        assets.enqueue(fs::path(NESTORA_BINARY_DIR) / "assets/textures/SD/ingame");
        assets.loadQueue(nullptr);
        // Each step does part of the loading, so the loop must run to the end before any atlas is
        // asked for.
        while (assets.step()) {
        }
        ScreenSources::get().getBird = [this](const std::string& name) -> ScreenSources::NodePtr {
            // The first species word found in the name picks the atlas, so a name with "OWL" reads
            // BIRD_SMALL_OWL. If that atlas is absent or has no such frames, the answer is null
            // and no other species is tried.
            for (const char* s : {"FLAMINGO", "OWL", "PELIKAN", "PINGUIN", "STRAUS", "PAVLIN"}) {
                if (name.find(s) == std::string::npos) continue;
                auto atlas = assets.getTextureAtlas(std::string("BIRD_SMALL_") + s);
                if (!atlas) return nullptr;
                auto frames = atlas->getTextures(name);
                return frames.empty() ? nullptr : std::make_shared<vexel::FrameClip>(frames, 30);
            }
            return nullptr;
        };
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        ScreenFixture::TearDown();
        window.reset();
    }

    Json readJson(const fs::path& path) {
        std::ifstream in(path);
        EXPECT_TRUE(in) << path;
        // A file that cannot be opened fails the test through EXPECT_TRUE, yet an empty Json comes
        // back, so the test goes on.
        return in ? Json::parse(in) : Json();
    }

    vexel::PixelBuffer shoot(const std::string& file) {
        return test::shootStage(*window, *stage, out / file);
    }

    static std::array<int, 3> rgb(const vexel::PixelBuffer& p, int x, int y) { return test::rgbAt(p, x, y); }

    // Pictures of the test dialog: plain shapes in the palette.
    void dialogPictures() {
        auto& s = ScreenSources::get();
        s.getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            struct Look {
                double w, h;
                uint32_t color;
            };
            // The pixel checks depend on these colours: the body's 0xFFE6B8 is expected as red
            // 0xFF and green 0xE6, the button's 0x8CC653 as green 0xC6. A name that is not in the
            // table gets no picture.
            static const std::map<std::string, Look> looks = {{"DIALOG_BODY", {460, 400, 0xFFE6B8}},
                                                              {"BTN_CLOSE", {64, 64, 0xD9432B}},
                                                              {"BTN_OK", {200, 70, 0x8CC653}},
                                                              {"STAR_ICON", {56, 56, 0xFFC93C}},
                                                              {"PHOTO_ICON", {80, 80, 0x2F7FD0}}};
            auto it = looks.find(name);
            if (it == looks.end()) return nullptr;
            return std::make_shared<vexel::ColorQuad>(it->second.w, it->second.h, it->second.color);
        };
        // The font entry goes in before FontManager::init, so that it is there when the fonts are
        // set up.
        addLayout("FONTS_MOB", Json::parse(R"({"data": {"TEST_DIALOG": [
            {"TEXT_TITLE": {"NAME": "blockheavy", "SIZE": 40, "RGB": "#FFFFFF"}}]}})"));
        FontManager::init();
        texts["TEXT_TITLE"] = "Спасите птенцов!";
    }

    std::unique_ptr<vexel::Window> window;
    vexel::AssetManager assets;
    fs::path out;
};

TEST_F(ScreenshotTest, TestDialogHalfOpenAndAtItsPause) {
    dialogPictures();
    addLayout("TEST_DIALOG_V",
              readJson(fs::path(NESTORA_BINARY_DIR) / "test-assets/anim_mob/test/TEST_DIALOG_V.json"));
    auto d = onStage(std::make_shared<TestDialog>("TEST_DIALOG", nullptr, true));
    d->show(BaseConstructor::KEY_PAUSE);
    frame(5);  // frames 1..5 of an opening that rests at 10
    auto half = shoot("test_dialog_half_open.png");
    ASSERT_FALSE(half.empty());
    // A corner pixel lies outside the dialog, so only the dim layer covers the sky there. Red 0x6E
    // is 110 and should come out near 44; blue 0xEC is 236 and should come out near 94. The
    // tolerance of 3 allows for rounding.
    auto corner = rgb(half, 5, 5);
    // The dim layer darkens the sky: 0.4 of 0x6EC3EC.
    EXPECT_NEAR(corner[0], 0x6E * 0.4, 3);
    EXPECT_NEAR(corner[2], 0xEC * 0.4, 3);
    // Five more frames bring the opening to its rest at frame 10, where playing must have stopped.
    frame(5);
    EXPECT_FALSE(d->isPlaying());
    auto pause = shoot("test_dialog_pause.png");
    // 200 left of the middle and 100 below it: on the body, clear of the button, which is sampled
    // at (384, 662).
    auto body = rgb(pause, 384 - 200, 512 + 100);
    EXPECT_NEAR(body[0], 0xFF, 3);
    EXPECT_NEAR(body[1], 0xE6, 3);
    auto ok = rgb(pause, 384, 512 + 150);
    EXPECT_NEAR(ok[1], 0xC6, 3);
    EXPECT_NE(rgb(half, 384, 512 + 150), ok);  // half-way the button is still fading in
}

TEST_F(ScreenshotTest, BirdsHopping) {
    // names and folders are parallel lists: entry i of one belongs to entry i of the other, so
    // BIRD_PELIKAN_1 is read from "ingame". Add or reorder entries in both together.
    const std::vector<std::string> names = {"BIRD_SOVA_3",    "BIRD_PAVLIN_2",  "BIRD_FLAMINGO_1",
                                            "BIRD_PELIKAN_1", "BIRD_PENGUIN_2", "BIRD_STRAUS_2"};
    // The birds the map's locations show live with their location; the pelican stays in-level.
    const std::vector<std::string> folders = {"map/locations/location_2", "map/locations/location_1",
                                              "map/locations/location_4", "ingame",
                                              "map/locations/location_5", "map/locations/location_3"};
    // SetUp loaded only the in-level textures, so the five location folders are queued and loaded
    // in a second pass before any bird is made.
    for (int location = 1; location <= 5; ++location)
        assets.enqueue(fs::path(NESTORA_BINARY_DIR) / "assets/textures/SD/map/locations" /
                       ("location_" + std::to_string(location)));
    assets.loadQueue(nullptr);
    while (assets.step()) {
    }
    ScreenSources::get().getAnimalsElement = [this](const std::string& name) -> ScreenSources::NodePtr {
        for (const auto& atlasName : assets.getTextureAtlasNames()) {
            // rfind with position 0 tests for a prefix, so only atlases whose names begin with
            // "LEVEL_" are searched. The first one that has frames for the name wins.
            if (atlasName.rfind("LEVEL_", 0) != 0) continue;
            auto frames = assets.getTextureAtlas(atlasName)->getTextures(name);
            if (!frames.empty()) return std::make_shared<vexel::FrameClip>(frames, 30);
        }
        return nullptr;
    };
    std::vector<std::shared_ptr<AllBirds>> birds;
    for (size_t i = 0; i < names.size(); ++i) {
        // The layout must be registered before the bird is constructed, because init is checked
        // straight after and the bird has no later chance to find it.
        addLayout(names[i], readJson(fs::path(NESTORA_BINARY_DIR) / "assets/anim_mob" / folders[i] /
                                     (names[i] + ".json")));
        auto bird = std::make_shared<AllBirds>(names[i]);
        ASSERT_TRUE(bird->init) << names[i];
        // Three birds to a row, 250 apart across and 300 down. Bird 4 has column 1 and row 1,
        // which puts it at (384, 680).
        bird->setPosition(134 + 250.0 * static_cast<double>(i % 3), 380 + 300.0 * static_cast<double>(i / 3));
        bird->setScale(2);
        birds.push_back(onStage(bird));
    }
    frame(10);  // in the air
    auto pixels = shoot("birds_hopping.png");
    ASSERT_FALSE(pixels.empty());
    // The corner is clear of the birds, so it gives the sky colour as really rendered, to compare
    // with exactly.
    auto sky = rgb(pixels, 5, 5);
    int drawn = 0;
    for (size_t i = 0; i < birds.size(); ++i) {
        auto p = birds[i]->localToGlobal({0, 0});
        EXPECT_LT(birds[i]->getChildAt(0)->y(), -10);  // hopped up
        // Samples 52 pixels above the bird's origin, where its raised body should be: an origin at
        // (384, 680) is read at (384, 628). A bird whose picture is missing shows plain sky there
        // and is not counted, so the total falls below 6.
        if (rgb(pixels, static_cast<int>(p.x), static_cast<int>(p.y) - 52) != sky) ++drawn;
    }
    EXPECT_EQ(drawn, 6);
}

}  // namespace
}  // namespace nestora::test

#pragma once
// Particle effects on the program's frame loop, over small atlases built straight into the store.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/mobile/ActivationManager.h"
#include "game/mobile/Config.h"
#include "tests/game/gui/LoopScreenFixture.h"
#include "vexel/animation/Tween.h"
#include "vexel/assets/AssetManager.h"
#include "vexel/display/DisplayNode.h"
#include "vexel/runtime/Timer.h"
#include "vexel/textures/TextureAtlas.h"

namespace nestora::test {

/// The particle pictures the game asks for, each region 40 x 20 points (a pivot at halves is
/// (20, 10)); a clip of n frames is n regions NAME0001.. NAMEn.
class ParticleFixture : public LoopScreenFixture {
protected:
    void SetUp() override {
        LoopScreenFixture::SetUp();
        AssetLib::reset();
        Config::assetScaleFactor = 1;
        startNodes = vexel::DisplayNode::liveCount();
    }

    void TearDown() override {
        LoopScreenFixture::TearDown();
        AssetLib::reset();
    }

    struct Clip {
        std::string name;
        int frames;
    };
    /// An atlas of the named family member ("INGAME_3", "MAPCROSS_0") at the SD scale.
    static void atlas(const std::string& name, const std::vector<Clip>& clips) {
        auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(1024, 1024), name);
        auto a = std::make_shared<vexel::TextureAtlas>(page);
        double x = 0, y = 0;
        for (const auto& c : clips) {
            for (int f = 1; f <= c.frames; ++f) {
                char number[16];
                std::snprintf(number, sizeof number, "%04d", f);
                a->addRegion(c.name + number, {x, y, 40, 20});
                x += 42;
                if (x > 980) {
                    x = 0;
                    y += 22;
                }
            }
        }
        AssetLib::getAssetManager().addTextureAtlas(name + "_SD", a);
        AssetLib::updateAtlasCounts();
    }

    /// Every picture of the particles, in an in-level atlas.
    static void allPictures() {
        atlas("INGAME_3", {{"BUBBLE_FX6_BODY", 1},
                           {"BUBBLE_FX9_BODY", 1},
                           {"BUBBLE_FX2", 5},
                           {"BUBBLE_FX4_BODY", 4},
                           {"BUBBLE_FX12_BODY", 6},
                           {"BUBBLE_FX11_BODY", 5},
                           {"BUSTER_TIME_ICON_BODY", 1}});
    }

    /// The frame a clip shows (-1 for any other node).
    static int frameOf(const vexel::DisplayNode& node) {
        auto* clip = dynamic_cast<const vexel::FrameClip*>(&node);
        return clip ? clip->currentFrame() : -1;
    }

    static double degreesOf(double radians) { return radians * 180 / M_PI; }

    /// Nothing of the effects is left: display nodes, tweens, timers and registered timers.
    void expectAllReleased() {
        EXPECT_EQ(vexel::DisplayNode::liveCount(), startNodes);
        EXPECT_EQ(vexel::Tween::liveCount(), 0);
        EXPECT_EQ(vexel::Timer::liveCount(), 0);
        EXPECT_TRUE(ActivationManager::timers().empty());
    }

    int64_t startNodes = 0;
};

}  // namespace nestora::test

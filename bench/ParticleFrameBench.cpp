// Cost of one display frame of booster particles without drawing: eight of each endless
// effect (star spiral, driven star ring, ball fountain, bubble spray, turning fan), some
// 1,700 particles in all, stepped as the stage steps them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/gui/game/boosters/fx/BubbleFx1.h"
#include "game/gui/game/boosters/fx/BubbleFx11Static.h"
#include "game/gui/game/boosters/fx/BubbleFx12.h"
#include "game/gui/game/boosters/fx/BubbleFx12Add.h"
#include "game/gui/game/boosters/fx/Bubble_Fx2.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/assets/AssetManager.h"
#include "vexel/display/Stage.h"
#include "vexel/textures/TextureAtlas.h"

namespace {

using namespace nestora;

// A blank atlas stands behind the particles, since only their stepping is timed. BM_ParticleFrame
// registers the atlas and resets the animator before it builds a Scene, because the effects are
// created in the Scene's constructor. Each step then goes through Scene::frame, which drives the
// rings and fans by hand and leaves the other effects to the stage. The same call serves the
// warm-up and the timed loop.
constexpr int EachKind = 8;

void loadParticlePictures() {
    AssetLib::reset();
    Config::assetScaleFactor = 1;
    auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(512, 64), "INGAME_3_SD");
    auto atlas = std::make_shared<vexel::TextureAtlas>(page);
    double x = 0;
    // Region names end in a four-digit frame number, so frame 3 of "BUBBLE_FX2" is
    // "BUBBLE_FX20003"; more than 9,999 frames would make the padding length wrap. x is shared by
    // the three calls, which place 16 cells 18 apart, the last ending at 286 of 512.
    auto add = [&](const std::string& name, int frames) {
        for (int f = 1; f <= frames; ++f) {
            std::string number = std::to_string(f);
            atlas->addRegion(name + std::string(4 - number.size(), '0') + number, {x, 0, 16, 16});
            x += 18;
        }
    };
    add("BUBBLE_FX2", 5);
    add("BUBBLE_FX12_BODY", 6);
    add("BUBBLE_FX11_BODY", 5);
    AssetLib::getAssetManager().addTextureAtlas("INGAME_3_SD", atlas);
    // Called once the atlas is registered, so that the counts include it.
    AssetLib::updateAtlasCounts();
}

// The stage holds every effect. The two lists point to the same objects by their own types,
// because frame() has to call animate() on them.
struct Scene {
    std::shared_ptr<vexel::Stage> stage = std::make_shared<vexel::Stage>(768, 1024);
    std::vector<std::shared_ptr<BubbleFx12Add>> driven;
    std::vector<std::shared_ptr<BubbleFx11Static>> fans;

    Scene() {
        for (int i = 0; i < EachKind; ++i) {
            stage->addChild(std::make_shared<BubbleFx12>());
            auto ring = std::make_shared<BubbleFx12Add>();
            stage->addChild(ring);
            driven.push_back(ring);
            auto fountain = std::make_shared<BubbleFx1>();
            stage->addChild(fountain);
            fountain->init("GREEN");
            fountain->setSelfAnimated(true);
            stage->addChild(std::make_shared<Bubble_Fx2>());
            auto fan = std::make_shared<BubbleFx11Static>();
            stage->addChild(fan);
            fans.push_back(fan);
        }
    }
    // The hand-driven effects move first, so the stage's advance in the same frame already works
    // on their new state.
    void frame() {
        for (auto& ring : driven) ring->animate();
        for (auto& fan : fans) fan->animate();
        stage->advanceTime(1000.0 / 30);
    }
    // Looks one level deep and relies on every child of the stage being a DisplayGroup, as the
    // cast is unchecked. The eight sprays therefore add 8 where they hold 80 bubbles, and the
    // caller makes up the other 72.
    int64_t particles() const {
        int64_t n = 0;
        for (const auto& effect : stage->children())
            n += std::static_pointer_cast<vexel::DisplayGroup>(effect)->numChildren();
        return n;
    }
};

void BM_ParticleFrame(benchmark::State& state) {
    loadParticlePictures();
    vexel::Animator::resetShared();
    Scene scene;
    // 90 steps are three seconds of display time at 30 frames a second.
    for (int warm = 0; warm < 90; ++warm) scene.frame();  // the rings at their steady size
    for (auto _ : state) scene.frame();
    // The spray sits in one inner container; its ten bubbles count as one there.
    state.counters["particles"] = static_cast<double>(scene.particles() + EachKind * 9);
    // The stage is emptied before the resets because the Scene itself lives until the function
    // returns.
    scene.stage->removeChildren(0, -1, true);
    vexel::Animator::resetShared();
    AssetLib::reset();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

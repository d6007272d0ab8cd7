#pragma once
// A fixed scene that shows what the display list can do, for the window and headless runs
// until the game's own start-up draws something.

#include <filesystem>
#include <memory>

#include "vexel/app/Engine.h"
#include "vexel/display/Stage.h"
#include "vexel/native/NativeStage.h"
#include "vexel/textures/TextureAtlas.h"

namespace vexel {

/// Builds the demo on a stage: atlas images turned, scaled, tinted and half transparent, a
/// playing clip, nested containers, a tween that runs 2 s each way (half-way after one
/// second), a masked picture, a touchable panel that logs taps, bitmap-font text in Latin
/// and Cyrillic (the built fonts of the asset tree; the platform's vector font when there
/// are none) and, on the native stage, a button and a text field. The pictures are drawn
/// from code and everything is driven by the stage's frames, so it looks the same on every run.
class DemoScene {
public:
    /// The names a script can tap or expect.
    static constexpr const char* kRootName = "demo";
    static constexpr const char* kTapTargetName = "demoPanel";
    static constexpr double kTweenMs = 2000;

    /// Adds the scene to the stage; the returned group is its root.
    static std::shared_ptr<DisplayGroup> build(Stage& stage, NativeStage* native = nullptr,
                                               const std::filesystem::path& assetDir = {});
    /// Builds the scene on a running engine's stage, with the built asset tree's fonts: what
    /// the program shows with --demo.
    static void show(Engine& engine);
    /// A bitmap font of the asset tree (font/SD/NAME.fnt and its pages), registered for text
    /// under NAME; false (logged) when it is not there or cannot be read.
    static bool loadBuiltFont(const std::filesystem::path& assetDir, const std::string& name);

    /// The scene's pictures drawn in code, packed into one atlas ("ball", "gem", "leaf",
    /// "star", "spin_0".."spin_3" and "stripes").
    static std::shared_ptr<TextureAtlas> makeAtlas();
};

}  // namespace vexel

#pragma once
// The developers' statistics overlay: frames, frame time and memory as numbers and a graph.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/utils/FunctionHandle.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/textures/Texture.h"

namespace vexel {
class NativeImage;
class NativeLabel;
class NativeShape;
}  // namespace vexel

namespace nestora {

/// A 70 x 100 box on the native stage: four lines ("FPS:", "MS:", "MEM:", "MAX:") over a
/// scrolling 70 x 50 graph with one point per series each second. A click on its upper half
/// raises the application's frame rate by 1, on its lower half lowers it by 1. It works only
/// while on a stage: its owner calls onAddedToStage after adding it and onRemovedFromStage
/// after taking it off. Shown by the debug panel only.
class Stats : public vexel::NativeContainer {
public:
    struct Theme {
        uint32_t bg = 0x000033;
        uint32_t fps = 0xFFFF00;
        uint32_t ms = 0x00FF00;
        uint32_t mem = 0x00FFFF;
        uint32_t memmax = 0xFF0070;
    };
    static constexpr uint32_t WIDTH = 70;
    static constexpr uint32_t HEIGHT = 100;
    static constexpr int GRAPH_HEIGHT = 50;
    /// Frames counted since the last sample.
    static inline uint32_t fps = 0;
    /// The process's private memory in bytes (replaceable for tests); nothing when unknown.
    static inline std::function<std::optional<uint64_t>()> memorySource;

    /// A theme record whose keys ("bg", "fps", "ms", "mem", "memmax") replace the defaults.
    explicit Stats(const nlohmann::json& theme = nlohmann::json::object());
    ~Stats() override;

    void onAddedToStage();
    void onRemovedFromStage();
    /// One frame (the frame scheduler calls it while the overlay works).
    void update();
    /// A click at a height of the overlay in its own units.
    void clickAt(double localY);

    const Theme& theme() const { return theme_; }
    /// The four lines as shown.
    std::string line(int index) const;
    /// The graph's colour at a pixel (0xRRGGBB).
    uint32_t graphPixel(int x, int y) const;
    double mem() const { return mem_; }
    double mem_max() const { return mem_max_; }
    bool working() const { return working_; }

    /// A memory figure as the overlay shows it: three decimals at most, no trailing zeros.
    static std::string memoryText(double mib);

private:
    void sample();
    void setPixel(int x, int y, uint32_t rgb);
    void writeFpsLine();
    uint32_t frameRate() const;

    Theme theme_;
    uint32_t timer_ = 0;
    uint32_t ms_ = 0;
    uint32_t ms_prev_ = 0;
    double mem_ = 0;
    double mem_max_ = 0;
    uint32_t fps_graph_ = 0, mem_graph_ = 0, mem_max_graph_ = 0;
    bool working_ = false;
    std::shared_ptr<vexel::NativeShape> box_;
    std::shared_ptr<vexel::NativeLabel> lines_[4];
    std::shared_ptr<vexel::NativeImage> graph_;
    std::shared_ptr<vexel::Texture> graphTexture_;
    vexel::PixelBuffer graphPixels_;
    FunctionHandle updateFn_;
    vexel::Subscription click_;
};

}  // namespace nestora

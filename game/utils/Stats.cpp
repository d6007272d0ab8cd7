/*
 * Counts frames and measures frame time and resident memory, and shows them as text lines and a
 * scrolling graph. Joining the stage builds the box and graph and registers update with
 * EnterFramePlayer; leaving undoes this, while the labels and the memory maximum live on in the
 * object. Each update refreshes the frame time, and once more than a second has passed it first
 * calls sample, which writes the other lines and adds a graph column. The frame counter is static,
 * so instances share it.
 */
#include "game/utils/Stats.h"

#include <algorithm>
#include <cmath>

#include "game/utils/EnterFramePlayer.h"
#include "protocol/NumberText.h"
#include "vexel/native/NativeImage.h"
#include "vexel/native/NativeLabel.h"
#include "vexel/native/NativeShape.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/services/ProcessMemory.h"
#include "vexel/textures/Texture.h"

namespace nestora {

namespace {

constexpr int kTextSize = 9;
// Four lines of 12.5 fill the 50 units above the graph exactly.
constexpr double kLineHeight = 12.5;

// Only a JSON number stored as unsigned is taken. A string, a negative number or a value built
// from a signed C++ int leaves the fallback in place.
uint32_t colourOf(const nlohmann::json& theme, const char* key, uint32_t fallback) {
    const auto it = theme.find(key);
    return it != theme.end() && it->is_number_unsigned() ? it->get<uint32_t>() : fallback;
}

std::optional<uint64_t> processMemory() {
    auto m = vexel::ProcessMemory::current();
    if (!m) return std::nullopt;
    return m->residentBytes;
}

}  // namespace

Stats::Stats(const nlohmann::json& theme) {
    name = "Stats";
    if (theme.is_object()) {
        theme_.bg = colourOf(theme, "bg", theme_.bg);
        theme_.fps = colourOf(theme, "fps", theme_.fps);
        theme_.ms = colourOf(theme, "ms", theme_.ms);
        theme_.mem = colourOf(theme, "mem", theme_.mem);
        theme_.memmax = colourOf(theme, "memmax", theme_.memmax);
    }
    const uint32_t colours[4] = {theme_.fps, theme_.ms, theme_.mem, theme_.memmax};
    const char* first[4] = {"FPS:", "MS:", "MEM:", "MAX:"};
    for (int i = 0; i < 4; ++i) {
        vexel::NativeTextStyle style;
        style.size = kTextSize;
        style.colour = colours[i];
        style.leading = -2;
        lines_[i] = std::make_shared<vexel::NativeLabel>(first[i], style);
        lines_[i]->pointerEnabled = false;
        lines_[i]->setSelectable(false);
        lines_[i]->y = i * kLineHeight;
    }
    // The same handle is used for adding and removing, so the scheduler can find the function
    // again. It captures a bare this, which is why the destructor must unregister it if the
    // overlay is still working.
    updateFn_ = FunctionHandle::of([this] { update(); });
}

Stats::~Stats() {
    if (working_) EnterFramePlayer::removeFunction(updateFn_);
}

void Stats::onAddedToStage() {
    if (working_) return;
    working_ = true;
    box_ = std::make_shared<vexel::NativeShape>();
    box_->fillRect({0, 0, double(WIDTH), double(HEIGHT)}, theme_.bg);
    // Added first so that the background lies beneath the lines and the graph.
    addChild(box_);
    for (auto& l : lines_) addChild(l);
    graphPixels_ = vexel::PixelBuffer(WIDTH, GRAPH_HEIGHT);
    for (int y = 0; y < GRAPH_HEIGHT; ++y)
        for (int x = 0; x < int(WIDTH); ++x) setPixel(x, y, theme_.bg);
    graphTexture_ = vexel::Texture::fromPixels(graphPixels_, "StatsGraph");
    graph_ = std::make_shared<vexel::NativeImage>(graphTexture_);
    graph_->y = HEIGHT - GRAPH_HEIGHT;
    graph_->pointerEnabled = false;
    addChild(graph_);
    click_ = addPointerHandler(vexel::NativePointerKind::Click,
                               [this](vexel::NativePointerEvent& e) { clickAt(e.localPoint().y); });
    EnterFramePlayer::addFunction(updateFn_);
}

void Stats::onRemovedFromStage() {
    if (!working_) return;
    working_ = false;
    box_.reset();
    removeChildren();
    graph_.reset();
    graphTexture_.reset();
    graphPixels_ = vexel::PixelBuffer();
    click_.reset();
    EnterFramePlayer::removeFunction(updateFn_);
}

uint32_t Stats::frameRate() const {
    return static_cast<uint32_t>(vexel::FrameLoop::instance().frameRate());
}

// The order matters: sample needs the old ms_ to plot this frame's duration, and it clears fps
// before this frame is counted, so the frame belongs to the next interval. A gap of exactly 1000
// ms does not sample yet.
void Stats::update() {
    timer_ = static_cast<uint32_t>(vexel::clock().nowMs());
    if (timer_ > ms_prev_ + 1000) sample();
    ++fps;
    lines_[1]->setText("MS: " + std::to_string(timer_ - ms_));
    ms_ = timer_;
}

void Stats::sample() {
    ms_prev_ = timer_;
    const auto bytes = memorySource ? memorySource() : processMemory();
    // Bytes become MiB with three decimals; an unknown figure counts as 0 and so cannot raise the
    // maximum.
    mem_ = std::round(double(bytes.value_or(0)) / 1048576.0 * 1000) / 1000;
    mem_max_ = std::max(mem_max_, mem_);
    const uint32_t rate = frameRate();
    // The count is scaled against the target rate and capped at the graph's height: 30 frames at a
    // rate of 60 give 25. A rate of 0 would divide by zero, so it gives 0.
    fps_graph_ = rate > 0 ? std::min<uint32_t>(GRAPH_HEIGHT, uint32_t(double(fps) / rate * GRAPH_HEIGHT)) : 0;
    const auto memPoint = [](double mib) {
        // A fourth root flattens large values: 150 MiB gives about 29.4, less 2, cut to 27. From
        // 1250 MiB on the point stays at 48, and small values stop at 0.
        return uint32_t(std::max(0.0, std::min<double>(GRAPH_HEIGHT, std::sqrt(std::sqrt(mib * 5000))) - 2));
    };
    mem_graph_ = memPoint(mem_);
    mem_max_graph_ = memPoint(mem_max_);

    if (graphTexture_) {
        // Scroll one pixel to the left; the new column starts in the background colour.
        for (int y = 0; y < GRAPH_HEIGHT; ++y) {
            // Going left to right reads each neighbour before it is overwritten.
            for (int x = 0; x + 1 < int(WIDTH); ++x) setPixel(x, y, graphPixel(x + 1, y));
            setPixel(WIDTH - 1, y, theme_.bg);
        }
        const int right = WIDTH - 1;
        // Rows count downwards, so a value of 25 lands on row 25 and a value of 0 on row 50, just
        // outside the graph and not drawn. Later series cover earlier ones, so memmax hides mem
        // where both are equal.
        setPixel(right, GRAPH_HEIGHT - int(fps_graph_), theme_.fps);
        // Two milliseconds make one row: 16 ms lands on row 42. The signed type lets a long frame
        // give a negative row, which setPixel drops.
        setPixel(right, int(GRAPH_HEIGHT - (int64_t(timer_) - int64_t(ms_)) / 2), theme_.ms);
        setPixel(right, GRAPH_HEIGHT - int(mem_graph_), theme_.mem);
        setPixel(right, GRAPH_HEIGHT - int(mem_max_graph_), theme_.memmax);
        graphTexture_->source()->setPixels(graphPixels_);
    }
    // Must come before fps is cleared below, since it prints that count.
    writeFpsLine();
    lines_[2]->setText("MEM: " + memoryText(mem_));
    lines_[3]->setText("MAX: " + memoryText(mem_max_));
    fps = 0;
}

void Stats::writeFpsLine() {
    lines_[0]->setText("FPS: " + std::to_string(fps) + " / " + std::to_string(frameRate()));
}

void Stats::clickAt(double localY) {
    auto& loop = vexel::FrameLoop::instance();
    const double rate = loop.frameRate();
    // A click at exactly half the height, 50, still raises the rate; 51 lowers it. The result is
    // held at 0 or above.
    const double next = localY / HEIGHT > 0.5 ? rate - 1 : rate + 1;
    loop.setFrameRate(std::max(0.0, next));
    writeFpsLine();
}

std::string Stats::line(int index) const {
    return index >= 0 && index < 4 ? lines_[index]->text() : std::string();
}

void Stats::setPixel(int x, int y, uint32_t rgb) {
    // A point whose row falls outside the graph is not drawn.
    if (graphPixels_.empty() || x < 0 || y < 0 || x >= int(WIDTH) || y >= GRAPH_HEIGHT) return;
    uint8_t* p = graphPixels_.at(x, y);
    p[0] = uint8_t(rgb >> 16);
    p[1] = uint8_t(rgb >> 8);
    p[2] = uint8_t(rgb);
    p[3] = 255;
}

// Reads back what setPixel stored, without the alpha byte. Outside the graph, or while no buffer
// exists, it gives 0, the same value as a black pixel.
uint32_t Stats::graphPixel(int x, int y) const {
    if (graphPixels_.empty() || x < 0 || y < 0 || x >= int(WIDTH) || y >= GRAPH_HEIGHT) return 0;
    const uint8_t* p = graphPixels_.at(x, y);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

std::string Stats::memoryText(double mib) {
    return protocol::formatNumber(std::round(mib * 1000) / 1000);
}

}  // namespace nestora

/*
 * Replaces the text engine and the system services with predictable ones and turns drawing into a
 * list that tests can compare. The text engine remembers which texture shows which text, and the
 * painter asks it to name the textures it is given. Both therefore have to share one engine, and
 * that engine has to outlive the painter.
 */
#pragma once
// Fakes for the native stage's tests: a fixed-width text engine and a painter that records.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vexel/display/Painter.h"
#include "vexel/native/NativeTextEngine.h"
#include "vexel/services/SystemServices.h"
#include "vexel/text/Utf8.h"

namespace nativetest {

/// Every character is 10 pixels wide, bold ones 12; a line is 16 pixels high. Drawn lines are
/// remembered so a test can tell which text a texture shows.
class FixedWidthEngine final : public vexel::NativeTextEngine {
public:
    static constexpr double kAdvance = 10;
    static constexpr double kLine = 16;

    // Counts decoded characters, not bytes, so six Cyrillic letters measure 60 and not 120.
    double lineWidth(std::string_view utf8, const vexel::NativeTextStyle& style) override {
        return static_cast<double>(vexel::decodeUtf8(utf8).size()) * (style.bold ? 12 : kAdvance);
    }
    double lineHeight(const vexel::NativeTextStyle&) override { return kLine; }
    std::shared_ptr<vexel::Texture> renderLine(const std::string& utf8,
                                               const vexel::NativeTextStyle& style) override {
        // Logged on each call, even for a text already drawn, which lets tests notice when a kept
        // texture was not reused.
        rendered.push_back(utf8);
        const int w = static_cast<int>(lineWidth(utf8, style));
        auto texture =
            vexel::Texture::fromPixels(vexel::PixelBuffer(w > 0 ? w : 1, static_cast<int>(kLine)), utf8);
        texts[texture.get()] = utf8;
        // Textures are looked up by address. Keeping them alive stops a later texture from getting
        // a freed address and being shown under an old text.
        keep.push_back(texture);
        return texture;
    }

    std::vector<std::string> rendered;
    std::map<const vexel::Texture*, std::string> texts;
    std::vector<std::shared_ptr<vexel::Texture>> keep;
};

/// One call a painter received; rectangles already in stage pixels.
struct PaintCall {
    // Other test code indexes a list of names by these values, so a change of order has to be made
    // there too.
    enum Kind { Fill, Text, Triangles, PushClip, PopClip } kind;
    vexel::Rect rect;
    uint32_t rgb = 0;
    double alpha = 1;
    std::string text;
};

class RecordingPainter final : public vexel::Painter {
public:
    explicit RecordingPainter(FixedWidthEngine& engine) : engine_(engine) {}

    void drawRect(const vexel::Matrix& toStage, const vexel::Rect& localRect, const vexel::Texture* texture,
                  uint32_t tint, double alpha, vexel::BlendMode) override {
        // Anything with a texture counts as text, pictures included; those unknown to the engine
        // get "?".
        PaintCall call{
            texture ? PaintCall::Text : PaintCall::Fill, toStage.applyToRect(localRect), tint, alpha, {}};
        if (texture) call.text = engine_.texts.count(texture) ? engine_.texts.at(texture) : "?";
        calls.push_back(call);
    }
    void drawTriangles(const std::vector<vexel::PaintVertex>& vertices, const std::vector<int>& indices,
                       const vexel::TextureSource*, vexel::BlendMode) override {
        PaintCall call{PaintCall::Triangles, {}, 0, 1, {}};
        for (int i : indices) {
            const auto& v = vertices.at(static_cast<size_t>(i));
            // Grows a box around the used vertices, each taken as a tiny square so that it has
            // some area.
            call.rect = call.rect.united({v.x, v.y, 1e-9, 1e-9});
            // Overwritten for each vertex, so the call ends up with the colour and alpha of the
            // last index.
            call.rgb = (uint32_t{v.r} << 16) | (uint32_t{v.g} << 8) | v.b;
            call.alpha = v.a / 255.0;
        }
        calls.push_back(call);
    }
    void pushClip(const vexel::Rect& stageRect) override {
        calls.push_back({PaintCall::PushClip, stageRect, 0, 1, {}});
    }
    void popClip() override { calls.push_back({PaintCall::PopClip, {}, 0, 1, {}}); }

    std::vector<PaintCall> calls;

private:
    FixedWidthEngine& engine_;
};

/// Installs the fixed-width engine and a recording clipboard; restores both afterwards.
class NativeFakes {
public:
    NativeFakes()
        : engine(std::make_shared<FixedWidthEngine>()),
          services(std::make_shared<vexel::RecordingSystemServices>()) {
        vexel::NativeTextEngine::setInstance(engine);
        vexel::SystemServices::setInstance(services);
    }
    // Sets both instances to null, so two of these must not overlap: the first to go would also
    // take away the other's fakes.
    ~NativeFakes() {
        vexel::NativeTextEngine::setInstance(nullptr);
        vexel::SystemServices::setInstance(nullptr);
    }
    // A copy's destructor would uninstall the fakes while the original is still in use.
    NativeFakes(const NativeFakes&) = delete;
    NativeFakes& operator=(const NativeFakes&) = delete;

    std::shared_ptr<FixedWidthEngine> engine;
    std::shared_ptr<vexel::RecordingSystemServices> services;
};

}  // namespace nativetest

#pragma once
// Measuring and drawing the text of the native stage's controls.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vexel/text/TextLayout.h"
#include "vexel/textures/Texture.h"

namespace vexel {

/// How the text of a native control looks.
struct NativeTextStyle {
    /// A TrueType file; empty: the platform's Latin and Cyrillic face (its bold face when bold).
    std::string fontPath;
    int size = 12;
    uint32_t colour = 0x000000;
    bool bold = false;
    HAlign align = HAlign::Left;
    /// Pixels added to (negative: taken from) the font's distance between lines.
    double leading = 0;

    bool operator==(const NativeTextStyle&) const = default;
};

/// Measures and rasterises single lines of text. Line breaking is done by the controls, so
/// they know where every character stands.
class NativeTextEngine {
public:
    virtual ~NativeTextEngine() = default;
    /// Width in pixels of one line (no line breaks in it).
    virtual double lineWidth(std::string_view utf8, const NativeTextStyle& style) = 0;
    /// Height of one line slot in pixels.
    virtual double lineHeight(const NativeTextStyle& style) = 0;
    /// The line drawn in white (the caller tints it), its top left corner at the top left of
    /// the line slot; nullptr when there is nothing to draw or drawing failed.
    virtual std::shared_ptr<Texture> renderLine(const std::string& utf8, const NativeTextStyle& style) = 0;

    /// The engine in use (the vector-font one until another is installed); nullptr restores it.
    static NativeTextEngine& instance();
    static void setInstance(std::shared_ptr<NativeTextEngine> engine);
};

/// The real engine: vector fonts through the platform's font rasteriser.
class VectorTextEngine final : public NativeTextEngine {
public:
    double lineWidth(std::string_view utf8, const NativeTextStyle& style) override;
    double lineHeight(const NativeTextStyle& style) override;
    std::shared_ptr<Texture> renderLine(const std::string& utf8, const NativeTextStyle& style) override;
};

}  // namespace vexel

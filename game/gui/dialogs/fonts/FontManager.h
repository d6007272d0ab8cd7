#pragma once
// Labels of layout-driven screens in the style the style table gives each text part.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/display/TextLabel.h"

namespace nestora {

class RasterText;

/// One part's text style: font name, size in points and colour text ("#RRGGBB").
struct FontStyle {
    std::string NAME;
    double SIZE = 0;
    std::string RGB;
};

/// Keeps the font style table ("FONTS_MOB" on phones and tablets, "FONTS_SN" in the browser
/// layouts) and makes the labels of text parts: bitmap-font labels, or raster labels when the
/// language is Japanese. Static; init() reads the table (again).
class FontManager final {
public:
    FontManager() = delete;
    static constexpr int DEFAULT_SIZE = 50;
    static inline const std::string JP = "jp";

    /// Reads the style table from the asset library.
    static void init();
    /// Keeps a style table (downloaded content): every "SIZE" outside 1 to 512 points is
    /// clamped into that range, with one log line each, so no label is laid out at a size
    /// that takes for ever.
    static void useTable(nlohmann::json table);
    /// Forgets the table (tests).
    static void reset();

    static std::shared_ptr<vexel::TextLabel> createLabel(double width, double height, const std::string& text,
                                                         const std::string& font = "blockheavy");
    static std::shared_ptr<vexel::TextLabel> createLabelForDialogs(const std::string& text,
                                                                   const std::string& partName,
                                                                   const std::string& dialogKey,
                                                                   int width = DEFAULT_SIZE,
                                                                   int height = DEFAULT_SIZE);
    static std::shared_ptr<vexel::TextLabel> createLabelForFlyText(const std::string& text,
                                                                   const std::string& font);
    static FontStyle getStyle(const std::string& dialogKey, const std::string& partName);
    static std::shared_ptr<RasterText> getJpText(const std::string& text, const std::string& partName,
                                                 const std::string& dialogKey, int width = DEFAULT_SIZE,
                                                 int height = DEFAULT_SIZE);

    /// "#RRGGBB" (or "0xRRGGBB") as a number; `fallback` for anything else.
    static uint32_t parseColor(const std::string& rgb, uint32_t fallback = 0xFFFFFF);

private:
    static std::shared_ptr<const nlohmann::json>& table();
};

/// Names of bitmap fonts that code picks directly.
class FontsFactorSocial final {
public:
    FontsFactorSocial() = delete;
    static inline const std::string BlocKheavy = "blockheavy";
    static inline const std::string NameHeavy_blue = "heavy_blue";
    static inline const std::string NameHeavy_green = "heavy_green";
    static inline const std::string NameHeavy_red = "heavy_red";
    static inline const std::string NameHeavy_pink = "heavy_pink";
    static inline const std::string NameHeavy_yellow = "heavy_yellow";
    static inline const std::string NameBlockheavy_100 = "blockheavy_100";
};

}  // namespace nestora

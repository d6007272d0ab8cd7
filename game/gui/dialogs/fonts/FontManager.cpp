/*
 * Holds one JSON style table and turns a dialog key plus a part name into a font, size and colour
 * for a label. init() and useTable() fill the table, with sizes clamped before it is published.
 * getStyle() searches it on each call and falls back to built-in styles, so labels can be made
 * without a table. createLabelForDialogs() and getJpText() go through that lookup, while the other
 * two label makers take the font name directly.
 */
#include "game/gui/dialogs/fonts/FontManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/LogText.h"
#include "protocol/ContentLimits.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/BitmapFont.h"

namespace nestora {

// The function-local static is built on first use, so it exists for whichever caller comes first.
// The JSON behind the pointer is const: a new table replaces the old one as a whole.
std::shared_ptr<const nlohmann::json>& FontManager::table() {
    static std::shared_ptr<const nlohmann::json> styles;
    return styles;
}

void FontManager::init() {
    const char* name = Config::isMobile ? "FONTS_MOB" : "FONTS_SN";
    auto loaded = ScreenSources::object(name);
    if (!loaded) {
        // A failed load also drops an earlier table, so getStyle() then answers with its built-in
        // styles rather than old ones.
        table().reset();
        Log::add("[FontManager] no style table", name);
        return;
    }
    useTable(*loaded);
}

// Edits its own by-value JSON before that becomes the shared const table. The expected shape is
// {"data": {dialogKey: [{part: {"SIZE": 9}}]}}. A node of another kind is skipped but stays in the
// table, which is why getStyle() checks the kinds again.
void FontManager::useTable(nlohmann::json styles) {
    // For JSON that is no object both iterators are end(), so the next test fails before anything
    // is read through them.
    auto data = styles.is_object() ? styles.find("data") : styles.end();
    if (data != styles.end() && data->is_object()) {
        for (auto& [key, list] : data->items()) {
            if (!list.is_array()) continue;
            for (auto& entry : list) {
                if (!entry.is_object()) continue;
                for (auto& [part, record] : entry.items()) {
                    if (!record.is_object()) continue;
                    auto size = record.find("SIZE");
                    if (size == record.end() || !size->is_number()) continue;
                    const double points = size->get<double>();
                    // With bounds of 1 and 512, a size of 600 becomes 512 and 0 becomes 1, while 9
                    // stays as it is and is not logged.
                    const double kept = std::clamp(points, protocol::kMinFontSize, protocol::kMaxFontSize);
                    if (kept == points) continue;
                    Log::add("[FontManager] size " + LogText::number(points) + " of " + key + "/" + part +
                             " clamped to " + LogText::number(kept));
                    *size = kept;
                }
            }
        }
    }
    table() = std::make_shared<const nlohmann::json>(std::move(styles));
}

void FontManager::reset() {
    table().reset();
}

// Strips one prefix, then takes 1 to 8 hex digits and keeps the low 24 bits: "#FF0000" gives
// 0xFF0000, and "0x80FF6600" gives 0xFF6600 because the top byte is masked off.
uint32_t FontManager::parseColor(const std::string& rgb, uint32_t fallback) {
    std::string digits = rgb;
    if (!digits.empty() && digits[0] == '#')
        digits = digits.substr(1);
    else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    // Eight hex digits fill 32 bits, so longer text is refused before the conversion. A lone "#"
    // is empty by now and gives the fallback too.
    if (digits.empty() || digits.size() > 8) return fallback;
    // isxdigit() is undefined for negative values, hence the cast. The test also keeps out signs
    // and spaces, which strtoul() would accept.
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return fallback;
    return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16)) & 0xFFFFFF;
}

FontStyle FontManager::getStyle(const std::string& dialogKey, const std::string& partName) {
    // A suffix from "__" on is cut off, so "TEXT_MONEY__2" is looked up as "TEXT_MONEY". Without
    // one, find() returns npos and substr() keeps the whole name.
    std::string head = partName.substr(0, partName.find("__"));
    const auto& styles = table();
    if (styles && styles->is_object()) {
        auto data = styles->find("data");
        if (data != styles->end() && data->is_object()) {
            auto list = data->find(dialogKey);
            if (list != data->end() && list->is_array()) {
                for (const auto& entry : *list) {
                    if (!entry.is_object()) continue;
                    auto record = entry.find(head);
                    if (record == entry.end() || !record->is_object()) continue;
                    // The first entry with a record for the part ends the search, even if fields
                    // are absent: NAME then stays empty, SIZE 0 and RGB empty, without help from
                    // the built-in styles below. parseColor() turns an empty RGB into white.
                    FontStyle style;
                    // Downloaded tables: fields of the wrong kind count as absent.
                    auto name = record->find("NAME");
                    if (name != record->end() && name->is_string()) style.NAME = name->get<std::string>();
                    auto size = record->find("SIZE");
                    if (size != record->end() && size->is_number()) style.SIZE = size->get<double>();
                    auto rgb = record->find("RGB");
                    if (rgb != record->end() && rgb->is_string()) style.RGB = rgb->get<std::string>();
                    return style;
                }
            }
        }
    }
    // Reached without a table, dialog list or part record. The cut name is compared, so "popup__1"
    // gets the popup style as well.
    if (head == "popup") return {"blockheavy", 56, "0xFFFFFF"};
    return {"sansus_pink", 9, "0xFF0000"};
}

std::shared_ptr<vexel::TextLabel> FontManager::createLabel(double width, double height,
                                                           const std::string& text, const std::string& font) {
    auto label = std::make_shared<vexel::TextLabel>(width, height, text, font, 26, 0x000000);
    label->setHAlign(vexel::HAlign::Center);
    label->setVAlign(vexel::VAlign::Center);
    label->setBatchable(true);
    return label;
}

std::shared_ptr<vexel::TextLabel> FontManager::createLabelForDialogs(const std::string& text,
                                                                     const std::string& partName,
                                                                     const std::string& dialogKey, int width,
                                                                     int height) {
    FontStyle style = getStyle(dialogKey, partName);
    // Bitmap fonts carry their own colours and are drawn untinted.
    uint32_t color = vexel::FontRegistry::has(style.NAME) ? 0xFFFFFF : parseColor(style.RGB);
    auto label = std::make_shared<vexel::TextLabel>(width, height, text, style.NAME, style.SIZE, color);
    label->setAutoScale(true);
    label->setHAlign(vexel::HAlign::Center);
    label->setVAlign(vexel::VAlign::Center);
    label->setBatchable(true);
    return label;
}

std::shared_ptr<vexel::TextLabel> FontManager::createLabelForFlyText(const std::string& text,
                                                                     const std::string& font) {
    auto label = std::make_shared<vexel::TextLabel>(150, 80, text, font, 36, 0xFFFFFF);
    label->setHAlign(vexel::HAlign::Left);
    label->setVAlign(vexel::VAlign::Center);
    // Half of 150 by 80, to the left and up, puts the centre of the box on the parent's origin.
    label->setPosition(-75, -40);
    label->setBatchable(true);
    return label;
}

std::shared_ptr<RasterText> FontManager::getJpText(const std::string& text, const std::string& partName,
                                                   const std::string& dialogKey, int width, int height) {
    FontStyle style = getStyle(dialogKey, partName);
    // The full part name, suffix included, becomes the label's cache key, although the style came
    // from the cut name. The cast drops fractions: 9.5 becomes 9.
    auto label = std::make_shared<RasterText>(partName, width, height, static_cast<int>(style.SIZE),
                                              parseColor(style.RGB));
    label->createRasterText(text);
    return label;
}

namespace {
const vexel::TestReset resetsFontManager{vexel::ResetStage::Services, &FontManager::reset};
}  // namespace

}  // namespace nestora

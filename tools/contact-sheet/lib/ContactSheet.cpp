/*
 * Reads asset files into a list of named pictures and draws that list as one labelled grid. The
 * group lookup only yields folder paths; collecting walks such paths and decodes what it finds,
 * and the layout step shrinks, places and labels the result. Files that cannot be read become
 * messages in the caller's list, so one bad picture does not end the walk. Text goes through a
 * single routine that serves both to measure and to draw: callers run it first on a 1x1 picture
 * for the width, then on the real target. The label font is baked once and shared by later calls.
 */
#include "tools/contact-sheet/lib/ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/font-baker/lib/FontBaker.h"
#include "tools/picture-compiler/lib/AtlasXml.h"
#include "tools/picture-compiler/lib/FileText.h"
#include "tools/picture-compiler/lib/PngFile.h"

namespace nestora::art {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    return FileText::read(p.string()).value_or(std::string());
}

// The font is baked on the first call and kept in a function static for later ones. If baking
// fails, the error text is dropped and a default-constructed font is returned, so callers get a
// reference either way.
const fonts::BakedFont& labelFont() {
    static fonts::BakedFont font = [] {
        fonts::FontStyle style;
        style.name = "sheet_label";
        style.face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        style.size = 13;
        style.fillTop = style.fillBottom = 0x303030FF;
        std::string error;
        auto baked = fonts::FontBaker::bake(style, 1.0, fonts::standardCharset(), error);
        return baked ? std::move(*baked) : fonts::BakedFont{};
    }();
    return font;
}

// Shrinks by whole-pixel box averaging so that the picture fits max x max (never enlarges).
Image fit(const Image& src, int maxSide) {
    // One factor serves both sides, which keeps the proportions. The lower bound of 1 keeps thin
    // pictures alive: 1024x2 with a limit of 256 gives a factor of 0.25, so the width is 256 and
    // the height 0.5 is cut to 0, then raised to 1.
    int side = std::max(src.width(), src.height());
    if (side <= maxSide) return src;
    double f = static_cast<double>(maxSide) / side;
    int w = std::max(1, static_cast<int>(src.width() * f)),
        h = std::max(1, static_cast<int>(src.height() * f));
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // Integer bounds make neighbouring boxes meet without gap or overlap, since one box ends
        // at the value where the next begins. Shrinking 5 rows to 2 averages rows 0-1 and then
        // rows 2-4.
        int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
        for (int x = 0; x < w; ++x) {
            int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
            double acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = src.pixel(sx, sy);
                    // Colours are weighted by alpha so that the hidden colour of transparent
                    // pixels does not darken the edges. One opaque red pixel and one fully
                    // transparent black pixel average to red 255 with alpha 128, not to a
                    // half-dark red.
                    double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) acc[c] += p[c] * a;
                    acc[3] += a;
                    ++n;
                }
            uint8_t* d = out.pixel(x, y);
            for (int c = 0; c < 3; ++c) d[c] = acc[3] > 0 ? static_cast<uint8_t>(acc[c] / acc[3] + 0.5) : 0;
            d[3] = static_cast<uint8_t>(acc[3] / n * 255.0 + 0.5);
        }
    }
    return out;
}

// The text is drawn twice: onto a throwaway picture to learn where the pen ends, then at (4, 4) on
// a picture 8 pixels larger each way, which leaves a border of 4 around the line.
Image fontSample(const fonts::BakedFont& font) {
    const std::string sample = "Аа Бб Яя Aa Zz 0123456789 !?";
    Image probe(1, 1);
    int width = ContactSheet::drawText(probe, font, sample, 0, 0);
    Image out(std::max(1, width + 8), font.lineHeight + 8);
    ContactSheet::drawText(out, font, sample, 4, 4);
    return out;
}

}  // namespace

std::vector<uint32_t> ContactSheet::decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The leading bits of the first byte tell how many continuation bytes follow: 110 means
        // one, 1110 two, 11110 three. A stray continuation byte or another invalid lead gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the string is refused here, before its missing bytes
        // are indexed. The extra 1 for plain ASCII keeps the last character of the string from
        // being refused too.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte, and each continuation byte then adds
        // six bits. For D0 90, 0xD0 & 0x1F is 0x10, and (0x10 << 6) | 0x10 gives U+0410.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a malformed sequence only the lead byte is passed over, so the bytes behind it are
        // decoded afresh: D0 41 yields U+FFFD and then "A".
        i += ok ? extra + 1 : 1;
    }
    return out;
}

int ContactSheet::drawText(Image& target, const fonts::BakedFont& font, const std::string& utf8, int x,
                           int y) {
    uint32_t prev = 0;
    for (uint32_t cp : decodeUtf8(utf8)) {
        const auto* g = font.glyph(cp);
        // A character the font lacks is shown as "?"; if the font has no "?" either, it is skipped
        // and leaves the pen and the kerning partner unchanged.
        if (!g) g = font.glyph('?');
        if (!g) continue;
        if (prev) x += font.kerning(prev, cp);
        const auto& r = g->rect;
        // The rectangle is checked against the page before it is cropped. A glyph with an empty or
        // outlying rectangle draws nothing but still advances the pen.
        bool onPage = r.x >= 0 && r.y >= 0 && r.x + r.width <= font.page.width() &&
                      r.y + r.height <= font.page.height();
        if (!r.empty() && onPage) target.blendFrom(font.page.crop(r), x + g->xoffset, y + g->yoffset);
        x += g->xadvance;
        prev = cp;
    }
    return x;
}

std::vector<SheetItem> ContactSheet::collect(const std::vector<std::string>& folders,
                                             std::vector<std::string>& errors) {
    std::vector<SheetItem> items;
    for (const auto& folder : folders) {
        std::vector<fs::path> files;
        std::error_code ec;
        if (fs::is_regular_file(folder, ec))
            files.push_back(folder);
        else if (fs::is_directory(folder, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(folder, ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            errors.push_back(folder + ": no such file or folder");
        }
        // Directory iteration has no defined order, so sorting is what makes the result
        // repeatable.
        std::sort(files.begin(), files.end());
        // Pictures that serve as atlas or font pages are remembered here while the documents are
        // read. The second loop over the files needs the complete set, or whole pages would appear
        // on the sheet as single pictures.
        std::set<fs::path> pages;
        std::vector<SheetItem> found;
        for (const auto& f : files) {
            std::string ext = f.extension().string();
            if (ext == ".xml") {
                std::string imagePath;
                auto entries = AtlasXml::read(readText(f), imagePath);
                if (!entries) continue;  // another kind of document
                fs::path pagePath = f.parent_path() / imagePath;
                // The page is recorded before it is read, so an unreadable one is reported here
                // and not a second time as a single picture.
                pages.insert(pagePath);
                auto page = PngFile::read(pagePath.string());
                if (!page) {
                    errors.push_back(pagePath.string() + ": unreadable atlas page");
                    continue;
                }
                for (const auto& e : *entries) {
                    PixelRect r = e.rect;
                    if (r.empty() || r.x < 0 || r.y < 0 || r.x + r.width > page->width() ||
                        r.y + r.height > page->height()) {
                        errors.push_back(f.string() + ": " + e.name + " lies outside its page");
                        continue;
                    }
                    Image region = page->crop(r);
                    if (e.hasFrame && e.frameWidth > 0 && e.frameHeight > 0) {
                        Image full(e.frameWidth, e.frameHeight);
                        // The frame offsets are negated to place the trimmed region in its full
                        // frame: frameX -3 and frameY -5 put it at (3, 5), and the rest of the
                        // frame is left uncovered.
                        full.copyFrom(region, -e.frameX, -e.frameY);
                        region = std::move(full);
                    }
                    found.push_back({e.name, std::move(region)});
                }
            } else if (ext == ".fnt") {
                auto font = fonts::BakedFont::fromXml(readText(f));
                if (!font) continue;
                fs::path pagePath = f.parent_path() / font->pageFile;
                pages.insert(pagePath);
                auto page = PngFile::read(pagePath.string());
                if (!page) {
                    errors.push_back(pagePath.string() + ": unreadable font page");
                    continue;
                }
                // The font description only names its page, so the pixels must be attached before
                // a sample can be drawn from it.
                font->page = std::move(*page);
                found.push_back({"font " + f.stem().string(), fontSample(*font)});
            }
        }
        for (const auto& f : files) {
            if (f.extension() != ".png" || pages.count(f)) continue;
            auto img = PngFile::read(f.string());
            if (img)
                found.push_back({f.stem().string(), std::move(*img)});
            else
                errors.push_back(f.string() + ": unreadable picture");
        }
        // Sorting covers one input at a time, so the order of the inputs is kept; equal names stay
        // in the order they were found.
        std::stable_sort(found.begin(), found.end(),
                         [](const SheetItem& a, const SheetItem& b) { return a.name < b.name; });
        for (auto& item : found) items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> ContactSheet::groupFolders(const std::string& group, const std::string& scale,
                                                    const std::string& assetRoot) {
    std::vector<std::string> rel;
    std::string tex = "textures/" + scale + "/";
    if (group == "startup") {
        rel = {tex + "pets",    tex + "gui_mob", tex + "map/elements",
               "font/" + scale, "anim_mob/gui",  "anim_mob/map/elements"};
    } else if (group == "ingame") {
        rel = {tex + "ingame", "anim_mob/ingame"};
    } else if (group.starts_with("location_") && group.size() > 9 &&
               group.find_first_not_of("0123456789", 9) == std::string::npos) {
        // At least one digit is required and nothing else may follow the prefix: "location_12"
        // passes, while "location_" and "location_1a" yield an empty list.
        rel = {tex + "map/locations/" + group, "anim_mob/map/locations/" + group};
    }
    std::vector<std::string> out;
    for (const auto& r : rel) {
        fs::path p = fs::path(assetRoot) / r;
        std::error_code ec;
        if (fs::is_directory(p, ec)) out.push_back(p.string());
    }
    return out;
}

Image ContactSheet::layout(const std::vector<SheetItem>& items, int cell, int columns) {
    const auto& font = labelFont();
    const int margin = 12, labelHeight = font.lineHeight + 6;
    // The grid never has more columns than items, and with no items it still has one, which keeps
    // the division below valid.
    columns = std::max(1, std::min(columns, static_cast<int>(items.size())));
    std::vector<Image> fitted;
    for (const auto& item : items) fitted.push_back(fit(item.image, cell));
    // Rounds up, so 5 items in 4 columns take (5 + 3) / 4 = 2 rows.
    int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    // Each row is as tall as its own tallest shrunken picture, so a row of small icons does not
    // take a full cell's height.
    std::vector<int> rowHeight(static_cast<size_t>(rows), 0);
    for (size_t i = 0; i < fitted.size(); ++i)
        rowHeight[i / columns] = std::max(rowHeight[i / columns], fitted[i].height());
    // With 4 columns of 256 this is 12 + 4 * 268 = 1084 pixels.
    int width = margin + columns * (cell + margin);
    int height = margin;
    for (int h : rowHeight) height += h + labelHeight + margin;
    Image sheet(width, std::max(height, 2 * margin));
    // A soft checker shows which parts of a picture are transparent.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.fill({x, y, 1, 1}, ((x / 8 + y / 8) % 2) ? 0xE9E6E0FF : 0xF6F4F0FF);
    int y = margin;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            size_t i = static_cast<size_t>(r * columns + c);
            if (i >= fitted.size()) break;
            int x = margin + c * (cell + margin);
            // Pictures are centred across the cell and stand on the bottom of their row, so the
            // labels beneath share one line.
            sheet.blendFrom(fitted[i], x + (cell - fitted[i].width()) / 2,
                            y + rowHeight[r] - fitted[i].height());
            Image probe(1, 1);
            int textWidth = drawText(probe, font, items[i].name, 0, 0);
            // A name wider than its cell starts at the cell's left edge and runs on to the right;
            // it is not cut.
            drawText(sheet, font, items[i].name, x + std::max(0, (cell - textWidth) / 2),
                     y + rowHeight[r] + 3);
        }
        y += rowHeight[r] + labelHeight + margin;
    }
    return sheet;
}

}  // namespace nestora::art

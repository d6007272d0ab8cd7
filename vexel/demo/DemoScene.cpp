/*
 * Draws a few pictures by formula, packs them into one texture atlas and hangs a fixed set of
 * nodes on a stage. Each picture is a function that returns coverage and sets a colour for a
 * point; paint turns it into pixels and Sheet records where it landed. build() ties this together:
 * it makes the atlas, lets the add helpers fill a root group that is still off the stage, picks
 * bitmap or vector text, and attaches the root last.
 */
#include "vexel/demo/DemoScene.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <pugixml.hpp>

#include "vexel/animation/Animator.h"
#include "vexel/app/AppRunner.h"
#include "vexel/assets/FileBytes.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/RasterTextLabel.h"
#include "vexel/display/TextLabel.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeTextField.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/text/VectorText.h"

namespace vexel {

namespace {

constexpr double kPi = std::numbers::pi;
// Every picture gets a cell of the atlas with a transparent gutter, so smooth sampling at
// a picture's edge never picks up its neighbour.
constexpr int kCell = 80;
constexpr int kColumns = 4;

uint8_t channel(uint32_t rgb, int shift) {
    return static_cast<uint8_t>((rgb >> shift) & 0xFF);
}

// Coverage of a shape given by a signed distance (negative inside), smoothed over a pixel.
double coverage(double distance) {
    // Half covered exactly on the edge: distance 0 gives 0.5, -0.5 or less gives 1, and 0.5 or
    // more gives 0.
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

// A picture whose pixel colour and coverage come from a function of the point in the cell.
PixelBuffer paint(int width, int height, const std::function<double(double, double, uint32_t&)>& shape) {
    PixelBuffer p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0xFFFFFF;
            // The shape is asked about the pixel's centre, so pixel 0 is sampled at 0.5.
            const double a = shape(x + 0.5, y + 0.5, rgb);
            uint8_t* c = p.at(x, y);
            c[0] = channel(rgb, 16);
            c[1] = channel(rgb, 8);
            c[2] = channel(rgb, 0);
            c[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
        }
    return p;
}

PixelBuffer ball() {
    return paint(70, 76, [](double x, double y, uint32_t& rgb) {
        const double d = std::hypot(x - 35, y - 38) - 32;
        const double shine = std::hypot(x - 25, y - 26);
        rgb = shine < 9 ? 0xFFF4D0 : (y > 50 ? 0xD9532B : 0xF07A3A);
        return coverage(d);
    });
}

PixelBuffer gem() {
    return paint(70, 76, [](double x, double y, uint32_t& rgb) {
        // d is not in pixels: it runs from -1 in the centre to 0 on the edge. One pixel sideways
        // changes it by 1/33, which the factor 30 below turns into about 0.9; without that the
        // edge would blur over much of the gem.
        const double d = std::abs(x - 35) / 33 + std::abs(y - 38) / 36 - 1;
        rgb = x < 35 ? 0x4FC3F7 : 0x1E88E5;
        return coverage(d * 30);
    });
}

PixelBuffer leaf() {
    return paint(70, 76, [](double x, double y, uint32_t& rgb) {
        // Two circles of radius 58 centred near opposite corners. The larger of the two distances
        // is negative only inside both, which leaves the lens where they overlap.
        const double d1 = std::hypot(x - 10, y - 10) - 58;
        const double d2 = std::hypot(x - 60, y - 66) - 58;
        rgb = std::abs((x - 6) - (y - 6)) < 2.5 ? 0x2E7D32 : 0x66BB6A;
        return coverage(std::max(d1, d2));
    });
}

PixelBuffer star(double turn, uint32_t colour) {
    return paint(70, 76, [=](double x, double y, uint32_t& rgb) {
        const double dx = x - 35, dy = y - 38;
        const double angle = std::atan2(dy, dx) + turn;
        // The rim swings between 10 and 34 pixels from the centre, five times a turn, so the
        // points stay inside the 70-pixel width (35 + 34 = 69).
        const double radius = 22 + 12 * std::cos(5 * angle);
        rgb = colour;
        return coverage(std::hypot(dx, dy) - radius);
    });
}

PixelBuffer stripes() {
    return paint(152, 152, [](double x, double y, uint32_t& rgb) {
        rgb = (static_cast<int>((x + y) / 19) % 2) ? 0xFFD54F : 0x8E24AA;
        return 1.0;
    });
}

PixelBuffer disc(int size) {
    return paint(size, size, [size](double x, double y, uint32_t& rgb) {
        rgb = 0xFFFFFF;
        return coverage(std::hypot(x - size / 2.0, y - size / 2.0) - size / 2.0 + 1);
    });
}

// Packs pictures into one 320 by 320 buffer and remembers each one's place: two rows of four
// cells, then 160 rows for the stripes. The eight small pictures of makeAtlas fill both rows; a
// ninth would start at y = 160, where the stripes lie.
struct Sheet {
    PixelBuffer pixels{kCell * kColumns, kCell * 2 + 160};
    std::vector<std::pair<std::string, Rect>> regions;
    int next = 0;

    void add(const std::string& name, const PixelBuffer& picture) {
        // Small pictures take one cell each; the stripes take the last row's two cells.
        int cx, cy;
        if (picture.width > kCell) {
            cx = 0;
            cy = 2 * kCell;
        } else {
            // Fills left to right, then down: the sixth small picture (next = 5) lands at x = 80,
            // y = 80.
            cx = (next % kColumns) * kCell;
            cy = (next / kColumns) * kCell;
            ++next;
        }
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.at(0, y), size_t(picture.width) * 4, pixels.at(cx, cy + y));
        regions.emplace_back(name,
                             Rect{double(cx), double(cy), double(picture.width), double(picture.height)});
    }
};

// The pivot goes to the middle, so position, rotation and scale set later act around the picture's
// centre.
std::shared_ptr<ImageNode> image(const TextureAtlas& atlas, const std::string& name) {
    auto node = std::make_shared<ImageNode>(atlas.getTexture(name));
    node->setPivotX(node->localBounds().width / 2);
    node->setPivotY(node->localBounds().height / 2);
    node->setName(name);
    return node;
}

void addShowcase(DisplayGroup& root, const TextureAtlas& atlas) {
    // One row of the same kinds of picture, each placed another way.
    const char* names[] = {"ball", "gem", "leaf", "star", "ball", "gem"};
    // x runs from 84 to 684 and the scale from 0.8 to 1.55. Index 1 is tinted red, 3 and 5 green;
    // 4 and 5 are half transparent, so the last gem shows tint and alpha together.
    for (int i = 0; i < 6; ++i) {
        auto node = image(atlas, names[i]);
        node->setPosition(84 + i * 120, 150);
        node->setRotation(i * kPi / 7);
        node->setScale(0.8 + 0.15 * i);
        if (i % 2 == 1) node->setColor(i == 1 ? 0xFF8080 : 0x80FF80);
        if (i >= 4) node->setAlpha(0.5);
        root.addChild(node);
    }
}

void addClip(DisplayGroup& root, const TextureAtlas& atlas) {
    auto clip = std::make_shared<FrameClip>(atlas.getTextures("spin_"), 8);
    clip->setName("demoClip");
    clip->setPivotX(35);
    clip->setPivotY(38);
    clip->setPosition(120, 330);
    clip->setScale(1.5);
    root.addChild(clip);
    Animator::shared().add(clip);
}

void addNested(DisplayGroup& root, const TextureAtlas& atlas) {
    auto outer = std::make_shared<DisplayGroup>();
    outer->setName("demoNested");
    outer->setPosition(470, 340);
    outer->setRotation(kPi / 12);
    auto frame = std::make_shared<ColorQuad>(260, 170, 0x37474F);
    frame->setPivotX(130);
    frame->setPivotY(85);
    outer->addChild(frame);
    // Angles add up through the parents: 15 degrees outside and -30 here leave the three pictures
    // at -15 on the stage. Scale and alpha are set on inner only, so the frame keeps its full size
    // and opacity.
    auto inner = std::make_shared<DisplayGroup>();
    inner->setScale(0.75);
    inner->setRotation(-kPi / 6);
    inner->setAlpha(0.8);
    for (int i = 0; i < 3; ++i) {
        auto node = image(atlas, i == 1 ? "gem" : "star");
        node->setX((i - 1) * 90.0);
        inner->addChild(node);
    }
    outer->addChild(inner);
    root.addChild(outer);
}

void addTween(DisplayGroup& root, const TextureAtlas& atlas) {
    auto track = std::make_shared<ColorQuad>(600, 6, 0x90A4AE);
    // Three pixels above the runner's y, because the 6-pixel-high quad is placed by its top edge
    // and the ball by its centre.
    track->setPosition(84, 547);
    root.addChild(track);
    auto runner = image(atlas, "ball");
    runner->setName("demoRunner");
    runner->setPosition(84, 550);
    root.addChild(runner);
    // Back and forth for ever; after one second of frames it is half-way along the track.
    Animator::shared()
        .tween(runner, DemoScene::kTweenMs)
        ->moveTo(684, 550)
        .setRepeatCount(0)
        .setReverse(true);
}

void addMasked(DisplayGroup& root, const TextureAtlas& atlas) {
    auto picture = std::make_shared<ImageNode>(atlas.getTexture("stripes"));
    picture->setName("demoMasked");
    picture->setPosition(110, 660);
    picture->setScale(1.3);
    auto mask = std::make_shared<ImageNode>(Texture::fromPixels(disc(128), "demo-disc"));
    // The disc is 128 wide and the stripes 152, so 12 on each side centres it.
    mask->setPosition(12, 12);
    picture->setMask(mask);
    root.addChild(picture);
}

void addPanel(DisplayGroup& root) {
    auto panel = std::make_shared<ColorQuad>(300, 160, 0xEF6C00);
    panel->setName(DemoScene::kTapTargetName);
    panel->setPosition(400, 680);
    panel->addEventListener(
        EventType::Touch,
        [](Event& e) {
            auto& touch = static_cast<TouchEvent&>(e);
            // The node comes from the event, not from a captured panel: a captured shared_ptr
            // would keep the panel alive through its own listener.
            auto* self = e.currentTargetAs<DisplayNode>();
            if (touch.getTouch(self, TouchPhase::Ended)) logLine(std::string("demo: tapped ") + self->name());
        },
        &root);
    root.addChild(panel);
}

constexpr const char* kLatin = "Nestora: rescue the birds!";
constexpr const char* kCyrillic = "Спасите птиц! Съешь ещё мягких булок.";

// Both label kinds end up behind one DisplayNode pointer, so name and position are set in one
// place. The vector branch ignores the line's font name. All lines share one name, so
// getChildByName on the root finds the first, the Latin one.
void addText(DisplayGroup& root, bool bitmap) {
    struct Line {
        const char* text;
        const char* font;
        double y;
        double size;
        uint32_t colour;
    };
    const Line lines[] = {{kLatin, "blockheavy", 24, 44, 0xFFE082},
                          {kCyrillic, "sansus2", 872, 26, 0xFFFFFF},
                          {"Привет, мир! Hello, world! 0123456789", "sansus2", 918, 22, 0x80DEEA}};
    for (const Line& line : lines) {
        std::shared_ptr<DisplayNode> label;
        if (bitmap) {
            auto l = std::make_shared<TextLabel>(728, 56, line.text, line.font, line.size, line.colour);
            l->setHAlign(HAlign::Center);
            l->setAutoScale(true);  // one line each, whatever the font's widths
            label = l;
        } else {
            auto l = std::make_shared<RasterTextLabel>(728, 56, line.text, VectorText::latinFontPath(),
                                                       static_cast<int>(line.size));
            l->setColor(line.colour);
            label = l;
        }
        label->setName("demoText");
        label->setPosition(20, line.y);
        root.addChild(label);
    }
}

// The controls join the native stage, not the scene's root, so removing the root leaves them in
// place.
void addNative(NativeStage& native) {
    auto button = std::make_shared<NativeButton>("Native button", 180, 36);
    button->name = "demoNativeButton";
    button->x = 40;
    button->y = 972;
    button->onClick = [] { logLine("demo: native button clicked"); };
    native.addChild(button);
    auto field = std::make_shared<NativeTextField>(300, 30);
    field->name = "demoNativeField";
    field->x = 260;
    field->y = 975;
    field->setEditable(true);
    field->setText("Type here / Пишите здесь");
    native.addChild(field);
}

}  // namespace

// Registration comes last, after the .fnt and each of its page images has loaded, so a failure
// leaves nothing registered. Pages are handed on in the order pageFilesOf gave them.
bool DemoScene::loadBuiltFont(const std::filesystem::path& assetDir, const std::string& name) {
    if (assetDir.empty()) return false;
    const auto fnt = assetDir / "font" / "SD" / (name + ".fnt");
    std::string error;
    auto bytes = readFileBytes(fnt, &error);
    if (!bytes) return false;
    const std::string xml(bytes->begin(), bytes->end());
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) {
        logLine("demo: cannot read " + fnt.string());
        return false;
    }
    std::vector<std::shared_ptr<Texture>> pages;
    for (const std::string& file : BitmapFont::pageFilesOf(doc)) {
        // Page names come from the file: keep them inside the font's folder.
        const auto page = std::filesystem::path(file).filename();
        auto texture = Texture::fromFile(fnt.parent_path() / page, name + "/" + page.string());
        if (!texture) return false;
        pages.push_back(std::move(texture));
    }
    auto font = BitmapFont::fromDocument(doc, std::move(pages), &error);
    if (!font) return false;
    FontRegistry::registerFont(name, font);
    return true;
}

std::shared_ptr<TextureAtlas> DemoScene::makeAtlas() {
    Sheet sheet;
    sheet.add("ball", ball());
    sheet.add("gem", gem());
    sheet.add("leaf", leaf());
    sheet.add("star", star(0, 0xFFCA28));
    // Each frame turns the star by 18 degrees, so four steps make 72, a fifth of a turn. A
    // five-pointed star looks the same there and the colours alternate evenly, so the loop closes
    // without a jump.
    for (int i = 0; i < 4; ++i)
        sheet.add("spin_" + std::to_string(i), star(i * kPi / 10, i % 2 ? 0xEC407A : 0xAB47BC));
    sheet.add("stripes", stripes());
    auto atlas = std::make_shared<TextureAtlas>(Texture::fromPixels(std::move(sheet.pixels), "demo-atlas"));
    for (const auto& [name, rect] : sheet.regions) atlas->addRegion(name, rect);
    return atlas;
}

void DemoScene::show(Engine& engine) {
    // The engine must already have a stage, since it is dereferenced at once. A null native stage
    // is passed on, and build() then skips the controls.
    build(*engine.stage(), engine.nativeStage().get(), builtAssetDir());
}

std::shared_ptr<DisplayGroup> DemoScene::build(Stage& stage, NativeStage* native,
                                               const std::filesystem::path& assetDir) {
    stage.setColor(0x1F3A5F);
    auto atlas = makeAtlas();
    auto root = std::make_shared<DisplayGroup>();
    root->setName(kRootName);
    addShowcase(*root, *atlas);
    addClip(*root, *atlas);
    addNested(*root, *atlas);
    addTween(*root, *atlas);
    addMasked(*root, *atlas);
    addPanel(*root);
    // One flag serves all the text, so both fonts must load; if blockheavy fails, sansus2 is not
    // tried.
    const bool bitmap = loadBuiltFont(assetDir, "blockheavy") && loadBuiltFont(assetDir, "sansus2");
    if (!bitmap) logLine("demo: no built bitmap fonts, the text uses the vector font");
    addText(*root, bitmap);
    if (native) addNative(*native);
    // Attached last, so AddedToStage is broadcast once over the finished tree instead of for each
    // node as it is added.
    stage.addChild(root);
    logLine("demo: scene ready");
    return root;
}

}  // namespace vexel

/*
 * Gives asset tests a disposable content folder and points the process-wide clock, storage folder
 * and configuration at it. The constructor does the wiring, the write functions then fill the
 * folder with small generated files, and the destructor resets the shared state. The composite
 * writers build on the simple ones, so each generated file ends up in writeBytes or writePng,
 * which resolve paths against content(). Loading advances as frames are stepped, so a test starts
 * a load and then calls pumpUntil with a condition that the load's callback fulfils.
 */
#include "tests/game/AssetTestTree.h"

#include <fstream>

#include "game/AssetLib.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"
#include "tests/support/OneScaleCopy.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {

// The clock is shared between this object and the runtime, so both see the same virtual time. The
// content folder is created before the configuration points at it, and a scale factor of 1 matches
// the one-scale content these tests use.
AssetTestTree::AssetTestTree() : clock_(std::make_shared<vexel::VirtualClock>(1'000'000)) {
    vexel::setClock(clock_);
    std::filesystem::create_directories(content());
    vexel::StorageFolder::instance().configure(data(), data() / "documents", true);
    Config::contentDir = content();
    Config::assetScaleFactor = 1;
}

// The body runs before the members are destroyed, so the temporary folder and the clock still
// exist while the reset hooks run.
AssetTestTree::~AssetTestTree() {
    vexel::resetEverything();  // now, while what the tree's owner installed is valid
}

void AssetTestTree::writeText(const std::string& relative, const std::string& text) const {
    writeBytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

void AssetTestTree::writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    const auto path = content() / relative;
    // The relative path may name subfolders that do not exist yet, and opening a stream does not
    // create them. Writing the same path again replaces the earlier content.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void AssetTestTree::writePng(const std::string& relative, int w, int h, uint32_t rgb) const {
    vexel::PixelBuffer pixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = pixels.at(x, y);
            // Each cast keeps the low eight bits, so 0x336699 becomes red 0x33, green 0x66 and
            // blue 0x99.
            p[0] = static_cast<uint8_t>(rgb >> 16);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb);
            p[3] = 255;
        }
    const auto path = content() / relative;
    std::filesystem::create_directories(path.parent_path());
    vexel::ImageDecoder::savePng(pixels, path);
}

void AssetTestTree::writeAtlas(const std::string& folder, const std::string& name,
                               const std::vector<Region>& regions) const {
    // The sheet is just large enough for the furthest right and bottom edges: regions at (0,0) of
    // 10x10 and at (12,4) of 8x20 give 20x24. Starting from 1 keeps the image valid when the list
    // is empty.
    int w = 1, h = 1;
    for (const auto& r : regions) {
        w = std::max(w, r.x + r.w);
        h = std::max(h, r.y + r.h);
    }
    // One colour fills the whole sheet, so a test can tell regions apart by name, position and
    // size, not by their pixels.
    writePng(folder + "/" + name + ".png", w, h, 0x336699);
    std::string xml = "<TextureAtlas imagePath=\"" + name + ".png\">";
    for (const auto& r : regions) {
        // Names go into the attribute unescaped, so they must not contain quotes, ampersands or
        // angle brackets.
        xml += "<SubTexture name=\"" + r.name + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
               std::to_string(r.y) + "\" width=\"" + std::to_string(r.w) + "\" height=\"" +
               std::to_string(r.h) + "\"/>";
    }
    writeText(folder + "/" + name + ".xml", xml + "</TextureAtlas>");
}

void AssetTestTree::writeFont(const std::string& folder, const std::string& name) const {
    writePng(folder + "/" + name + ".png", 16, 16, 0xFFFFFF);
    // The single glyph, character 65, takes an 8x10 area at the origin and so fits inside the
    // 16x16 page written above.
    writeText(
        folder + "/" + name + ".fnt",
        "<?xml version=\"1.0\"?><font><info face=\"" + name +
            "\" size=\"12\"/><common lineHeight=\"14\" base=\"11\" pages=\"1\"/><pages><page id=\"0\" "
            "file=\"" +
            name +
            ".png\"/></pages><chars count=\"1\"><char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"10\" "
            "xoffset=\"0\" yoffset=\"1\" xadvance=\"9\" page=\"0\"/></chars></font>");
}

void AssetTestTree::writeLocalization(const std::string& relative, const std::string& language) const {
    // The language name doubles as the text of "hello", so looking up that key shows which file
    // was loaded.
    writeText(relative, "<LocalizationText localization_name=\"" + language + "\"><text key=\"hello\">" +
                            language + "</text></LocalizationText>");
}

bool AssetTestTree::beginWithBuiltContent() const {
    const std::filesystem::path built = std::filesystem::path(NESTORA_BINARY_DIR) / "assets";
    // Returning before anything is copied or loaded lets a caller tell quickly that the build has
    // no textures.
    if (!std::filesystem::exists(built / "textures")) return false;
    copyOneScale(built, content(), "SD");
    bool begun = false;
    AssetLoader::instance().loadForBegin([&] { begun = true; });
    return pumpUntil([&] { return begun; }, 10000);
}

bool AssetTestTree::pumpUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // final call also catches a condition met by the very last frame; done() is therefore asked
    // again after it succeeds and must stay true.
    for (int i = 0; i < maxFrames && !done(); ++i) vexel::FrameLoop::instance().stepFrame();
    return done();
}

// Only in-memory state is dropped here. The files written so far stay in place, so a test can load
// the same content a second time from a cold start.
void AssetTestTree::newRun() {
    AssetLoader::resetInstance();
    AssetLib::reset();
    vexel::FontRegistry::reset();
    vexel::FrameLoop::resetInstance();
}

std::string AssetTestTree::log() {
    return Log::getInstanse().getLog();
}

}  // namespace nestora::test

#pragma once
// A small content folder written into a temporary folder, and a clean start for the asset code.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"

namespace nestora::test {

/// One region of a test atlas, in pixels.
struct Region {
    std::string name;
    int x, y, w, h;
};

/// A storage folder with its "assets" content folder, the registry, the asset store, the
/// loader, the frame loop, the buses and the log all reset around it.
class AssetTestTree {
public:
    AssetTestTree();
    ~AssetTestTree();

    std::filesystem::path data() const { return dir_.path(); }
    std::filesystem::path content() const { return dir_.path() / "assets"; }

    void writeText(const std::string& relative, const std::string& text) const;
    void writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    /// A PNG of one colour (0xRRGGBB, opaque).
    void writePng(const std::string& relative, int w, int h, uint32_t rgb) const;
    /// "<folder>/<name>.png" (each region its own shade) and "<folder>/<name>.xml".
    void writeAtlas(const std::string& folder, const std::string& name,
                    const std::vector<Region>& regions) const;
    /// A bitmap font "<folder>/<name>.fnt" over "<folder>/<name>.png" with the glyph "A".
    void writeFont(const std::string& folder, const std::string& name) const;
    void writeLocalization(const std::string& relative, const std::string& language) const;

    /// Copies the content the build made, at the scale "SD", into the tree and loads its start-up
    /// group as the program's start does; false when the build made no content, or the group
    /// did not come in.
    bool beginWithBuiltContent() const;

    /// Steps frames until done() or the limit; true when done() came.
    static bool pumpUntil(const std::function<bool()>& done, int maxFrames = 2000);
    /// Forgets the loader, the store and the caches as a new run of the program would.
    static void newRun();
    /// The log so far.
    static std::string log();

private:
    nestora::test::TempDir dir_;
    std::shared_ptr<vexel::VirtualClock> clock_;
};

}  // namespace nestora::test

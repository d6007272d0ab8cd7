// A picture that can decode its pixels again holds them only until the renderer has its copy,
// and is still drawn right wherever that copy is missing.

#include "tests/vexel/render/RenderTestSupport.h"
#include "vexel/display/ImageNode.h"
#include "vexel/textures/UndrawnPixels.h"

namespace {

using namespace render_test;
using vexel::ImageNode;
using vexel::Matrix;
using vexel::PixelBuffer;
using vexel::Texture;

class PixelReleaseTest : public RenderFixture {
protected:
    // Left half red, right half blue, as its "file" decodes it; `decodes` counts the decodes.
    std::shared_ptr<Texture> restorable() {
        auto texture = Texture::fromPixels(grid(2, 1, 8, {0xFF0000FF, 0x0000FFFF}), "atlas");
        texture->source()->restore = [this] {
            ++decodes;
            return grid(2, 1, 8, {0xFF0000FF, 0x0000FFFF});
        };
        return texture;
    }
    PixelBuffer drawOn(vexel::SdlPainter& on, const std::shared_ptr<Texture>& texture) {
        auto canvas = vexel::RenderTarget::create(on, 16, 8);
        EXPECT_TRUE(canvas);
        auto image = std::make_shared<ImageNode>(texture);
        return canvas->drawToPixels([&](vexel::Painter& p) { image->render(p, Matrix::identity(), 1.0); });
    }
    int decodes = 0;
};

TEST_F(PixelReleaseTest, ADrawnPictureGivesBackItsPixelsAndIsDecodedAgainOnlyWhereTheCopyIsMissing) {
    auto texture = restorable();
    PixelBuffer shown = drawOn(painter(), texture);
    EXPECT_TRUE(near(shown, 2, 4, kRed));
    EXPECT_TRUE(near(shown, 12, 4, kBlue));
    EXPECT_TRUE(texture->source()->pixels().rgba.empty()) << "the renderer's copy is the only one";
    EXPECT_EQ(texture->source()->width(), 16) << "the size stays known";

    shown = drawOn(painter(), texture);  // the copy is there: nothing to decode
    EXPECT_TRUE(near(shown, 12, 4, kBlue));
    EXPECT_EQ(decodes, 0);

    // A renderer that lost its copies (a lost device) decodes the picture again.
    painter().dropGpuCopies();
    shown = drawOn(painter(), texture);
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(near(shown, 2, 4, kRed));
    EXPECT_TRUE(near(shown, 12, 4, kBlue));
}

TEST_F(PixelReleaseTest, APictureThatCannotBeDecodedAgainKeepsItsPixels) {
    auto texture = Texture::fromPixels(grid(2, 1, 8, {0xFF0000FF, 0x0000FFFF}), "drawn once");
    drawOn(painter(), texture);
    EXPECT_EQ(texture->source()->pixels().rgba.size(), 16u * 8u * 4u);
    vexel::keepUndrawnPixels(false);
    vexel::releaseUndrawnPixels(*texture->source());
    vexel::keepUndrawnPixels(true);
    EXPECT_FALSE(texture->source()->pixels().rgba.empty());
}

// Where frames are not drawn (a headless run without a frame report) a loaded picture holds no
// pixels until something draws it; where they are, it keeps them for its first frame.
TEST_F(PixelReleaseTest, UndrawnPixelsGoOnlyWhereFramesAreNotDrawn) {
    for (const bool framesDrawn : {true, false}) {
        SCOPED_TRACE(framesDrawn ? "frames drawn" : "frames not drawn");
        decodes = 0;
        vexel::keepUndrawnPixels(framesDrawn);
        auto texture = restorable();
        vexel::releaseUndrawnPixels(*texture->source());
        EXPECT_EQ(texture->source()->pixels().rgba.empty(), !framesDrawn);
        const PixelBuffer shown = drawOn(painter(), texture);
        EXPECT_EQ(decodes, framesDrawn ? 0 : 1);
        EXPECT_TRUE(near(shown, 2, 4, kRed));
        EXPECT_TRUE(near(shown, 12, 4, kBlue));
    }
    vexel::keepUndrawnPixels(true);
}

}  // namespace

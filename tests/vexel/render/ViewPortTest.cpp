/*
 * Checks how a stage of fixed size is fitted into an output of another size, first by arithmetic
 * alone and then in a drawn window. The parameterised cases compare scale and offsets and map a
 * point out and back. The letterbox test draws through a window whose stage is smaller than its
 * output, then checks the pixels and the pointer mapping against the same fit.
 */
#include "vexel/render/ViewPort.h"

#include <gtest/gtest.h>

#include "tests/vexel/render/RenderTestSupport.h"

namespace {

// An output size, followed by the scale and offsets expected for a 768x1024 stage.
struct FitCase {
    double outW, outH;
    double scale, offsetX, offsetY;
};

// GoogleTest finds this by argument type and prints a case as, say, 384x512 instead of raw bytes.
inline void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.outW << "x" << c.outH;
}

class ViewPortFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewPortFit, KeepsTheAspectAndCentresTheStage) {
    const FitCase c = GetParam();
    vexel::ViewPort vp(768, 1024, c.outW, c.outH);
    EXPECT_DOUBLE_EQ(vp.scale(), c.scale);
    EXPECT_DOUBLE_EQ(vp.offsetX(), c.offsetX);
    EXPECT_DOUBLE_EQ(vp.offsetY(), c.offsetY);
    // The far corner makes both scale and offset count, so toStage() must undo both.
    const vexel::Point corner = vp.toOutput({768, 1024});
    EXPECT_DOUBLE_EQ(vp.toStage(corner).x, 768);
    EXPECT_DOUBLE_EQ(vp.toStage(corner).y, 1024);
}

// The smaller ratio wins and the spare space is halved. For 1920x1080 that is 1080 / 1024, which
// makes the stage 810 wide and leaves 555 on either side.
INSTANTIATE_TEST_SUITE_P(Windows, ViewPortFit,
                         ::testing::Values(FitCase{768, 1024, 1, 0, 0}, FitCase{384, 512, 0.5, 0, 0},
                                           FitCase{1536, 1024, 1, 384, 0}, FitCase{768, 2048, 1, 0, 512},
                                           FitCase{1920, 1080, 1080.0 / 1024,
                                                   (1920 - 768 * (1080.0 / 1024)) / 2, 0}));

TEST(ViewPort, DegenerateOutputKeepsTheIdentity) {
    // A fit to a zero-sized output would have scale 0, which toStage() could not invert.
    vexel::ViewPort vp(768, 1024, 0, 0);
    EXPECT_EQ(vp.scale(), 1);
    EXPECT_EQ(vp.toStage({10, 20}), (vexel::Point{10, 20}));
}

class LetterboxTest : public ::testing::Test {};

TEST_F(LetterboxTest, StageIsScaledAndCentredInTheWindow) {
    std::string why;
    auto window = nestora::test::openHeadlessWindow(64, 64, why, 32, 16);
    if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
    vexel::PixelBuffer frame;
    window->renderFrame(
        [](vexel::Painter& p) {
            p.drawRect({}, {0, 0, 16, 8}, nullptr, 0xFF0000, 1);
            // Scaled by 2 and moved down 16, this would cover output rows -24..15, so the sample
            // at (10, 10) would be green without the stage's clip.
            p.drawRect({}, {0, -20, 64, 20}, nullptr, 0x00FF00, 1);  // above the stage: hidden
        },
        &frame);
    ASSERT_EQ(frame.width, 64);
    // Scale 2, the stage's 32 rows start at y 16.
    EXPECT_TRUE(render_test::near(frame, 10, 20, render_test::kRed, 0));
    EXPECT_TRUE(render_test::near(frame, 10, 10, {0, 0, 0, 255}, 0)) << "the bar above the stage stays clear";
    EXPECT_TRUE(render_test::near(frame, 40, 20, {0, 0, 0, 255}, 0));
    // Undoes the fit for the pointer: 10 / 2 = 5 and (20 - 16) / 2 = 2.
    const vexel::Point stage = window->pointerViewPort().toStage({10, 20});
    EXPECT_DOUBLE_EQ(stage.x, 5);
    EXPECT_DOUBLE_EQ(stage.y, 2);
}

}  // namespace

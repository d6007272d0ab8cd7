/*
 * Checks a clip that shows a row of textures by elapsed time, driven by an Animator. The fixture
 * gives each test a fresh looping clip of four frames, already added to the animator, so a full
 * round is 400 ms. A listener counts Complete events in completes, which the tests compare with
 * the frame shown after each advance.
 */
#include "vexel/display/FrameClip.h"

#include <gtest/gtest.h>

#include <vector>

#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace vexel {
namespace {

class FrameClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each texture has its own width, from 4 to 7, and is a separate object, so comparing
        // pointers tells which frame is shown.
        for (int i = 0; i < 4; ++i) textures.push_back(Texture::fromPixels(PixelBuffer(4 + i, 4), "f"));
        clip = std::make_shared<FrameClip>(textures, 10);  // 100 ms a frame
        clip->addEventListener(
            EventType::Complete, [this](Event&) { ++completes; }, this);
        animator.add(clip);
    }

    std::vector<std::shared_ptr<Texture>> textures;
    std::shared_ptr<FrameClip> clip;
    Animator animator;
    int completes = 0;
};

TEST_F(FrameClipTest, LoopingClipShowsTheFrameOfItsTimeAndCompletesEachRound) {
    struct Step {
        double advance;
        int frame;
        int completes;
    };
    // The clock runs 50, 100, 250, 400, 920. A time on a border belongs to the next frame, so 100
    // shows frame 1 and 400 wraps to frame 0. From there 520 is one more round and 120 ms, which
    // is frame 1 again.
    const Step steps[] = {{50, 0, 0}, {50, 1, 0}, {150, 2, 0}, {150, 0, 1}, {520, 1, 2}};
    for (const auto& s : steps) {
        animator.advanceTime(s.advance);
        EXPECT_EQ(clip->currentFrame(), s.frame);
        EXPECT_EQ(completes, s.completes);
        EXPECT_EQ(clip->texture(), textures[static_cast<size_t>(s.frame)]);
    }
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(FrameClipTest, ClipWithoutLoopStopsOnItsLastFrameOnce) {
    clip->setLoop(false);
    // 350 ms is inside the last frame, which must be shown for its full time before the clip
    // counts as complete at 400.
    animator.advanceTime(350);
    EXPECT_FALSE(clip->isComplete());
    animator.advanceTime(100);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_TRUE(clip->isComplete());
    EXPECT_FALSE(clip->isPlaying());
    animator.advanceTime(1000);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 3);

    clip->play();  // from the start again
    animator.advanceTime(150);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(FrameClipTest, FrameOfItsOwnDuration) {
    // The frames now last 100, 300, 100 and 100 ms, so frame 1 runs from 100 to 400: it is shown
    // at 350, and frame 2 at 450.
    clip->setFrameDuration(1, 300);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 600);
    animator.advanceTime(350);
    EXPECT_EQ(clip->currentFrame(), 1);
    animator.advanceTime(100);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(FrameClipTest, PauseStopAndSeek) {
    animator.advanceTime(150);
    clip->pause();
    animator.advanceTime(500);
    EXPECT_EQ(clip->currentFrame(), 1);
    // Seeking goes to the start of the frame, at 300 ms, and drops the 50 ms already spent in
    // frame 1. Otherwise the first 50 ms after play() would wrap the clip to frame 0.
    clip->setCurrentFrame(3);
    EXPECT_EQ(clip->texture(), textures[3]);
    clip->play();
    animator.advanceTime(50);
    EXPECT_EQ(clip->currentFrame(), 3);
    animator.advanceTime(50);
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 0);
    // An index past the end is held to the last frame.
    clip->setCurrentFrame(99);
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST_F(FrameClipTest, HaltedByTheAnimatorAsItsOwnTarget) {
    // The clip is in the animator and is also the target to halt, so its own pointer is the key.
    // Halted time is not made up later: only the second 250 ms count.
    animator.halt(clip.get());
    animator.advanceTime(250);
    EXPECT_EQ(clip->currentFrame(), 0);
    animator.resume(clip.get());
    animator.advanceTime(250);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(FrameClipTest, TheAnimatorDoesNotKeepAClipAlive) {
    std::weak_ptr<FrameClip> weak = clip;
    // The fixture holds the only strong pointer, so the clip dies here and the animator drops its
    // entry on the next advance.
    clip.reset();
    EXPECT_TRUE(weak.expired());
    animator.advanceTime(100);
    EXPECT_EQ(animator.size(), 0);
}

TEST_F(FrameClipTest, ClipMayDisposeItselfOnComplete) {
    clip->setLoop(false);
    clip->addEventListener(
        EventType::Complete, [this](Event&) { clip->dispose(); }, nullptr);
    animator.advanceTime(400);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isDisposed());
}

}  // namespace
}  // namespace vexel

/*
 * Checks a synthesizer that turns JSON recipes into float samples, and float samples into the
 * bytes of a WAV file. The rendering tests pass in a list of errors and look at it together with
 * the samples, because a refused recipe gives no samples and leaves its reason in that list.
 * Sample rates are chosen per test; at 1000 a second, one sample is one millisecond, so expected
 * lengths can be read straight from the recipe.
 */
#include "tools/sound-synth/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace nestora::content {
namespace {

using nlohmann::json;

// Pitches follow 440 * 2^(n/12), with n the semitones from A4: C#5 is 4 above, giving 554.365, and
// Bb3 is 11 below, giving 233.082. Zero is the answer both for the rest "-" and for text that is
// no usable note, such as "H4" or "A9".
TEST(SoundSynth, NoteNamesGiveEqualTemperedPitches) {
    struct Case {
        const char* note;
        double hz;
    };
    const Case cases[] = {{"A4", 440.0},    {"A5", 880.0},   {"C4", 261.626}, {"C#5", 554.365},
                          {"Bb3", 233.082}, {"E6", 1318.51}, {"-", 0},        {"H4", 0},
                          {"A", 0},         {"A9", 0},       {"A#", 0}};
    for (const auto& c : cases) EXPECT_NEAR(SoundSynth::noteFrequency(c.note), c.hz, 0.01) << c.note;
}

TEST(SoundSynth, RendersLayersForTheirLengthAndRepeatsExactly) {
    SoundSynth synth(1000);
    std::vector<std::string> errors;
    auto tone = synth.render(json::parse(R"({"layers":[{"wave":"sine","dur":0.5,"freq":50,"gain":0.5}]})"),
                             "t", errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(tone.size(), 500u);
    float peak = 0;
    // The absolute value counts, since the loudest sample may be a negative one.
    for (float s : tone) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.8, 0.001);  // every sound peaks alike
    // The layer's gain of 0.1 is lost when the sound is levelled to a peak of 0.8; the recipe's
    // own gain applies after that, so 0.8 * 0.5 = 0.4.
    auto quiet =
        synth.render(json::parse(R"({"gain":0.5,"layers":[{"wave":"sine","dur":0.5,"freq":50,"gain":0.1}]})"),
                     "q", errors);
    peak = 0;
    for (float s : quiet) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.4, 0.001);

    // A beat of 0.1 s is 100 samples. One beat of A4, one of rest and two for "A4:2" make 400,
    // with the rest at samples 100 to 199.
    auto melody = synth.render(json::parse(R"({"layers":[{"notes":"A4 - A4:2","beat":0.1}]})"), "m", errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(melody.size(), 400u);
    // The rest between the notes is silent.
    for (size_t i = 100; i < 200; ++i) EXPECT_EQ(melody[i], 0.0f) << i;

    // The recipe's "length" decides the size here: the 0.5 s of noise is cut to 0.3 s, or 300
    // samples.
    auto loop =
        synth.render(json::parse(R"({"length":0.3,"layers":[{"wave":"noise","dur":0.5}]})"), "l", errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(loop.size(), 300u);

    // Noise comes from a fixed generator: the same recipe gives the same samples.
    auto again =
        synth.render(json::parse(R"({"length":0.3,"layers":[{"wave":"noise","dur":0.5}]})"), "l", errors);
    EXPECT_EQ(loop, again);
}

TEST(SoundSynth, RefusesBadRecipesByName) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    // "pop" is the name handed to render, and layers are counted from 1 in messages. The last two
    // recipes ask for hundreds of thousands and a hundred thousand seconds, and must be refused
    // for passing the limit of 60.
    const Case cases[] = {
        {R"({})", "pop: a recipe needs a non-empty list \"layers\""},
        {R"({"layers":[{"wave":"organ"}]})", "pop: layer 1: unknown wave \"organ\""},
        {R"({"layers":[{"dur":-1}]})", "pop: layer 1: \"dur\" must be a number from"},
        {R"({"layers":[{"freq":"high"}]})", "pop: layer 1: \"freq\" must be a number"},
        {R"({"layers":[{"pitch":3}]})", "pop: layer 1: unknown field \"pitch\""},
        {R"({"layers":[{"notes":"A4 Q2","beat":0.1}]})", "pop: layer 1: bad note \"Q2\""},
        {R"({"layers":[{"notes":"A4:nan","beat":0.1}]})", "pop: layer 1: bad note \"A4\""},
        {R"({"layers":[{"notes":"A4"}]})", "\"notes\" must be a text with a positive \"beat\""},
        {R"({"length":0,"layers":[{"dur":0.1}]})", "pop: \"length\" must be a positive number"},
        {R"({"layers":[{"dur":1,"repeat":1000,"every":600}]})", "pop: layer 1: runs beyond 60 seconds"},
        {R"({"layers":[{"notes":"A4:100000","beat":1}]})", "pop: layer 1: runs beyond 60 seconds"},
    };
    SoundSynth synth(8000);
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        auto samples = synth.render(json::parse(c.recipe), "pop", errors);
        EXPECT_TRUE(samples.empty()) << c.recipe;
        bool found = false;
        // A message may say more than the expected text and may stand anywhere in the list, so a
        // substring in one entry is enough.
        for (const auto& e : errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.recipe << " / got: " << (errors.empty() ? "nothing" : errors.front());
    }
}

TEST(SoundSynth, WritesSixteenBitMonoWav) {
    SoundSynth synth(22050);
    // Silence, both full scales, a half and an overload, in this order; the offsets 44 to 52 below
    // read them back two bytes apart.
    auto bytes = synth.wav({0.0f, 1.0f, -1.0f, 0.5f, 4.0f});
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    // Values are put together byte by byte, low byte first as WAV stores them, so the check does
    // not depend on the byte order of the host.
    auto u16 = [&](size_t at) { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at) | (uint32_t(u16(at + 2)) << 16)); };
    // The RIFF size leaves out the first 8 bytes of the file: 54 - 8 = 46.
    EXPECT_EQ(u32(4), 36u + 10u);
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 10u);
    EXPECT_EQ(int16_t(u16(44)), 0);
    // Loud samples bend softly towards full scale.
    EXPECT_NEAR(int16_t(u16(46)), 31986, 2);
    EXPECT_NEAR(int16_t(u16(48)), -31986, 2);
    // Half scale is not bent: 0.5 * 32767 = 16383.5, while 1.0 above comes out at about 0.976 of
    // full scale.
    EXPECT_NEAR(int16_t(u16(50)), 16384, 1);
    EXPECT_EQ(int16_t(u16(52)), 32767);  // an overload is clipped, not wrapped
}

}  // namespace
}  // namespace nestora::content

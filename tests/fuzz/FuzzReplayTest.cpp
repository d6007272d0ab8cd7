// Runs every fuzz entry over its committed seed corpus, over mutations of the seeds and over
// fixed random inputs, so the entries and their checks run in every build without libFuzzer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/entries/FuzzEntries.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/Random.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::fuzz {
namespace {

constexpr int kRandomInputs = 2000;
// An inclusive limit: randomInput adds one before drawing, so sizes run from 0 to 512 and the
// empty input can come up too.
constexpr std::uint32_t kMaxRandomSize = 512;
constexpr int kMutationsPerSeed = 150;

using Input = std::vector<std::uint8_t>;

// With the error code a folder that cannot be opened gives an empty list instead of an exception;
// the seed test turns that into a failure.
std::vector<std::pair<std::string, Input>> corpusOf(const std::string& target) {
    std::vector<std::pair<std::string, Input>> out;
    const auto folder = std::filesystem::path(NESTORA_SOURCE_DIR) / "fuzz" / "corpus" / target;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        out.emplace_back(item.path().filename().string(),
                         Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // Folder order differs between file systems. The mutation test draws from one random stream
    // across the seeds, so a fixed order keeps "mutation 12 of x" the same input everywhere.
    std::sort(out.begin(), out.end());
    return out;
}

Input randomInput(vexel::Random& random) {
    Input input(random.below(kMaxRandomSize + 1));
    for (auto& byte : input) byte = static_cast<std::uint8_t>(random.next());
    return input;
}

// A seed with a few bytes changed, dropped, repeated or cut off: close enough to the format
// to get past the first checks of its parser.
Input mutate(Input input, vexel::Random& random) {
    // One to four changes. The loop ends early once the input is empty, since there is then no
    // position left to draw.
    const int steps = 1 + static_cast<int>(random.below(4));
    for (int step = 0; step < steps && !input.empty(); ++step) {
        const auto at = random.below(static_cast<std::uint32_t>(input.size()));
        switch (random.below(5)) {
            case 0:
                input[at] = static_cast<std::uint8_t>(random.next());
                break;
            case 1:
                input[at] ^= static_cast<std::uint8_t>(1u << random.below(8));
                break;
            case 2:
                input.erase(input.begin() + at);
                break;
            case 3:
                // The copied byte may come from anywhere in the input, and insert copes with a
                // source inside the same vector.
                input.insert(input.begin() + at,
                             input[random.below(static_cast<std::uint32_t>(input.size()))]);
                break;
            default:
                // Keeps the first `at` bytes. As `at` is below the size, something is always cut,
                // and 0 leaves an empty input.
                input.resize(at);
                break;
        }
    }
    return input;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {
protected:
    void SetUp() override {
        vexel::setLogSink([](const std::string&) {});
        // Failures are collected rather than asserted, so one broken input does not stop the rest.
        // The handler captures the fixture and must be cleared before it goes.
        setFailureHandler([this](const std::string& what) { failures_.push_back(current_ + ": " + what); });
    }
    void TearDown() override {
        setFailureHandler(nullptr);
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // The name is set before the entry runs because the handler puts it in front of each message.
    // Comparing the failure count before and after tells whether this input caused any.
    void run(const std::string& name, const Input& input) {
        current_ = name;
        const std::size_t before = failures_.size();
        GetParam().entry(input.data(), input.size());
        // NESTORA_FUZZ_DUMP names a folder for the inputs that broke a promise, to hand to the
        // libFuzzer program.
        const char* dump = std::getenv("NESTORA_FUZZ_DUMP");
        if (dump && failures_.size() > before) {
            // The earlier failure count makes the file name unique within a test: if the first bad
            // input reports two failures, it is saved with 0 and the next with 2.
            std::ofstream out(
                std::filesystem::path(dump) / (std::string(GetParam().name) + "-" + std::to_string(before)),
                std::ios::binary);
            out.write(reinterpret_cast<const char*>(input.data()),
                      static_cast<std::streamsize>(input.size()));
        }
    }
    void expectNoFailures() {
        // Prints at most ten messages, then the full count.
        for (std::size_t i = 0; i < std::min<std::size_t>(failures_.size(), 10); ++i)
            ADD_FAILURE() << failures_[i];
        EXPECT_TRUE(failures_.empty()) << failures_.size() << " broken promises";
    }

private:
    std::string current_;
    std::vector<std::string> failures_;
};

TEST_P(FuzzReplay, SeedCorpusKeepsEveryPromise) {
    const auto corpus = corpusOf(GetParam().name);
    ASSERT_FALSE(corpus.empty()) << "no seed corpus for " << GetParam().name;
    for (const auto& [name, input] : corpus) run("seed " + name, input);
    expectNoFailures();
}

TEST_P(FuzzReplay, MutatedSeedsKeepEveryPromise) {
    // A fixed seed makes the run repeatable, but adding a corpus file shifts the mutations of the
    // seeds sorted after it.
    vexel::Random random(20261226);
    for (const auto& [name, input] : corpusOf(GetParam().name))
        for (int i = 0; i < kMutationsPerSeed; ++i)
            run("mutation " + std::to_string(i) + " of " + name, mutate(input, random));
    expectNoFailures();
}

TEST_P(FuzzReplay, RandomInputsKeepEveryPromise) {
    vexel::Random random(7);
    for (int i = 0; i < kRandomInputs; ++i) run("random input " + std::to_string(i), randomInput(random));
    expectNoFailures();
}

// The target's name becomes the test's suffix, so it must be unique and made of characters gtest
// accepts; it also names the corpus folder.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(allTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& target) {
                             return std::string(target.param.name);
                         });

}  // namespace
}  // namespace nestora::fuzz

// nestora-levelcheck: plays the level records through the game's own field and checks them.

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/mobile/FieldFixture.h"
#include "tools/StandardOptions.h"
#include "tools/level-checker/DifficultyCurve.h"
#include "tools/level-checker/LevelChecker.h"
#include "tools/level-checker/LevelReport.h"
#include "tools/level-checker/Players.h"

namespace {

using namespace nestora::levelcheck;

// main hands this text to answerStandardOption before parse runs, so parse has no branch for
// --help or --version. The defaults quoted here are plain words: parse only overwrites what the
// command line names, so the real ones sit in CheckOptions and LevelGame::CHECKED_SMART and must
// be kept in step by hand.
constexpr const char* HELP =
    "usage: nestora-levelcheck [options] [PATH...]\n"
    "Plays level records (files, or folders of *.json; default: this build's data/levels) with the\n"
    "game's own field on the virtual clock, without a window, and prints per level the greedy and\n"
    "random players' win rates, the greedy median score and moves, the best stars and the faults.\n"
    "  --check          exit 1 when a level fails (named, with the reason, one line each)\n"
    "  --curve          exit 1 when the greedy player's win rate does not fall across a location\n"
    "                   whose 15 levels were all played: the first five levels won more often than\n"
    "                   the last five, level 15 less often than the first five\n"
    "  --json           print {\"levels\": [...]} instead of the table\n"
    "  --calibrate      propose \"starPoints\" from the games (with --write: write them back)\n"
    "  --write          with --calibrate, rewrite each level file's \"starPoints\"\n"
    "  --seeds N        games per player and level (1 to 1000, default 5)\n"
    "  --seed S         first seed (default 1)\n"
    "  --greedy-only    no random player\n"
    "  --look-ahead     also the look-ahead player (the greedy's best 4 moves, each tried 2 greedy\n"
    "                   moves deep by replaying the game; slow)\n"
    "  --smart N        the difficulty in force, 0 to 100: the chance a new stone's colour is\n"
    "                   unlike its neighbours' (default 50, the automatic difficulty's floor)\n"
    "  --moves LEVEL    print the greedy player's taps on level LEVEL (counted over the whole\n"
    "                   game) for the first seed, one \"COL ROW\" a line, as tap-cell takes them\n"
    "  --help, --version\n";

struct Options {
    bool check = false;
    bool curve = false;
    bool json = false;
    bool calibrate = false;
    bool write = false;
    // -1 means --moves was not given. Since 0 is accepted as a level number, main tests for >= 0,
    // and then prints the taps instead of checking anything.
    int32_t movesOf = -1;
    CheckOptions play;
    std::vector<std::filesystem::path> paths;
};

// The whole text must be a number: from_chars stops at the "x" of "12x", so end falls short and
// the text is refused, as are an empty text and a leading "+" or space. A number out of range is
// refused too, but out already holds it by then, so use out only after true.
bool number(const char* text, int64_t low, int64_t high, int64_t& out) {
    const std::string s = text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= low && out <= high;
}

// Reads the command line; an error text when it is wrong.
std::string parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        int64_t n = 0;
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it again as a path. For "--seeds 20", i ends on "20" and n is 20. When the option
        // is the last argument, i stays put and the result is false.
        auto value = [&](int64_t low, int64_t high) {
            return i + 1 < argc && number(argv[++i], low, high, n);
        };
        if (a == "--check") {
            o.check = true;
        } else if (a == "--curve") {
            o.curve = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--calibrate") {
            o.calibrate = true;
        } else if (a == "--write") {
            o.write = true;
        } else if (a == "--look-ahead") {
            o.play.lookAheadPlayer = true;
        } else if (a == "--greedy-only") {
            o.play.randomPlayer = false;
        } else if (a == "--seeds") {
            if (!value(1, 1000)) return "--seeds takes a whole number from 1 to 1000";
            o.play.seeds = static_cast<int32_t>(n);
        } else if (a == "--seed") {
            // The number is read as signed, so seeds stop at INT64_MAX, and the lower bound of 0
            // keeps a negative one from wrapping in the cast to unsigned.
            if (!value(0, INT64_MAX)) return "--seed takes a whole number";
            o.play.firstSeed = static_cast<uint64_t>(n);
        } else if (a == "--smart") {
            if (!value(0, 100)) return "--smart takes a percent from 0 to 100";
            o.play.smart = static_cast<int32_t>(n);
        } else if (a == "--moves") {
            if (!value(0, 100000)) return "--moves takes a level number";
            o.movesOf = static_cast<int32_t>(n);
        } else if (a.rfind("--", 0) == 0) {
            return "unknown option " + a;
        } else {
            // Only a leading "--" marks an option, so a word such as "-x" also lands here as a
            // path. Paths and options may be mixed in any order.
            o.paths.emplace_back(a);
        }
    }
    // Checked after the loop, so that --write may come before --calibrate.
    if (o.write && !o.calibrate) return "--write goes with --calibrate";
    if (o.paths.empty()) o.paths.emplace_back(NESTORA_DEFAULT_LEVELS);
    return {};
}

// Only the taps go to standard output, so they can be piped straight into another tool; the final
// field and the summary go to standard error. The first matching file is played and the rest are
// ignored. The exit code is 0 even for a lost game, and 2 when no readable file has the level.
int printMoves(const std::vector<LevelFile>& files, const Options& o) {
    for (const auto& f : files) {
        if (!f.error.empty() || fullLevelOf(f.name) != std::optional<int32_t>(o.movesOf)) continue;
        const auto record = handedOut(f.record, *levelOfName(f.name));
        const int32_t smart = o.play.smart.value_or(LevelGame::CHECKED_SMART);
        LevelGame game(record, o.play.firstSeed, smart);
        while (!game.over()) {
            const auto options = game.options();
            // A game that is not over may still offer no move; without this exit greedyPick would
            // have to choose from an empty list.
            if (options.empty()) break;
            // A reference into options, which lives until the end of this round, so it still holds
            // when game.play reads it.
            const auto& pick = options[greedyPick(options)];
            std::cout << pick.tap.col << " " << pick.tap.row << "\n";
            game.play(pick);
        }
        // The window at the end, as the client's log-field writes it.
        std::cerr << "[field] " << nestora::FieldFixture::fieldJson() << "\n";
        const auto r = game.result();
        std::cerr << f.name << ": " << (r.won ? "won" : "lost") << ", score " << r.score << ", " << r.stars
                  << " stars, " << r.moves << " moves, end " << r.end << "\n";
        return 0;
    }
    std::cerr << "nestora-levelcheck: no level " << o.movesOf << " among the level files\n";
    return 2;
}

// Changes a copy of the record as it was read from the file, so everything but "starPoints" keeps
// its value. Opening with trunc empties the old file before the new text is written, and binary
// keeps the line ends as levelFileText made them.
void writeStars(const LevelFile& file, const std::array<int32_t, 3>& stars) {
    auto record = file.record;
    record["starPoints"] = stars;
    std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
    out << levelFileText(record);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before parse, which would refuse the standard options as unknown; a filled result is
    // the exit code to leave with.
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "nestora-levelcheck", HELP))
        return *done;
    Options o;
    if (auto error = parse(argc, argv, o); !error.empty()) {
        std::cerr << "nestora-levelcheck: " << error << "\n";
        return 2;
    }
    std::vector<LevelFile> files;
    try {
        // An exception here ends the run with code 2. Trouble with a single file arrives in its
        // error field instead and does not stop the others.
        files = readLevelFiles(o.paths);
    } catch (const std::exception& e) {
        std::cerr << "nestora-levelcheck: " << e.what() << "\n";
        return 2;
    }
    if (o.movesOf >= 0) return printMoves(files, o);

    std::vector<LevelFigures> levels;
    for (const auto& f : files) {
        if (!f.error.empty()) {
            // A file that could not be used still gets an entry, with one fault and no players, so
            // it appears in the report and makes --check fail.
            LevelFigures bad;
            bad.name = f.name;
            bad.faults.push_back(f.path.string() + " " + f.error);
            levels.push_back(std::move(bad));
            continue;
        }
        levels.push_back(checkLevel(f.name, f.record, o.play));
        // Stars beyond reach are what a calibration mends, so any level that was played is written.
        if (o.calibrate && o.write && !levels.back().players.empty())
            if (auto stars = proposeStars(levels.back())) writeStars(f, *stars);
    }
    // Worked out on every check because both output forms show the curves; they touch the exit
    // code only under --curve.
    const auto curves = locationCurves(levels);
    if (o.json) {
        auto report = jsonReport(levels);
        // Set up front so that the report holds an empty list, not a missing key, when there are
        // no curves.
        report["locations"] = nlohmann::json::array();
        for (const auto& c : curves)
            report["locations"].push_back({{"location", c.location},
                                           {"first", c.first},
                                           {"middle", c.middle},
                                           {"last", c.last},
                                           {"fifteenth", c.fifteenth}});
        std::cout << report.dump(1) << "\n";
    } else {
        std::cout << textTable(levels, o.calibrate);
        for (const auto& c : curves) std::cout << curveLine(c) << "\n";
    }
    // Counts faults, not levels: a level with three faults adds 3. They are printed to standard
    // error even without --check, which leaves the JSON on standard output parseable.
    int failed = 0;
    for (const auto& l : levels)
        for (const auto& fault : l.faults) {
            std::cerr << l.name << ": " << fault << "\n";
            ++failed;
        }
    // A curve from the few seeds of a quick check is noise: judged only when asked for.
    int bent = 0;
    // Without --curve the loop runs over an empty list, so bent stays 0.
    for (const auto& c : o.curve ? curves : std::vector<LocationCurve>{})
        for (const auto& fault : curveFaults(c)) {
            std::cerr << fault << "\n";
            ++bent;
        }
    // The conditional binds last, so either half alone gives 1. With --curve but no --check, three
    // level faults and no bent curve still exit with 0.
    return (o.check && failed) || (o.curve && bent) ? 1 : 0;
}

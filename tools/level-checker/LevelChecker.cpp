/*
 * Judges a level record by letting simulated players play it, and derives star thresholds from
 * their scores. checkLevel collects everything in one LevelFigures: the record's rules come first,
 * then the tutorial frame, then the games, and a fault in the name or the rules ends the check
 * before anything is played. proposeStars works on the finished figures and combines the greedy
 * player's goal scores with the results of the confirming seeds. That relies on each player's
 * games lying in seed order.
 */
#include "tools/level-checker/LevelChecker.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "tools/content-lint/DataObjectRules.h"
#include "tools/level-checker/TutorialFrames.h"

namespace nestora::levelcheck {

namespace {

constexpr int32_t LEVELS_IN_ONE_LOCATION = 15;

// An even count gives the upper of the two middle values: {10, 20, 30, 40} yields 30.
int32_t medianOf(std::vector<int32_t> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int32_t roundDown(int32_t value) {
    return value / 10 * 10;
}

// The level's frame on its initial field, as the tutorial would find it at the first move.
void checkFrame(LevelFigures& figures, const nlohmann::json& record) {
    const auto* frame = tutorialFrameOf(figures.fullLevel);
    if (!frame || figures.location < 1) return;
    figures.tutorial = frame->lesson;
    // Uses seed 1 whatever the options say. Making and destroying a LevelGame resets the engine's
    // global state, so this game has to end, as it does with this function, before the players'
    // games start.
    LevelGame game(record, 1, figures.smart);
    auto check = checkTutorialFrame(*frame, record, game);
    for (auto& m : check.missing) figures.faults.push_back(std::move(m));
    for (auto& p : check.pending) figures.pending.push_back("the tutorial frames " + p);
}

}  // namespace

int32_t confirmedBest(const LevelFigures& figures) {
    int32_t best = 0;
    for (const auto& p : figures.players)
        for (size_t i = 0; i < p.games.size() && i < CONFIRMING_SEEDS; ++i)
            best = std::max(best, p.games[i].score);
    return best;
}

// For oneStar 340 and best 1000, three is 950 and one stays 340; their mean 645 rounds down to two
// = 640. For 100 and 105, three is held at 105 and one drops to 80, which makes two 90.
std::array<int32_t, 3> starsFrom(int32_t oneStar, int32_t best) {
    int32_t three = std::min(std::max(roundDown(best * 95 / 100), roundDown(oneStar) + 20), best);
    // One star at most four fifths of three, so the stars stand for different play.
    int32_t one =
        std::max(10, std::min({roundDown(oneStar), roundDown(three) - 20, roundDown(three * 4 / 5)}));
    // A gap of at least 20 leaves two a step of 10 on either side; the lowest possible result is
    // {30, 20, 10}.
    three = std::max(three, one + 20);
    const int32_t two = std::max(one + 10, std::min(roundDown((one + three) / 2), three - 10));
    return {three, two, one};
}

int32_t PlayerFigures::wins() const {
    return static_cast<int32_t>(
        std::count_if(games.begin(), games.end(), [](const GameResult& g) { return g.won; }));
}

double PlayerFigures::winRate() const {
    return games.empty() ? 0.0 : static_cast<double>(wins()) / static_cast<double>(games.size());
}

int32_t PlayerFigures::bestStars() const {
    int32_t best = 0;
    for (const auto& g : games) best = std::max(best, g.stars);
    return best;
}

int32_t PlayerFigures::bestScore() const {
    int32_t best = 0;
    for (const auto& g : games) best = std::max(best, g.score);
    return best;
}

int32_t PlayerFigures::medianScore() const {
    std::vector<int32_t> v;
    for (const auto& g : games) v.push_back(g.score);
    return medianOf(v);
}

int32_t PlayerFigures::medianMoves() const {
    std::vector<int32_t> v;
    for (const auto& g : games) v.push_back(g.moves);
    return medianOf(v);
}

const PlayerFigures* LevelFigures::player(PlayerKind kind) const {
    for (const auto& p : players)
        if (p.kind == kind) return &p;
    return nullptr;
}

double LevelFigures::bestWinRate() const {
    double best = 0;
    for (const auto& p : players) best = std::max(best, p.winRate());
    return best;
}

// The whole name must match, and three digits at most keep std::stoi in range. Leading zeros are
// dropped: "location-02-level-007" gives {2, 7}.
std::optional<std::array<int32_t, 2>> levelOfName(const std::string& name) {
    static const std::regex form("location-([0-9]{1,3})-level-([0-9]{1,3})");
    std::smatch m;
    if (!std::regex_match(name, m, form)) return std::nullopt;
    return std::array<int32_t, 2>{std::stoi(m[1].str()), std::stoi(m[2].str())};
}

std::optional<int32_t> fullLevelOf(const std::string& name) {
    const auto n = levelOfName(name);
    if (!n) return std::nullopt;
    return (*n)[0] < 1 ? 0 : ((*n)[0] - 1) * LEVELS_IN_ONE_LOCATION + (*n)[1];
}

nlohmann::json handedOut(nlohmann::json record, const std::array<int32_t, 2>& locationAndLevel) {
    record["location"] = locationAndLevel[0];
    record["loc"] = locationAndLevel[0];
    record["level"] = locationAndLevel[1];
    return record;
}

LevelFigures checkLevel(const std::string& name, nlohmann::json record, const CheckOptions& options) {
    LevelFigures figures;
    figures.name = name;
    if (auto numbers = levelOfName(name)) {
        figures.location = (*numbers)[0];
        figures.level = (*numbers)[1];
        figures.fullLevel = *fullLevelOf(name);
    } else {
        figures.faults.push_back("the name is not \"location-L-level-n\"");
    }
    // The cut drops the name and the two characters after it from each message; a message shorter
    // than that would make substr throw.
    for (auto& e : content::DataObjectRules::checkLevel(name, record))
        figures.faults.push_back(e.substr(name.size() + 2));
    // A badly named level has had its record checked by now as well, so both kinds of fault are
    // reported together.
    if (!figures.faults.empty()) return figures;
    figures.type = record.value("type", "");
    figures.smart = options.smart.value_or(LevelGame::CHECKED_SMART);
    // Null when the record has no star points; the is_array test further down then skips the reach
    // check.
    figures.starPoints = record["starPoints"];
    record = handedOut(std::move(record), {figures.location, figures.level});

    try {
        checkFrame(figures, record);
        std::vector<PlayerKind> kinds{PlayerKind::Greedy};
        if (options.randomPlayer) kinds.push_back(PlayerKind::Random);
        if (options.lookAheadPlayer) kinds.push_back(PlayerKind::LookAhead);
        for (PlayerKind kind : kinds) {
            PlayerFigures p;
            p.kind = kind;
            // Game i gets the seed firstSeed + i; confirmedBest and confirmedGoalScore pick the
            // confirming seeds by that index.
            for (int32_t s = 0; s < options.seeds; ++s)
                p.games.push_back(
                    playGame(record, kind, options.firstSeed + static_cast<uint64_t>(s), figures.smart));
            figures.players.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        // A player enters the figures only after all its games, so an exception keeps the earlier
        // players' results and drops those of the current one.
        figures.faults.push_back(std::string("the game cannot play it: ") + e.what());
        return figures;
    }

    // The text compared here must match the end reason set in LevelGame::settle word for word.
    // Each such game adds its own fault.
    for (const auto& p : figures.players)
        for (const auto& g : p.games)
            if (g.end == "the field did not settle")
                figures.faults.push_back("the field did not settle in a game of the " + playerName(p.kind) +
                                         " player");
    if (figures.bestWinRate() == 0)
        figures.faults.push_back("no player wins it in any of " + std::to_string(options.seeds) + " seeds");
    int32_t best = 0;
    for (const auto& p : figures.players) best = std::max(best, p.bestScore());
    if (figures.starPoints.is_array() && best < figures.starPoints[0].get<int32_t>())
        figures.faults.push_back("three stars (" + figures.starPoints[0].dump() +
                                 ") are out of every player's reach (best " + std::to_string(best) + ")");
    return figures;
}

std::optional<std::array<int32_t, 3>> proposeStars(const LevelFigures& figures) {
    const auto* greedy = figures.player(PlayerKind::Greedy);
    if (!greedy || greedy->games.empty()) return std::nullopt;
    // The goal makes a level hard, not the score: one star is set where nine in ten of the
    // greedy games that reach the goal have the points for it. A golden game that lands the frog
    // early, or a nestling goal, wins on fewer points than a game that plays on and loses.
    std::vector<int32_t> scores;
    for (const auto& g : greedy->games)
        if (g.goalMet) scores.push_back(g.score);
    if (scores.empty())
        for (const auto& g : greedy->games) scores.push_back(g.score);
    std::sort(scores.begin(), scores.end());
    // With 20 scores this is index 2, so 18 games have at least that many points; with fewer than
    // ten it is the lowest score.
    int32_t oneStar = scores[scores.size() / 10];
    // The test command replays the first seeds: a game of theirs that reached the goal wins.
    if (const auto reached = confirmedGoalScore(figures)) oneStar = std::min(oneStar, *reached);
    // Where the game is learnt, reaching the goal is the win: a player who clears the field
    // however clumsily (the random player's worst game that did) must not lose on points.
    if (figures.location == LEARNING_LOCATION)
        if (const auto least = leastGoalScore(figures)) oneStar = std::min(oneStar, *least);
    // The best comes from the confirming seeds alone, so a lucky score in a later seed does not
    // raise the three-star threshold.
    return starsFrom(oneStar, confirmedBest(figures));
}

std::optional<int32_t> leastGoalScore(const LevelFigures& figures) {
    std::optional<int32_t> least;
    for (const auto& p : figures.players)
        for (const auto& g : p.games)
            if (g.goalMet) least = std::min(least.value_or(g.score), g.score);
    return least;
}

// Takes the best where leastGoalScore takes the least: a one-star score capped here is still met
// by one confirming game, though not necessarily by all that reached the goal.
std::optional<int32_t> confirmedGoalScore(const LevelFigures& figures) {
    std::optional<int32_t> best;
    for (const auto& p : figures.players)
        for (size_t i = 0; i < p.games.size() && i < CONFIRMING_SEEDS; ++i)
            if (p.games[i].goalMet) best = std::max(best.value_or(0), p.games[i].score);
    return best;
}

// A game that LevelGame cuts short, for example after too many moves, has goalMet false and so
// lowers the rate.
double PlayerFigures::goalRate() const {
    if (games.empty()) return 0.0;
    const auto met = std::count_if(games.begin(), games.end(), [](const GameResult& g) { return g.goalMet; });
    return static_cast<double>(met) / static_cast<double>(games.size());
}

}  // namespace nestora::levelcheck

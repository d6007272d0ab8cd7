/*
 * Turns level files into records and the checker's figures into output. Reading gathers files from
 * the given paths, parses each into a record or an error text, and sorts the lot by level. The
 * output side renders the same figures twice, as a fixed-width table for people and as JSON that
 * also lists the single games, and separately lays out one record as level file text. The
 * functions share no state, so they can be called in whatever order suits the caller.
 */
#include "tools/level-checker/LevelReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nestora::levelcheck {

namespace fs = std::filesystem;

namespace {

// Failures end up in the error field instead of being thrown, so one bad file does not stop the
// rest from being read. Path and name are set before the first check, which lets a failed file
// still be sorted and named.
LevelFile readOne(const fs::path& path) {
    LevelFile file;
    file.path = path;
    file.name = path.stem().string();
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        file.error = "cannot be read";
        return file;
    }
    // Checked before the content is loaded, so an oversized file costs no memory. A file of
    // exactly 1048576 bytes still passes.
    if (size > MAX_LEVEL_FILE) {
        file.error = "is larger than 1 MiB";
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so broken text comes back as a discarded
    // value. A stream that failed to open leaves the text empty, which is discarded as well.
    file.record = nlohmann::json::parse(text.str(), nullptr, false);
    if (file.record.is_discarded() || !file.record.is_object()) {
        file.error = "is not a JSON object";
        // Dropped so that a record from a failed file is null and not an array, a number or a
        // discarded value.
        file.record = nullptr;
    }
    return file;
}

// Location, then level, numerically; other names after, by name.
bool before(const LevelFile& a, const LevelFile& b) {
    // Names that give a level come before those that do not. Two names giving the same level count
    // as equal, and std::sort leaves the order of equals open.
    const auto la = levelOfName(a.name);
    const auto lb = levelOfName(b.name);
    if (la && lb) return *la < *lb;
    if (la || lb) return la.has_value();
    return a.name < b.name;
}

// Takes a share from 0 to 1 and pads to three digits so that the column lines up: 0.5 gives " 50%"
// and 1 gives "100%".
std::string percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f%%", rate * 100);
    return text;
}

// A value that is not an array of three shows as a dash, so a level without usable thresholds
// still gets its row.
std::string thresholds(const nlohmann::json& s) {
    if (!s.is_array() || s.size() != 3) return "-";
    return s[0].dump() + "/" + s[1].dump() + "/" + s[2].dump();
}

// The arrays run in parallel: index i in each of them belongs to game i, so they must be filled in
// the same loop without skipping a game.
nlohmann::json playerJson(const PlayerFigures& p) {
    nlohmann::json scores = nlohmann::json::array();
    nlohmann::json stars = nlohmann::json::array();
    nlohmann::json moves = nlohmann::json::array();
    nlohmann::json ends = nlohmann::json::array();
    nlohmann::json cleared = nlohmann::json::array();
    nlohmann::json saved = nlohmann::json::array();
    nlohmann::json goals = nlohmann::json::array();
    for (const auto& g : p.games) {
        goals.push_back(g.goalMet);
        cleared.push_back(g.percent);
        saved.push_back(g.saved);
        scores.push_back(g.score);
        stars.push_back(g.stars);
        moves.push_back(g.moves);
        ends.push_back(g.end);
    }
    return {{"player", playerName(p.kind)},
            {"games", p.games.size()},
            {"wins", p.wins()},
            {"winRate", p.winRate()},
            {"bestStars", p.bestStars()},
            {"medianScore", p.medianScore()},
            {"medianMoves", p.medianMoves()},
            {"scores", scores},
            {"stars", stars},
            {"moves", moves},
            {"ends", ends},
            {"percents", cleared},
            {"saved", saved},
            {"goals", goals}};
}

}  // namespace

std::vector<LevelFile> readLevelFiles(const std::vector<fs::path>& paths) {
    std::vector<LevelFile> files;
    auto take = [&files](const fs::path& p) {
        // Tested before the read and across all the paths together: file 2000 is taken, file 2001
        // throws.
        if (files.size() >= MAX_LEVEL_FILES)
            throw std::runtime_error("more than " + std::to_string(MAX_LEVEL_FILES) + " level files");
        files.push_back(readOne(p));
    };
    for (const auto& path : paths) {
        std::error_code ec;
        // A folder that cannot be opened gives an empty walk, not an exception. Inside a folder
        // the extension must be exactly ".json", while a file named directly is taken whatever its
        // extension.
        if (fs::is_directory(path, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(path, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".json") take(entry.path());
        } else if (fs::is_regular_file(path, ec)) {
            take(path);
        } else {
            throw std::runtime_error(path.string() + " does not exist");
        }
    }
    // Folder walks come in no specified order, so sorting is what makes the reports comparable
    // between runs.
    std::sort(files.begin(), files.end(), before);
    return files;
}

// The score and moves columns are the greedy player's medians, and 0 when that player did not take
// part; a missing player's win rate shows as a dash.
std::string textTable(const std::vector<LevelFigures>& levels, bool withProposals) {
    std::ostringstream out;
    char line[512];
    std::snprintf(line, sizeof line, "%-22s %-7s %6s %6s %6s %7s %6s %5s %-17s %s\n", "level", "type",
                  "greedy", "random", "ahead", "score", "moves", "stars", "starPoints",
                  withProposals ? "proposed / notes" : "notes");
    out << line;
    for (const auto& l : levels) {
        const auto* greedy = l.player(PlayerKind::Greedy);
        const auto* random = l.player(PlayerKind::Random);
        const auto* ahead = l.player(PlayerKind::LookAhead);
        int32_t stars = 0;
        // The best stars reached by whichever player did best, not the greedy player's alone.
        for (const auto& p : l.players) stars = std::max(stars, p.bestStars());
        std::string notes;
        if (withProposals)
            if (auto proposal = proposeStars(l))
                notes = std::to_string((*proposal)[0]) + "/" + std::to_string((*proposal)[1]) + "/" +
                        std::to_string((*proposal)[2]) + " ";
        for (const auto& f : l.faults) notes += "FAIL: " + f + "; ";
        for (const auto& p : l.pending) notes += "waits: " + p + "; ";
        // The strings made by percent live until the end of this full statement, so their c_str
        // pointers stay valid during the call. Keep the calls inline.
        std::snprintf(line, sizeof line, "%-22s %-7s %6s %6s %6s %7d %6d %5d %-17s %s\n", l.name.c_str(),
                      l.type.c_str(), greedy ? percent(greedy->winRate()).c_str() : "-",
                      random ? percent(random->winRate()).c_str() : "-",
                      ahead ? percent(ahead->winRate()).c_str() : "-", greedy ? greedy->medianScore() : 0,
                      greedy ? greedy->medianMoves() : 0, stars, thresholds(l.starPoints).c_str(),
                      notes.c_str());
        out << line;
    }
    return out.str();
}

nlohmann::json jsonReport(const std::vector<LevelFigures>& levels) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& l : levels) {
        nlohmann::json players = nlohmann::json::array();
        for (const auto& p : l.players) players.push_back(playerJson(p));
        nlohmann::json record{{"name", l.name},         {"location", l.location},
                              {"level", l.level},       {"fullLevel", l.fullLevel},
                              {"type", l.type},         {"smart", l.smart},
                              {"tutorial", l.tutorial}, {"starPoints", l.starPoints},
                              {"faults", l.faults},     {"pending", l.pending},
                              {"players", players}};
        // The key is left out when there is no proposal, so readers must test for it. Unlike the
        // table, this does not depend on a flag.
        if (auto proposal = proposeStars(l)) record["proposedStarPoints"] = *proposal;
        list.push_back(std::move(record));
    }
    return {{"levels", list}};
}

// Laid out by hand because an indented dump would put each cell on a line of its own. Keys follow
// the record's own iteration order.
std::string levelFileText(const nlohmann::json& record) {
    std::ostringstream out;
    out << "{\n";
    size_t i = 0;
    for (const auto& [key, value] : record.items()) {
        out << "  " << nlohmann::json(key).dump() << ": ";
        if (key == "fieldData" && value.is_array()) {
            out << "[\n";
            for (size_t c = 0; c < value.size(); ++c) {
                // Cells 0, 9, 18 and so on open a line with the indent, and cells 8, 17 and so on
                // close one. The last cell gets no comma, so 81 cells make nine lines of valid
                // JSON.
                if (c % 9 == 0) out << "    ";
                out << value[c].dump();
                if (c + 1 < value.size()) out << (c % 9 == 8 ? ",\n" : ", ");
            }
            out << "\n  ]";
        } else {
            out << value.dump();
        }
        out << (++i < record.size() ? ",\n" : "\n");
    }
    out << "}\n";
    return out.str();
}

}  // namespace nestora::levelcheck

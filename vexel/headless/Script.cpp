/*
 * Parses the text of a headless script into a list of commands, checking each line's arguments
 * before anything runs. A line is trimmed and split into a command name and the rest; the name is
 * looked up in the built-in table first and among the extensions second. The table entry tells
 * parseArgs() which argument form to expect and supplies the usage text for the error message.
 * Parsing stops at the first bad line, so callers must check ok() before using the commands, as
 * those read before the error stay in the result.
 */
#include "vexel/headless/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "vexel/headless/ScriptExtensions.h"

namespace vexel {

namespace {

using Op = ScriptCommand::Op;

// The largest MS, N, W or H a script may give (about eleven days of virtual time).
constexpr int64_t kMaxNumber = 1'000'000'000;

// Carriage returns count as blanks, which is what lets scripts with Windows line endings parse
// although loadScript() reads in binary mode.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole string must be digits within 0 to kMaxNumber: "5000" passes, while "5s", "+5", "-1"
// and "1000000001" fail. `out` is left untouched on failure.
bool wholeNumber(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > kMaxNumber) return false;
    out = v;
    return true;
}

// strtod also accepts forms such as "1e2", "inf" and "nan"; the finite check refuses the last two,
// as well as overflow such as "1e999". Negative coordinates pass.
bool realNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The size check keeps a lone quote character from counting as both the opening and the closing
// one.
bool quoted(const std::string& s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}
// Only the outer pair is removed and there are no escapes, so inner quotes stay in the text.
std::string unquote(const std::string& s) {
    return quoted(s) ? s.substr(1, s.size() - 2) : s;
}

// The argument forms a built-in command can take; parseArgs() has one case for each.
enum class Args { None, Number, Point, Size, Text, WaitFor, Png };

struct Grammar {
    Op op;
    Args args;
    const char* usage;
};

// Adding a built-in command takes a row here and an Op value. A new argument form also needs its
// case in parseArgs().
const std::map<std::string, Grammar>& grammar() {
    static const std::map<std::string, Grammar> table = {
        {"wait", {Op::Wait, Args::Number, "wait MS"}},
        {"frames", {Op::Frames, Args::Number, "frames N"}},
        {"wait-for", {Op::WaitFor, Args::WaitFor, "wait-for TEXT [MS]"}},
        {"tap", {Op::Tap, Args::Point, "tap X Y"}},
        {"press", {Op::Press, Args::Point, "press X Y"}},
        {"move", {Op::Move, Args::Point, "move X Y"}},
        {"release", {Op::Release, Args::Point, "release X Y"}},
        {"tap-name", {Op::TapName, Args::Text, "tap-name NAME"}},
        {"key", {Op::Key, Args::Text, "key NAME"}},
        {"type", {Op::Type, Args::Text, "type TEXT"}},
        {"deactivate", {Op::Deactivate, Args::None, "deactivate"}},
        {"activate", {Op::Activate, Args::None, "activate"}},
        {"resize", {Op::Resize, Args::Size, "resize W H"}},
        {"shot", {Op::Shot, Args::Png, "shot FILE.png"}},
        {"expect-log", {Op::ExpectLog, Args::Text, "expect-log TEXT"}},
        {"expect-no-log", {Op::ExpectNoLog, Args::Text, "expect-no-log TEXT"}},
        {"expect-name", {Op::ExpectName, Args::Text, "expect-name NAME"}},
        {"expect-no-name", {Op::ExpectNoName, Args::Text, "expect-no-name NAME"}},
        {"quit", {Op::Quit, Args::None, "quit"}},
        {"close-window", {Op::CloseWindow, Args::None, "close-window"}},
    };
    return table;
}

bool endsWithPng(const std::string& s) {
    // At least one character must precede the extension, so ".png" alone is refused.
    if (s.size() < 5) return false;
    std::string tail = s.substr(s.size() - 4);
    // The cast to unsigned char is required, because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Fills the arguments of `cmd` from `rest`; false when they do not fit the grammar.
bool parseArgs(Args args, const std::string& rest, ScriptCommand& cmd) {
    // The word list serves the numeric forms and None; text forms use `rest` itself, so runs of
    // blanks inside a text survive.
    const auto w = words(rest);
    switch (args) {
        case Args::None:
            return w.empty();
        case Args::Number:
            return w.size() == 1 && wholeNumber(w[0], cmd.number);
        case Args::Point:
            return w.size() == 2 && realNumber(w[0], cmd.x) && realNumber(w[1], cmd.y);
        case Args::Size:
            return w.size() == 2 && wholeNumber(w[0], cmd.number) && wholeNumber(w[1], cmd.number2) &&
                   cmd.number > 0 && cmd.number2 > 0;
        case Args::Text:
            cmd.text = unquote(rest);
            // An empty pair of quotes is refused here, but a quoted blank is accepted.
            return !cmd.text.empty();
        case Args::Png:
            cmd.text = unquote(rest);
            return endsWithPng(cmd.text);
        case Args::WaitFor: {
            cmd.number = kDefaultWaitForMs;
            // The text ends at the next quote, so it cannot contain one. For `"score 100" 5000`
            // the text is `score 100` and the limit 5000; without the number the default stays.
            // Anything else after the closing quote is an error.
            if (!rest.empty() && rest.front() == '"') {
                const auto close = rest.find('"', 1);
                if (close == std::string::npos) return false;
                cmd.text = rest.substr(1, close - 1);
                const std::string after = trim(rest.substr(close + 1));
                if (!after.empty() && !wholeNumber(after, cmd.number)) return false;
                return !cmd.text.empty();
            }
            cmd.text = rest;
            // `level 3 started 5000` splits at its last blank into `level 3 started` and 5000.
            // `level 3` likewise becomes `level` with a limit of 3 ms, so such a text needs
            // quotes. A single word such as `5000` has no blank and stays the text, with the
            // default limit.
            const auto space = rest.find_last_of(" \t");
            int64_t limit = 0;
            if (space != std::string::npos && wholeNumber(rest.substr(space + 1), limit)) {
                cmd.number = limit;
                cmd.text = trim(rest.substr(0, space));
            }
            return !cmd.text.empty();
        }
    }
    return false;
}

}  // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse result;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank lines and comments are skipped, so reported numbers match the file.
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const auto split = line.find_first_of(" \t");
        // With no blank in the line, `split` is npos and the whole line becomes the name.
        const std::string name = line.substr(0, split);
        const std::string rest = split == std::string::npos ? std::string() : trim(line.substr(split));
        const auto it = grammar().find(name);
        if (it == grammar().end()) {
            // Extensions are consulted while parsing, so they must be registered before the script
            // is parsed or their names are reported as unknown.
            if (const auto* extension = ScriptExtensions::find(name)) {
                // The equality catches both mismatches: arguments needed but `rest` empty (true ==
                // true), and none wanted but some given (false == false).
                if (!extension->optionalArguments && extension->needsArguments == rest.empty()) {
                    result.errorLine = lineNo;
                    result.error = "line " + std::to_string(lineNo) + ": \"" + line + "\" does not read as " +
                                   extension->usage;
                    return result;
                }
                ScriptCommand cmd;
                cmd.op = Op::Extension;
                cmd.line = lineNo;
                cmd.source = line;
                cmd.name = name;
                // Kept raw, quotes included, since interpreting the arguments is left to the
                // extension's handler.
                cmd.text = rest;
                result.commands.push_back(std::move(cmd));
                continue;
            }
            result.errorLine = lineNo;
            result.error = "line " + std::to_string(lineNo) + ": unknown command \"" + name + "\"";
            return result;
        }
        ScriptCommand cmd;
        cmd.op = it->second.op;
        cmd.line = lineNo;
        cmd.source = line;
        if (!parseArgs(it->second.args, rest, cmd)) {
            result.errorLine = lineNo;
            result.error =
                "line " + std::to_string(lineNo) + ": \"" + line + "\" does not read as " + it->second.usage;
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

// A file that cannot be opened leaves errorLine at 0, which no parse error uses because lines
// count from 1. An empty file is a good script without commands.
ScriptParse loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParse result;
        result.error = "cannot read the script " + path;
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str());
}

}  // namespace vexel

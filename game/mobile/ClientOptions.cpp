/*
 * Turns the argument list into a ClientOptions or a single error text. parseClientOptions walks
 * the arguments once and looks each name up in two tables: flags, which set a bool, and valued,
 * whose setters check a text and store it. A setter returns its complaint and the parser wraps it
 * with the option's name. The first error ends the parse, leaving earlier options filled in, so
 * callers must check ok() before using them.
 */
#include "game/mobile/ClientOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace nestora {

namespace {
// The complaint for --size spells this limit out as text, so the two must change together.
constexpr int32_t kMaxSide = 16384;

// Succeeds only when the whole text is one number in the range of T. "7x" fails because parsing
// stops before the x, " 7" because from_chars skips no spaces, and a value too large for T because
// ec is set.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty() || text[0] == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "640x960" gives 640 and 960, while "640x960x2" fails because "960x2" is
// not a number. Width and height are written only after both sides pass, so a refused size leaves
// the options unchanged.
bool parseSize(const std::string& text, ClientOptions& o) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int32_t w = 0;
    int32_t h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    o.width = w;
    o.height = h;
    return true;
}

// Checks just the start: a lower-case scheme followed by at least one character that is not a
// slash. What comes after is not examined.
bool isHttpUrl(const std::string& s) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string p(scheme);
        if (s.size() > p.size() && s.compare(0, p.size(), p) == 0 && s[p.size()] != '/') return true;
    }
    return false;
}

// Applies a value; returns the complaint about it, empty when it was accepted.
using Setter = std::function<std::string(const std::string&, ClientOptions&)>;

// Makes a setter for a plain text field from a pointer to that member. Since an empty value is
// refused, an empty field reliably means the option was not given, which the start-up code depends
// on.
Setter text(std::string ClientOptions::*field) {
    return [field](const std::string& v, ClientOptions& o) -> std::string {
        if (v.empty()) return "an empty value";
        o.*field = v;
        return {};
    };
}

// headless and demo are inherited from vexel::RunOptions; their member pointers convert to
// pointers into ClientOptions, so one table serves both structs.
const std::map<std::string, bool ClientOptions::*>& flags() {
    static const std::map<std::string, bool ClientOptions::*> table = {
        {"--help", &ClientOptions::help},
        {"--version", &ClientOptions::version},
        {"--headless", &ClientOptions::headless},
        {"--demo", &ClientOptions::demo},
    };
    return table;
}

// Names here must not also appear in flags, which is searched first and would win. A new option
// also needs its line in clientUsage, which is written by hand.
const std::map<std::string, Setter>& valued() {
    static const std::map<std::string, Setter> table = {
        {"--data-dir", text(&ClientOptions::dataDir)},
        {"--documents-dir", text(&ClientOptions::documentsDir)},
        {"--script", text(&ClientOptions::scriptFile)},
        {"--social-hosts", text(&ClientOptions::socialHostsFile)},
        {"--frame-report", text(&ClientOptions::frameReportFile)},
        {"--device-id", text(&ClientOptions::deviceIdSource)},
        {"--test-social-app", text(&ClientOptions::testSocialApp)},
        {"--analytics", text(&ClientOptions::analyticsFile)},
        {"--test-social",
         [](const std::string& v, ClientOptions& o) -> std::string {
             const auto colon = v.find(':');
             // Both sides of the first colon must be non-empty: "A:7" passes, ":7" and "A:" do
             // not. applyClientOptions splits at the same colon without checking again.
             if (colon == std::string::npos || colon == 0 || colon + 1 == v.size()) return "not CODE:USER_ID";
             o.testSocial = v;
             return {};
         }},
        {"--server",
         [](const std::string& v, ClientOptions& o) -> std::string {
             if (!isHttpUrl(v)) return "not an http:// or https:// address";
             o.serverUrl = v;
             return {};
         }},
        {"--size",
         [](const std::string& v, ClientOptions& o) -> std::string {
             return parseSize(v, o) ? "" : "not WIDTHxHEIGHT with sides from 1 to 16384";
         }},
        {"--seed",
         [](const std::string& v, ClientOptions& o) -> std::string {
             uint64_t seed = 0;
             // The type is unsigned, so from_chars accepts no minus sign and "-1" is refused
             // rather than wrapped to a huge seed.
             if (!parseNumber(v, seed)) return "not a whole number from 0 to 18446744073709551615";
             o.seed = seed;
             return {};
         }},
        {"--epoch",
         [](const std::string& v, ClientOptions& o) -> std::string {
             int64_t seconds = 0;
             if (!parseNumber(v, seconds) || seconds < 0) return "not a whole number of seconds from 0";
             o.epochSeconds = seconds;
             return {};
         }},
    };
    return table;
}
}  // namespace

ClientOptionsResult parseClientOptions(const std::vector<std::string>& args) {
    ClientOptionsResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Cuts at the first "=", so a value may contain more of them: "--data-dir=a=b" yields the
        // name --data-dir and the value "a=b".
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (auto flag = flags().find(name); flag != flags().end()) {
            // Tests whether a value is present, not whether it has text, so "--help=" is refused
            // too.
            if (value) {
                result.error = name + " takes no value";
                return result;
            }
            result.options.*(flag->second) = true;
            continue;
        }
        auto option = valued().find(name);
        if (option == valued().end()) {
            result.error = "unknown option '" + name + "'";
            return result;
        }
        // "--seed=" already holds an empty value and goes on to its setter, which refuses it; a
        // bare "--seed" takes the next argument.
        if (!value) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // The next argument is taken whatever it looks like: "--data-dir --demo" names a
            // folder "--demo" and does not start the demo. Advancing i keeps it from being read
            // again as an option.
            value = args[++i];
        }
        // Setters write straight into the result, so when an option is repeated the last accepted
        // value stays.
        if (auto complaint = option->second(*value, result.options); !complaint.empty()) {
            result.error = "bad value '" + *value + "' for " + name + ": " + complaint;
            return result;
        }
    }
    return result;
}

std::string clientUsage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "Options:\n"
           "  --help                 show this text and exit\n"
           "  --version              show the version and exit\n"
           "  --headless             run without a window, on a virtual clock\n"
           "  --data-dir DIR         keep the game's data in DIR\n"
           "                         (default $XDG_DATA_HOME/nestora or ~/.local/share/nestora)\n"
           "  --documents-dir DIR    save documents (the log export) in DIR (default ~/Documents)\n"
           "  --server URL           game server address (http:// or https://)\n"
           "  --social-hosts FILE    social network addresses: a JSON object of role to base\n"
           "                         address (vk_oauth, vk_api, vk_site, ok_site, ok_api,\n"
           "                         mm_connect, mm_login, mm_api, mm_my)\n"
           "  --size WxH             window or screen size in pixels, such as 640x960\n"
           "  --seed N               seed of the random source\n"
           "  --epoch SECONDS        headless: start the clock at this Unix time\n"
           "  --script FILE          headless: play the steps of FILE\n"
           "  --frame-report FILE    write frame times to FILE\n"
           "  --demo                 start the demonstration\n"
           "\n"
           "Test builds only (a release build refuses them):\n"
           "  --device-id TEXT       make the device id from TEXT instead of this machine\n"
           "  --test-social CODE:ID  log in to network CODE as user ID through a test back end\n"
           "  --test-social-app FILE the test back end proves its id with the network application\n"
           "                         of FILE (one line APP_ID:SECRET)\n"
           "  --analytics FILE       send analytics to the endpoints and with the key of FILE (JSON:\n"
           "                         collector, app_start, statistics, key)\n";
}

}  // namespace nestora

/*
 * Checks a frame-by-frame layout against the shape the player expects and returns a text for each
 * problem, with an empty list meaning it passed. A Checker reads the info block first, as its
 * frame count decides which frames must exist, then goes down through frames and entries to the
 * values of each part. Most problems are recorded and the walk goes on, so one call can report
 * many. The name rules at the end are shared with the layout compiler, which applies them to its
 * source.
 */
#include "tools/layout-compiler/LayoutValidator.h"

#include <cmath>
#include <set>

namespace nestora::content {
namespace {

using nlohmann::json;

// Bounds the frame-by-frame walk in checkData, which would otherwise run as long as the file's own
// count says.
constexpr long long kMaxFrames = 100000;

// Accepts floats without a fraction, so 30.0 passes as 30. Infinity is ruled out explicitly
// because it equals its own floor.
bool isWholeNumber(const json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d);
}

// Call only after isWholeNumber has accepted the value. Floats are clamped before the cast, since
// converting one beyond the range of long long is undefined; the clamped value is still far
// outside any allowed frame count.
long long wholeValue(const json& v) {
    if (v.is_number_integer()) return v.get<long long>();
    double d = v.get<double>();
    return d > 1e15    ? static_cast<long long>(1e15)
           : d < -1e15 ? static_cast<long long>(-1e15)
                       : static_cast<long long>(d);
}

bool isFiniteNumber(const json& v) {
    return v.is_number() && (!v.is_number_float() || std::isfinite(v.get<double>()));
}

// The decimal frame keys "1".."totalF": no sign, no leading zero.
bool frameNumberOf(const std::string& key, long long& out) {
    // Nine digits at most keeps std::stoll from overflowing and throwing. Refusing a leading zero
    // rules out "0" as well as "007", so a result is at least 1 and each frame has just one
    // spelling.
    if (key.empty() || key.size() > 9 || key[0] == '0') return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    out = std::stoll(key);
    return true;
}

// Meant for a single run, because errors_ is never cleared.
class Checker {
public:
    explicit Checker(std::string name) : name_(std::move(name)) {}

    std::vector<std::string> run(const json& layout) {
        if (!layout.is_object()) {
            fail("the layout is not a JSON object");
            return errors_;
        }
        for (auto it = layout.begin(); it != layout.end(); ++it)
            if (it.key() != "info" && it.key() != "data") fail("unknown member \"" + it.key() + "\"");
        // A total of 0 means the frame count was unusable. The range checks are then skipped, so
        // one bad count does not produce an error for every frame.
        long long total = checkInfo(layout);
        checkData(layout, total);
        return errors_;
    }

private:
    void fail(const std::string& what) { errors_.push_back(name_ + ": " + what); }

    long long checkInfo(const json& layout) {
        auto info = layout.find("info");
        if (info == layout.end() || !info->is_object()) {
            fail("\"info\" is missing or not an object");
            return 0;
        }
        for (auto it = info->begin(); it != info->end(); ++it)
            if (it.key() != "totalF" && it.key() != "states")
                fail("unknown member \"info\"/\"" + it.key() + "\"");
        long long total = 0;
        auto t = info->find("totalF");
        if (t == info->end() || !isWholeNumber(*t) || wholeValue(*t) < 1) {
            fail("\"info\"/\"totalF\" must be a whole number of at least 1");
        } else if (wholeValue(*t) > kMaxFrames) {
            // Clips are seconds long; a huge count is a damaged file, not a clip to walk.
            fail("\"info\"/\"totalF\" " + std::to_string(wholeValue(*t)) + " is beyond " +
                 std::to_string(kMaxFrames) + " frames");
        } else {
            total = wholeValue(*t);
        }
        auto s = info->find("states");
        if (s != info->end()) checkStates(*s, total);
        return total;
    }

    void checkStates(const json& states, long long total) {
        // Only the first element is looked at; further ones are accepted unread.
        if (!states.is_array() || states.empty() || !states[0].is_object()) {
            fail("\"info\"/\"states\" must be an array whose first element is an object of labels");
            return;
        }
        for (auto it = states[0].begin(); it != states[0].end(); ++it) {
            if (!isWholeNumber(it.value())) {
                fail("label \"" + it.key() + "\" is not a whole frame number");
                continue;
            }
            long long f = wholeValue(it.value());
            if (total > 0 && (f < 1 || f > total))
                fail("label \"" + it.key() + "\" points at frame " + std::to_string(f) +
                     ", outside the clip (1.." + std::to_string(total) + ")");
        }
    }

    void checkData(const json& layout, long long total) {
        auto data = layout.find("data");
        if (data == layout.end() || !data->is_object()) {
            fail("\"data\" is missing or not an object");
            return;
        }
        // This pass judges the keys that are present and the next one looks for those that are
        // absent. With totalF 3 and keys 1, 2 and 4, the first reports frame 4 as outside and the
        // second reports frame 3 as missing.
        for (auto it = data->begin(); it != data->end(); ++it) {
            long long f = 0;
            if (!frameNumberOf(it.key(), f)) {
                fail("\"data\" key \"" + it.key() + "\" is not a frame number");
            } else if (total > 0 && f > total) {
                fail("frame " + it.key() + " lies outside the clip (1.." + std::to_string(total) + ")");
            }
        }
        // Does not run at all when total is 0.
        for (long long f = 1; f <= total; ++f) {
            auto frame = data->find(std::to_string(f));
            if (frame == data->end()) {
                fail("frame " + std::to_string(f) + " is missing");
                continue;
            }
            checkFrame(*frame, f);
        }
    }

    void checkFrame(const json& frame, long long f) {
        std::string where = "frame " + std::to_string(f);
        if (!frame.is_array()) {
            fail(where + " is not an array of part entries");
            return;
        }
        for (size_t i = 0; i < frame.size(); ++i) {
            const json& entry = frame[i];
            // The single member maps the part name to its values. The size check must come first,
            // because begin() is dereferenced below and an empty object has nothing there.
            if (!entry.is_object() || entry.size() != 1) {
                fail(where + " entry " + std::to_string(i + 1) + " is not an object with exactly one member");
                continue;
            }
            checkPart(entry.begin().key(), entry.begin().value(), where);
        }
    }

    void checkPart(const std::string& part, const json& values, const std::string& where) {
        std::string at = where + " part " + part;
        if (!LayoutValidator::isPartName(part))
            fail(at + ": the name is not upper-case words, digits and underscores");
        if (!values.is_object()) {
            fail(at + ": the values are not an object");
            return;
        }
        static const std::set<std::string> required = {"X", "Y", "XS", "YS", "R"};
        static const std::set<std::string> optional = {"A", "WIDTH", "HEIGHT"};
        // Missing fields are reported without stopping, so the fields that are present still get
        // checked.
        for (const auto& key : required)
            if (!values.contains(key)) fail(at + ": \"" + key + "\" is missing");
        bool label = LayoutValidator::isLabelName(part);
        for (auto it = values.begin(); it != values.end(); ++it) {
            const std::string& key = it.key();
            // An unknown field is reported once and its value is not examined.
            if (!required.count(key) && !optional.count(key)) {
                fail(at + ": unknown field \"" + key + "\"");
                continue;
            }
            if (!isFiniteNumber(it.value())) fail(at + ": \"" + key + "\" is not a number");
            if ((key == "WIDTH" || key == "HEIGHT") && !label)
                fail(at + ": \"" + key + "\" belongs only on label parts (names holding TEXT_)");
        }
        // The player divides a label's box by its scale.
        for (const auto& [box, scale] :
             {std::pair<const char*, const char*>{"WIDTH", "XS"}, {"HEIGHT", "YS"}})
            if (label && values.contains(box) && values.contains(scale) && values[scale].is_number() &&
                values[scale].get<double>() == 0)
                fail(at + ": \"" + box + "\" with \"" + scale + "\" 0 gives no label box");
    }

    std::string name_;
    std::vector<std::string> errors_;
};

}  // namespace

// Each call makes a new Checker, so no errors carry over from one layout to the next.
std::vector<std::string> LayoutValidator::validate(const nlohmann::json& layout,
                                                   const std::string& layoutName) {
    return Checker(layoutName).run(layout);
}

// Splits the name at the first "__": what follows must be all digits, what precedes must be the
// upper-case base. "STAR_BIG__12" passes, while "STAR__" fails for its empty number and
// "STAR__1__2" because "1__2" is not all digits.
bool LayoutValidator::isPartName(const std::string& name) {
    std::string base = name;
    auto tail = name.find("__");
    if (tail != std::string::npos) {
        base = name.substr(0, tail);
        std::string number = name.substr(tail + 2);
        if (number.empty()) return false;
        for (char c : number)
            if (c < '0' || c > '9') return false;
    }
    // A single underscore may only stand between other characters, so "_STAR" and "STAR_" are
    // refused.
    if (base.empty() || base.front() == '_' || base.back() == '_') return false;
    for (char c : base)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return base.find("__") == std::string::npos;
}

// Drops the copy number, so "STAR__3" gives "STAR". Without a "__", find returns npos and substr
// then keeps the whole name.
std::string LayoutValidator::assetName(const std::string& partName) {
    return partName.substr(0, partName.find("__"));
}

// The text may stand anywhere in the name, not just at its start, so "MENU_TEXT_TITLE" is a label
// as well.
bool LayoutValidator::isLabelName(const std::string& partName) {
    return partName.find("TEXT_") != std::string::npos;
}

}  // namespace nestora::content

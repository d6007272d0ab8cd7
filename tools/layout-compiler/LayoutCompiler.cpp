/*
 * Turns a key-frame source into layouts that list every part on every frame, collecting error
 * texts instead of throwing. A Reader takes in the header first, because the frame count and
 * variant list limit what parts may say, then the parts, and builds output only when no error was
 * found. Building walks frames and parts, interpolates between the surrounding keys and applies
 * variant and copy offsets. The result is then serialised, parsed back and run through
 * LayoutValidator, and any problem empties the list of layouts.
 */
#include "tools/layout-compiler/LayoutCompiler.h"

#include "tools/layout-compiler/LayoutValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace nestora::content {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// An empty value means the key did not state it, until readKeys fills the gaps. The ease shapes
// the span that leads into this key, so the one on a part's first key has no effect.
struct Key {
    int frame = 1;
    std::optional<double> value[6];  // x, y, xs, ys, a, r
    std::string ease = "linear";
};

// The position of a name here is also its index in Key::value, in kDefaults and in the X..R enum,
// so a change of order has to be made in all of them together.
constexpr const char* kValueNames[6] = {"x", "y", "xs", "ys", "a", "r"};
constexpr const char* kOutputNames[6] = {"X", "Y", "XS", "YS", "A", "R"};
// Used for what a part's first key leaves out. Scales are percentages: entryValues divides them by
// 100 when it sizes a box.
constexpr double kDefaults[6] = {0, 0, 100, 100, 100, 0};
enum { X, Y, XS, YS, A, R };

// Maps the elapsed share of a span to the share of the change applied. Every ease gives 1 at t =
// 1, so a part lands exactly on its key. Halfway through, "in" gives 0.25, "out" 0.75 and "inOut"
// 0.5.
double eased(const std::string& ease, double t) {
    if (ease == "in") return t * t;
    if (ease == "out") return 1 - (1 - t) * (1 - t);
    if (ease == "inOut") return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    if (ease == "outBack") {
        // The constant s sets how far the motion runs past its target before settling back: at t =
        // 0.5 the result is already about 1.088.
        const double s = 1.70158;
        double u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    // Holds the previous key's value through the whole span and jumps on the key frame itself.
    if (ease == "step") return t < 1 ? 0 : 1;
    return t;
}

// This list has to match the names eased() handles, because eased() treats an unlisted name as
// linear without complaint.
bool knownEase(const std::string& ease) {
    static const std::set<std::string> names = {"linear", "in", "out", "inOut", "outBack", "step"};
    return names.count(ease) > 0;
}

// Values keep two decimals; whole values are written as integers, as hand-made layouts have them.
ordered_json number(double v) {
    double r = std::round(v * 100) / 100;
    if (r == 0) r = 0;  // no "-0"
    // The size limit keeps the cast within the range of long long. So 50.0 is written as 50, while
    // 33.3333 is written as 33.33.
    if (r == std::floor(r) && std::fabs(r) < 1e15) return static_cast<long long>(r);
    return r;
}

// The offsets are added to the X and Y of every frame, and skip leaves the part out of that
// variant altogether. The defaults change nothing.
struct VariantChange {
    double dx = 0, dy = 0;
    bool skip = false;
};

struct Part {
    std::string name;
    std::vector<Key> keys;  // values filled forward, so every key holds every value it inherits
    int from = 1, until = 1;
    // 0 means no "copies" was given and the part keeps its bare name; 1 still makes a numbered
    // name ending in "__1".
    int copies = 0;
    double stepX = 0, stepY = 0;
    // Both are set together or not at all, so entryValues tests only boxW.
    std::optional<double> boxW, boxH;
    // One key stating "a" is enough to have A written on all of the part's frames; otherwise A is
    // left out of them.
    bool hasAlpha = false;
    bool again = false;
    std::map<std::string, VariantChange> variants;
};

// Reads one source and builds its layouts; run() is meant to be called once, since errors and
// parts accumulate in the members. The source is held by reference and must outlive the Reader.
// Most checks record an error and carry on, so one run can report several mistakes.
class Reader {
public:
    Reader(const json& source, const std::string& origin) : source_(source), origin_(origin) {}

    LayoutCompileResult run() {
        LayoutCompileResult result;
        // The message uses origin_ directly because name_ is still empty until readHeader runs.
        if (!source_.is_object()) {
            result.errors.push_back(origin_ + ": the source is not a JSON object");
            return result;
        }
        // The order matters: part frames are checked against frames_, and "V"/"H" changes against
        // variants_.
        readHeader();
        readParts();
        if (errors_.empty()) build(result);
        result.errors = errors_;
        return result;
    }

private:
    void fail(const std::string& what) { errors_.push_back(name_ + ": " + what); }
    void failPart(const std::string& part, const std::string& what) { fail("part " + part + ": " + what); }

    void readHeader() {
        static const std::set<std::string> known = {"layout", "frames", "states", "variants", "parts"};
        // Set before the first check so that a complaint about a missing "layout" still has a name
        // in front.
        name_ = origin_;
        auto l = source_.find("layout");
        if (l == source_.end() || !l->is_string() || l->get<std::string>().empty()) {
            fail("\"layout\" (the layout key) is missing or not a text");
        } else {
            name_ = l->get<std::string>();
        }
        for (auto it = source_.begin(); it != source_.end(); ++it)
            if (!known.count(it.key())) fail("unknown field \"" + it.key() + "\"");
        auto f = source_.find("frames");
        // The type is tested before the value is read, and a float such as 30.0 is refused. The
        // upper limit equals kMaxFrames in LayoutValidator.cpp. On failure frames_ stays 1, and
        // later frame checks measure against that.
        if (f == source_.end() || !f->is_number_integer() || f->get<long long>() < 1 ||
            f->get<long long>() > 100000) {
            fail("\"frames\" must be a whole number of at least 1");
        } else {
            frames_ = f->get<int>();
        }
        // Labels are checked against frames_, so this has to follow the reading of "frames".
        readStates();
        readVariants();
    }

    void readStates() {
        auto s = source_.find("states");
        if (s == source_.end()) return;
        if (!s->is_object()) {
            fail("\"states\" must be an object of label -> frame");
            return;
        }
        for (auto it = s->begin(); it != s->end(); ++it) {
            if (!it.value().is_number_integer() || it.value().get<long long>() < 1 ||
                it.value().get<long long>() > frames_) {
                fail("label \"" + it.key() + "\" must name a frame from 1 to " + std::to_string(frames_));
                continue;
            }
            states_[it.key()] = it.value().get<int>();
        }
        // Also set for an empty object, which then yields a "states" list holding one empty
        // object.
        hasStates_ = true;
    }

    void readVariants() {
        auto v = source_.find("variants");
        if (v == source_.end()) return;
        if (!v->is_array() || v->empty()) {
            fail("\"variants\" must be a list of \"V\" and \"H\"");
            return;
        }
        for (const auto& name : *v) {
            if (!name.is_string() || (name != "V" && name != "H")) {
                fail("\"variants\" may only hold \"V\" and \"H\"");
                continue;
            }
            // A repeated variant would produce two layouts with the same name.
            if (std::find(variants_.begin(), variants_.end(), name.get<std::string>()) != variants_.end()) {
                fail("variant \"" + name.get<std::string>() + "\" is listed twice");
                continue;
            }
            variants_.push_back(name.get<std::string>());
        }
    }

    void readParts() {
        auto p = source_.find("parts");
        if (p == source_.end() || !p->is_array()) {
            fail("\"parts\" is missing or not a list");
            return;
        }
        // Holds only the names of parts that read without error, so a broken entry does not also
        // cause a "declared twice" message for a later one.
        std::set<std::string> seen;
        for (size_t i = 0; i < p->size(); ++i) {
            Part part;
            if (readPart((*p)[i], i, part)) {
                // A second entry of one part is allowed only when asked for: it is nearly always a slip.
                if (!seen.insert(part.name).second && !part.again) {
                    failPart(part.name, "is declared twice (say \"again\": true to list it twice)");
                    continue;
                }
                parts_.push_back(std::move(part));
            }
        }
    }

    // A missing key counts as success and leaves the output untouched, which is how an unstated
    // key-frame value stays empty for readKeys to fill.
    bool readNumber(const json& obj, const char* key, std::optional<double>& out, const std::string& part) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            failPart(part, std::string("\"") + key + "\" is not a number");
            return false;
        }
        out = it->get<double>();
        return true;
    }

    bool readPart(const json& src, size_t index, Part& part) {
        static const std::set<std::string> known = {"name", "keys", "from", "until", "copies",
                                                    "step", "box",  "V",    "H",     "again"};
        if (!src.is_object()) {
            fail("part " + std::to_string(index + 1) + " is not an object");
            return false;
        }
        auto n = src.find("name");
        if (n == src.end() || !n->is_string()) {
            fail("part " + std::to_string(index + 1) + " has no \"name\"");
            return false;
        }
        part.name = n->get<std::string>();
        // The readers below report through errors_ and return nothing, so the part is accepted
        // only if the count has not grown by the end. This also lets one pass gather the faults of
        // several fields.
        size_t before = errors_.size();
        if (!LayoutValidator::isPartName(part.name))
            failPart(part.name, "the name is not upper-case words, digits and underscores");
        for (auto it = src.begin(); it != src.end(); ++it)
            if (!known.count(it.key())) failPart(part.name, "unknown field \"" + it.key() + "\"");
        // Must come before readRange, which takes the default "from" from the first key.
        readKeys(src, part);
        readRange(src, part);
        readCopies(src, part);
        readBox(src, part);
        readPartVariants(src, part);
        if (src.contains("again")) {
            if (!src["again"].is_boolean())
                failPart(part.name, "\"again\" must be true or false");
            else
                part.again = src["again"].get<bool>();
        }
        return errors_.size() == before;
    }

    void readKeys(const json& src, Part& part) {
        auto k = src.find("keys");
        if (k == src.end() || !k->is_array() || k->empty()) {
            failPart(part.name, "\"keys\" must be a non-empty list of key frames");
            return;
        }
        static const std::set<std::string> known = {"f", "x", "y", "xs", "ys", "a", "r", "ease"};
        // Frames start at 1, so 0 lets any valid first key pass the order check.
        int last = 0;
        for (const auto& ks : *k) {
            if (!ks.is_object()) {
                failPart(part.name, "a key frame is not an object");
                continue;
            }
            for (auto it = ks.begin(); it != ks.end(); ++it)
                if (!known.count(it.key()))
                    failPart(part.name, "unknown key-frame field \"" + it.key() + "\"");
            Key key;
            auto f = ks.find("f");
            if (f == ks.end() || !f->is_number_integer()) {
                failPart(part.name, "a key frame has no whole frame number \"f\"");
                continue;
            }
            long long frame = f->get<long long>();
            if (frame < 1 || frame > frames_) {
                failPart(part.name, "key frame " + std::to_string(frame) + " lies outside the clip (1.." +
                                        std::to_string(frames_) + ")");
                continue;
            }
            key.frame = static_cast<int>(frame);
            // Keys must strictly ascend: valuesAt searches them in order and divides by the gap
            // between neighbours, which would be 0 for two keys on one frame.
            if (key.frame <= last)
                failPart(part.name, "key frame " + std::to_string(key.frame) + " does not come after frame " +
                                        std::to_string(last));
            last = key.frame;
            for (int v = 0; v < 6; ++v) readNumber(ks, kValueNames[v], key.value[v], part.name);
            // Has to be noted here, while an empty value still means "not stated"; after the
            // filling loop below every key holds an alpha.
            if (key.value[A]) part.hasAlpha = true;
            auto e = ks.find("ease");
            if (e != ks.end()) {
                if (!e->is_string() || !knownEase(e->get<std::string>())) {
                    failPart(part.name,
                             "unknown ease \"" + (e->is_string() ? e->get<std::string>() : e->dump()) + "\"");
                } else {
                    key.ease = e->get<std::string>();
                }
            }
            part.keys.push_back(key);
        }
        // Each key holds what it does not say from the key before it.
        for (size_t i = 0; i < part.keys.size(); ++i)
            for (int v = 0; v < 6; ++v)
                if (!part.keys[i].value[v])
                    part.keys[i].value[v] =
                        i == 0 ? std::optional<double>(kDefaults[v]) : part.keys[i - 1].value[v];
    }

    // An absent field leaves the caller's default in place, so readRange sets both defaults before
    // calling this.
    bool readFrame(const json& src, const char* key, int& out, const std::string& part) {
        auto it = src.find(key);
        if (it == src.end()) return true;
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > frames_) {
            failPart(part,
                     std::string("\"") + key + "\" must be a frame from 1 to " + std::to_string(frames_));
            return false;
        }
        out = it->get<int>();
        return true;
    }

    void readRange(const json& src, Part& part) {
        // The keys can be empty here when readKeys has failed, and front() on an empty vector is
        // undefined.
        part.from = part.keys.empty() ? 1 : part.keys.front().frame;
        part.until = frames_;
        readFrame(src, "from", part.from, part.name);
        readFrame(src, "until", part.until, part.name);
        // This can also fail with only one field given: a first key at frame 10 with "until" 5
        // leaves "from" at 10.
        if (part.from > part.until)
            failPart(part.name, "\"from\" " + std::to_string(part.from) + " comes after \"until\" " +
                                    std::to_string(part.until));
    }

    void readCopies(const json& src, Part& part) {
        auto c = src.find("copies");
        if (c != src.end()) {
            if (!c->is_number_integer() || c->get<long long>() < 1 || c->get<long long>() > 999) {
                failPart(part.name, "\"copies\" must be a whole number from 1 to 999");
            } else if (part.name.find("__") != std::string::npos) {
                // Copies get their own tail, so "STAR__3" would become "STAR__3__1", which
                // isPartName refuses because the text after the first "__" is not all digits.
                failPart(part.name, "a part with copies must not carry a \"__\" tail itself");
            } else {
                part.copies = c->get<int>();
            }
        }
        auto s = src.find("step");
        if (s != src.end()) {
            if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number() || !(*s)[1].is_number()) {
                failPart(part.name, "\"step\" must be [dx, dy]");
            } else {
                part.stepX = (*s)[0].get<double>();
                part.stepY = (*s)[1].get<double>();
            }
            // Tests for the field's presence, not its validity, so a bad "copies" does not draw a
            // second message here.
            if (c == src.end()) failPart(part.name, "\"step\" needs \"copies\"");
        }
    }

    void readBox(const json& src, Part& part) {
        auto b = src.find("box");
        if (b == src.end()) return;
        // The validator accepts WIDTH and HEIGHT on label parts only, so a box elsewhere is
        // stopped here with a message about the source field.
        if (!LayoutValidator::isLabelName(part.name)) {
            failPart(part.name, "\"box\" belongs only on label parts (names holding TEXT_)");
            return;
        }
        if (!b->is_array() || b->size() != 2 || !(*b)[0].is_number() || !(*b)[1].is_number() ||
            (*b)[0].get<double>() <= 0 || (*b)[1].get<double>() <= 0) {
            failPart(part.name, "\"box\" must be [width, height], both above 0");
            return;
        }
        part.boxW = (*b)[0].get<double>();
        part.boxH = (*b)[1].get<double>();
    }

    void readPartVariants(const json& src, Part& part) {
        for (const char* v : {"V", "H"}) {
            auto it = src.find(v);
            if (it == src.end()) continue;
            // A change for a variant that is not produced would otherwise have no effect and go
            // unnoticed.
            if (std::find(variants_.begin(), variants_.end(), v) == variants_.end()) {
                failPart(part.name,
                         std::string("changes variant \"") + v + "\", which the layout does not make");
                continue;
            }
            if (!it->is_object()) {
                failPart(part.name, std::string("\"") + v + "\" must be an object of dx, dy, skip");
                continue;
            }
            VariantChange change;
            // A known field of the wrong type falls through to the same error as an unknown one,
            // so {"dx": "5"} is reported as a bad field.
            for (auto f = it->begin(); f != it->end(); ++f) {
                if (f.key() == "dx" && f.value().is_number()) {
                    change.dx = f.value().get<double>();
                } else if (f.key() == "dy" && f.value().is_number()) {
                    change.dy = f.value().get<double>();
                } else if (f.key() == "skip" && f.value().is_boolean()) {
                    change.skip = f.value().get<bool>();
                } else {
                    failPart(part.name, std::string("bad field \"") + f.key() + "\" in \"" + v + "\"");
                }
            }
            part.variants[v] = change;
        }
    }

    // The values of a part at a frame, from its key frames.
    static void valuesAt(const Part& part, int frame, double out[6]) {
        const auto& keys = part.keys;
        // Before its first key a part holds that key's values, which matters when "from" is
        // earlier than the first key.
        if (frame <= keys.front().frame) {
            for (int v = 0; v < 6; ++v) out[v] = *keys.front().value[v];
            return;
        }
        // Because keys ascend, the first one at or after the frame closes the span the frame lies
        // in.
        for (size_t i = 1; i < keys.size(); ++i) {
            if (frame > keys[i].frame) continue;
            // With x 0 at frame 1 and x 100 at frame 11 under ease "in", frame 6 gives t = 0.5, e
            // = 0.25 and x = 25. The casts prevent an integer division that would drop the
            // fraction.
            double t = double(frame - keys[i - 1].frame) / double(keys[i].frame - keys[i - 1].frame);
            double e = eased(keys[i].ease, t);
            for (int v = 0; v < 6; ++v)
                out[v] = *keys[i - 1].value[v] + (*keys[i].value[v] - *keys[i - 1].value[v]) * e;
            return;
        }
        // Past the last key the part keeps its final values until "until".
        for (int v = 0; v < 6; ++v) out[v] = *keys.back().value[v];
    }

    ordered_json entryValues(const Part& part, const double vals[6], double dx, double dy) const {
        ordered_json values = ordered_json::object();
        values["X"] = number(vals[X] + dx);
        values["Y"] = number(vals[Y] + dy);
        values["XS"] = number(vals[XS]);
        values["YS"] = number(vals[YS]);
        if (part.hasAlpha) values["A"] = number(vals[A]);
        values["R"] = number(vals[R]);
        if (part.boxW) {
            // A box 200 wide at XS 50 is written as WIDTH 100. The absolute value keeps the size
            // positive for a mirrored label with negative scale. A scale written as 0 on a frame
            // that lists a boxed label makes the validator reject the layout.
            values["WIDTH"] = number(*part.boxW * std::fabs(vals[XS]) / 100);
            values["HEIGHT"] = number(*part.boxH * std::fabs(vals[YS]) / 100);
        }
        return values;
    }

    // Builds the complete layout for one variant. An empty variant name matches no entry in
    // part.variants, so the same code serves sources without variants.
    ordered_json layoutFor(const std::string& variant) const {
        ordered_json info = ordered_json::object();
        info["totalF"] = frames_;
        if (hasStates_) {
            ordered_json labels = ordered_json::object();
            // states_ is a sorted map, so labels come out in key order, not in the order of the
            // source.
            for (const auto& [label, frame] : states_) labels[label] = frame;
            info["states"] = ordered_json::array({labels});
        }
        ordered_json data = ordered_json::object();
        // Each frame gets an entry even when no part is listed on it, since the validator reports
        // a missing frame but accepts an empty array.
        for (int f = 1; f <= frames_; ++f) {
            ordered_json entries = ordered_json::array();
            for (const auto& part : parts_) {
                if (f < part.from || f > part.until) continue;
                VariantChange change;
                auto vc = part.variants.find(variant);
                if (vc != part.variants.end()) change = vc->second;
                if (change.skip) continue;
                double vals[6];
                valuesAt(part, f, vals);
                // A part without copies still needs one pass. With dx 5 and step [10, 0], the
                // third copy has c = 2, is named with "__3" and moves by 5 + 20 = 25 in X.
                int n = std::max(part.copies, 1);
                for (int c = 0; c < n; ++c) {
                    std::string name = part.copies ? part.name + "__" + std::to_string(c + 1) : part.name;
                    ordered_json entry = ordered_json::object();
                    entry[name] =
                        entryValues(part, vals, change.dx + c * part.stepX, change.dy + c * part.stepY);
                    entries.push_back(std::move(entry));
                }
            }
            data[std::to_string(f)] = std::move(entries);
        }
        ordered_json layout = ordered_json::object();
        layout["info"] = std::move(info);
        layout["data"] = std::move(data);
        return layout;
    }

    // Relies on run() calling it only when there are no errors, because valuesAt needs every part
    // to have at least one key. Variants come out in the order the source lists them.
    void build(LayoutCompileResult& result) const {
        if (variants_.empty()) {
            result.layouts.push_back({name_, layoutFor("")});
            return;
        }
        for (const auto& v : variants_) result.layouts.push_back({name_ + "_" + v, layoutFor(v)});
    }

    const json& source_;
    std::string origin_;
    std::string name_;
    int frames_ = 1;
    bool hasStates_ = false;
    std::map<std::string, int> states_;
    std::vector<std::string> variants_;
    std::vector<Part> parts_;
    std::vector<std::string> errors_;
};

}  // namespace

LayoutCompileResult LayoutCompiler::compile(const nlohmann::json& source, const std::string& origin) {
    LayoutCompileResult result = Reader(source, origin).run();
    // What the compiler makes must pass the validator; a failure here is a compiler fault.
    for (const auto& layout : result.layouts) {
        // The trip through text means the check sees the rounded numbers exactly as they are
        // written out, and it also turns the ordered JSON into the plain type the validator takes.
        auto problems = LayoutValidator::validate(nlohmann::json::parse(serialize(layout.json)), layout.name);
        result.errors.insert(result.errors.end(), problems.begin(), problems.end());
    }
    // A caller therefore gets either layouts or errors, never both; one bad variant withholds the
    // others too.
    if (!result.errors.empty()) result.layouts.clear();
    return result;
}

std::string LayoutCompiler::serialize(const nlohmann::ordered_json& layout) {
    return layout.dump() + "\n";
}

}  // namespace nestora::content

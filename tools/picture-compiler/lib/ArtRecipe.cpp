/*
 * Turns recipe documents into a flat list of picture jobs and checks them. `add` reads one
 * document at a time, expands families and clips into one job per variant or frame, and collects
 * jobs and atlases in the same object. `validate` comes after the last `add`, since atlas
 * references and name clashes can only be judged over the whole set. Problems are appended to the
 * caller's list, and success means that the list did not grow.
 */
#include "tools/picture-compiler/lib/ArtRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

namespace nestora::art {
namespace {

using nlohmann::json;

// Keeps at most three decimals and drops needless ones: 12.5 goes from "12.500" to "12.5", and 100
// from "100.000" to "100", as the point stops the stripping of zeros. A tiny negative such as
// -0.0001 is cut to "-0" and then becomes "0".
std::string formatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

bool readSize(const json& j, PictureJob& job) {
    if (!j.contains("size") || !j["size"].is_array() || j["size"].size() != 2) return false;
    if (!j["size"][0].is_number() || !j["size"][1].is_number()) return false;
    job.width = j["size"][0].get<double>();
    job.height = j["size"][1].get<double>();
    return job.width > 0 && job.height > 0 && job.width <= 2048 && job.height <= 2048;
}

// A file of its own stays inside the asset tree: a relative .jpg path of plain names.
bool validFile(const std::string& path) {
    if (path.size() <= 4 || !path.ends_with(".jpg")) return false;
    const std::string stem = path.substr(0, path.size() - 4);
    // True while no character has been seen since the last slash. It starts true, so "/a.jpg",
    // "a//b.jpg" and "a/.jpg" are refused, while "posts/a-1.jpg" passes. Dots are refused in the
    // stem, which rules out ".." as well.
    bool partEmpty = true;
    for (char c : stem) {
        if (c == '/') {
            if (partEmpty) return false;
            partEmpty = true;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
            partEmpty = false;
        } else {
            return false;
        }
    }
    return !partEmpty;
}

// Reads the fields shared by pictures, families and clips, reporting only the first problem found.
// On false the job is half filled and the caller must drop it. An absent optional key takes its
// default, but one of the wrong type throws a json exception, which `add` turns into a message.
bool readCommon(const json& j, PictureJob& job, const std::string& where, std::vector<std::string>& errors) {
    if (!j.contains("source") || !j["source"].is_string()) {
        errors.push_back(where + ": needs \"source\"");
        return false;
    }
    job.source = j["source"].get<std::string>();
    if (job.source.find("..") != std::string::npos || job.source.starts_with("/")) {
        errors.push_back(where + ": source must stay inside the art folder");
        return false;
    }
    if (!readSize(j, job)) {
        errors.push_back(where + ": needs \"size\" [width, height] of positive numbers");
        return false;
    }
    job.atlas = j.value("atlas", std::string());
    job.builtin = j.value("builtin", false);
    job.file = j.value("file", std::string());
    if (!job.file.empty() && !validFile(job.file)) {
        errors.push_back(where +
                         ": \"file\" must be a .jpg path inside the asset tree (letters, digits, _ - /)");
        return false;
    }
    if (job.atlas.empty() && !job.builtin && job.file.empty()) {
        errors.push_back(where + ": goes nowhere (no \"atlas\", not \"builtin\", no \"file\")");
        return false;
    }
    if (j.contains("params")) {
        if (!j["params"].is_object()) {
            errors.push_back(where + ": \"params\" maps placeholder names to values");
            return false;
        }
        for (const auto& [k, v] : j["params"].items()) {
            if (v.is_string())
                job.params[k] = v.get<std::string>();
            else if (v.is_number())
                job.params[k] = formatNumber(v.get<double>());
        }
    }
    return true;
}

bool validName(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// A picture's name may also hold single inner spaces (the game looks some pictures up by such
// names); atlas and clip names may not.
bool validPictureName(const std::string& n) {
    if (n.empty() || n.front() == ' ' || n.back() == ' ' || n.find("  ") != std::string::npos) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ')) return false;
    return true;
}

// The value of a clip track at time t in [0, 1): key values are evenly spaced; a looping clip
// runs from the last key back to the first.
double trackValue(const std::vector<double>& keys, double t, bool loop) {
    // Without a loop, one key would make `segments` 0 and `segments - 1` would wrap. The list must
    // not be empty; `addDocument` drops tracks without numbers.
    if (keys.size() == 1) return keys[0];
    // With keys {0, 10} a loop has two segments: t = 0.75 gives pos 1.5, so i = 1 and f = 0.5,
    // halfway from 10 back to 0, which is 5. Without a loop there is one segment, and t = 0.5
    // gives 5.
    size_t segments = loop ? keys.size() : keys.size() - 1;
    double pos = t * static_cast<double>(segments);
    // The cap matters at t = 1, which a clip without a loop uses for its last frame: i stays on
    // the last segment and f = 1 lands on the last key.
    size_t i = std::min(static_cast<size_t>(pos), segments - 1);
    double f = pos - static_cast<double>(i);
    double a = keys[i], b = keys[(i + 1) % keys.size()];
    double eased = 0.5 - 0.5 * std::cos(f * std::numbers::pi);  // smooth in and out of every key
    return a + (b - a) * eased;
}

}  // namespace

// Splits a name into family and number, except for BIRD_SMALL_ names, which must match the list
// whole. `error` must be empty on entry, because that branch reads success off it; `validate`
// passes a fresh string for each atlas.
bool ArtRecipe::checkAtlasName(const AtlasSpec& atlas, std::string& error) {
    static const char* kSpecies[] = {"FLAMINGO", "OWL", "PELIKAN", "PINGUIN", "STRAUS", "PAVLIN"};
    const std::string& n = atlas.name;
    if (n.starts_with("BIRD_SMALL_")) {
        bool known = false;
        for (const char* s : kSpecies) known = known || n == std::string("BIRD_SMALL_") + s;
        if (!known)
            error = "atlas " + n + ": no such bird species";
        else if (atlas.scaleSuffix)
            error = "atlas " + n + ": bird atlases carry no scale suffix";
        return error.empty();
    }
    std::string family = familyOf(n);
    std::string number = n.substr(family.size());
    // "ANIMALS__" (two underscores) holds the map's animal textures, looked up under that name.
    bool numbered = family == "GUI_" || family == "INGAME_" || family == "ANIMALS_" ||
                    family == "ANIMALS__" || family == "MAPCROSS_" || family == "LEVEL_";
    // "GUI_2" splits into "GUI_" and "2" and passes. "GUI_" has no number, and "GUI_02" is
    // refused, so each number has one spelling.
    if (!numbered || number.empty() || (number.size() > 1 && number[0] == '0')) {
        error = "atlas " + n +
                ": not a GUI_, INGAME_, LEVEL_, ANIMALS_, ANIMALS__, MAPCROSS_ or BIRD_SMALL_ atlas name";
        return false;
    }
    if (number == "0" && family != "MAPCROSS_") {
        error = "atlas " + n + ": numbers of this family start at 1";
        return false;
    }
    if (!atlas.scaleSuffix) {
        error = "atlas " + n + ": this family carries the scale suffix";
        return false;
    }
    return true;
}

// The result is also the key under which `validate` looks for clashes. A name without digits at
// its end is its own family, and "ANIMALS__1" belongs to "ANIMALS__", apart from "ANIMALS_".
std::string ArtRecipe::familyOf(const std::string& atlasName) {
    size_t end = atlasName.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(atlasName[end - 1]))) --end;
    return atlasName.substr(0, end);
}

std::string ArtRecipe::frameName(const std::string& clip, int index) {
    char buf[16];
    // Index 11 of clip "FLY" gives "FLY0012". Clips have at most 999 frames, so four digits
    // suffice and the names sort in frame order.
    std::snprintf(buf, sizeof buf, "%04d", index + 1);
    return clip + buf;
}

bool ArtRecipe::add(const json& doc, const std::string& origin, std::vector<std::string>& errors) {
    // A recipe of the wrong shape (a list where an object belongs) is refused, not thrown.
    try {
        // Wrong types throw from inside the reading code. Whatever was added before the throw
        // stays in the object, so after false the set is incomplete.
        return addDocument(doc, origin, errors);
    } catch (const json::exception& e) {
        errors.push_back(origin + ": unexpected shape: " + e.what());
        return false;
    }
}

bool ArtRecipe::addDocument(const json& doc, const std::string& origin, std::vector<std::string>& errors) {
    size_t before = errors.size();
    if (!doc.is_object()) {
        errors.push_back(origin + ": a recipe is a JSON object");
        return false;
    }
    if (doc.contains("atlases")) {
        for (const auto& [name, a] : doc["atlases"].items()) {
            AtlasSpec spec{name, a.value("folder", std::string()), a.value("scaleSuffix", true),
                           a.value("maxSize", 2048)};
            // 32 is also the smallest page side the packer tries, so a lower limit could never
            // hold a page.
            if (!validName(name) || spec.folder.empty() || spec.folder.find("..") != std::string::npos ||
                spec.maxSize < 32 || spec.maxSize > 4096) {
                errors.push_back(origin + ": atlas " + name +
                                 " needs a name, a folder and a max size of 32..4096");
                continue;
            }
            // `emplace` keeps the first declaration. Several recipes may repeat an atlas as long
            // as every field agrees.
            auto [it, fresh] = atlases.emplace(name, spec);
            if (!fresh && !(it->second == spec))
                errors.push_back(origin + ": atlas " + name + " declared twice differently");
        }
    }
    for (const auto& p : doc.value("pictures", json::array())) {
        PictureJob job;
        job.origin = origin;
        job.name = p.value("name", std::string());
        std::string where = origin + ": picture " + job.name;
        if (!validPictureName(job.name)) {
            errors.push_back(where + ": bad name");
            continue;
        }
        if (readCommon(p, job, where, errors)) pictures.push_back(job);
    }
    for (const auto& f : doc.value("families", json::array())) {
        PictureJob base;
        base.origin = origin;
        std::string where = origin + ": family " + f.value("source", std::string());
        if (!readCommon(f, base, where, errors)) continue;
        // Kept in a local because `items()` only refers to its object: called on the temporary in
        // the loop header, it would be left dangling under the rules before C++23.
        const json variants = f.value("variants", json::object());
        for (const auto& [name, params] : variants.items()) {
            PictureJob job = base;
            job.name = name;
            if (!validPictureName(name) || !params.is_object()) {
                errors.push_back(where + ": variant " + name + " needs a plain name and an object of values");
                continue;
            }
            // A variant's value replaces the family's value of the same key: params {A: 1, B: 2}
            // with variant {B: 3} give A = 1 and B = 3.
            for (const auto& [k, v] : params.items()) {
                if (v.is_string())
                    job.params[k] = v.get<std::string>();
                else if (v.is_number())
                    job.params[k] = formatNumber(v.get<double>());
            }
            pictures.push_back(job);
        }
    }
    for (const auto& c : doc.value("clips", json::array())) {
        PictureJob base;
        base.origin = origin;
        std::string name = c.value("name", std::string());
        std::string where = origin + ": clip " + name;
        int frames = c.value("frames", 0);
        bool loop = c.value("loop", true);
        if (!validName(name) || frames < 1 || frames > 999) {
            errors.push_back(where + ": needs a name and 1..999 frames");
            continue;
        }
        if (!readCommon(c, base, where, errors)) continue;
        std::map<std::string, std::vector<double>> tracks;
        const json trackDoc = c.value("tracks", json::object());
        for (const auto& [k, keys] : trackDoc.items()) {
            std::vector<double> values;
            if (!keys.is_array()) {
                errors.push_back(where + ": track " + k + " is a list of numbers");
                continue;
            }
            for (const auto& v : keys)
                if (v.is_number()) values.push_back(v.get<double>());
            if (values.empty())
                errors.push_back(where + ": track " + k + " has no numbers");
            else
                tracks[k] = values;
        }
        for (int i = 0; i < frames; ++i) {
            PictureJob job = base;
            job.name = frameName(name, i);
            // A loop of 4 frames samples t = 0, 0.25, 0.5 and 0.75, because t = 1 would repeat the
            // first frame. Without a loop they are 0, 1/3, 2/3 and 1, so the last frame reaches
            // the last key. A single frame takes 0, which avoids dividing by zero.
            double t = loop ? static_cast<double>(i) / frames
                            : (frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0);
            for (const auto& [k, keys] : tracks) job.params[k] = formatNumber(trackValue(keys, t, loop));
            // Set last, so it wins over a param or track called FRAME, just as tracks win over
            // params.
            job.params["FRAME"] = std::to_string(i + 1);
            pictures.push_back(job);
        }
    }
    return errors.size() == before;
}

bool ArtRecipe::validate(std::vector<std::string>& errors) const {
    size_t before = errors.size();
    for (const auto& [name, spec] : atlases) {
        std::string error;
        if (!checkAtlasName(spec, error)) errors.push_back(error);
    }
    // Names are judged in separate scopes: built-in pictures by name, files by path, atlas
    // pictures by name within a family. One name may be in both "GUI_1" and "INGAME_1", but not in
    // both "GUI_1" and "GUI_2".
    std::map<std::string, std::map<std::string, std::string>> seen;  // family -> name -> origin
    std::set<std::string> builtins;
    std::set<std::string> files;
    for (const auto& p : pictures) {
        if (p.builtin && !builtins.insert(p.name).second)
            errors.push_back(p.origin + ": built-in picture " + p.name + " appears twice");
        if (!p.file.empty() && !files.insert(p.file).second)
            errors.push_back(p.origin + ": file " + p.file + " is written by two pictures");
        if (p.atlas.empty()) continue;
        if (!atlases.count(p.atlas)) {
            errors.push_back(p.origin + ": picture " + p.name + " names an unknown atlas " + p.atlas);
            continue;
        }
        auto& names = seen[familyOf(p.atlas)];
        auto [it, fresh] = names.emplace(p.name, p.origin);
        if (!fresh)
            errors.push_back(p.origin + ": name " + p.name + " appears twice in the atlas family " +
                             familyOf(p.atlas) + " (also in " + it->second + ")");
    }
    return errors.size() == before;
}

// Copies the stretch before a placeholder, then its value, and goes on behind the braces. For
// "a{{K}}b" with K = 7, `open` is 1, `close` is 4, the key is "K" and `pos` becomes 6, giving
// "a7b". On false, `out` may hold a partial result.
bool fillTemplate(const std::string& text, const std::map<std::string, std::string>& params, std::string& out,
                  std::string& error) {
    out.clear();
    size_t pos = 0;
    while (true) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) break;
        size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) {
            error = "unclosed {{ in template";
            return false;
        }
        std::string key = text.substr(open + 2, close - open - 2);
        auto it = params.find(key);
        if (it == params.end()) {
            error = "no value for {{" + key + "}}";
            return false;
        }
        // Values go in unescaped, so characters with a meaning in XML text or attributes are
        // refused.
        if (it->second.find_first_of("<>&\"'") != std::string::npos) {
            error = "value of " + key + " holds a character that would break the SVG";
            return false;
        }
        out.append(text, pos, open - pos);
        out += it->second;
        // Searching resumes in the template, so braces inside an inserted value are not expanded.
        pos = close + 2;
    }
    out.append(text, pos, std::string::npos);
    return true;
}

}  // namespace nestora::art

/*
 * Checks an asset tree for broken references between its files, and separately copies checked data
 * objects into a build folder. The check works in passes over one file list: placement first, then
 * the XML documents, which fill shared sets of pictures, fonts and texts, and then the JSON
 * layouts and data, which are judged against those sets. That order matters, since a set queried
 * too early would make good references look broken. Faults are gathered as errors without stopping
 * at the first, while questions the tree cannot answer yet go to a separate unchecked list. The
 * copy validates its whole source before it changes the destination.
 */
#include "tools/content-lint/ContentLint.h"

#include "tools/content-lint/DataObjectRules.h"
#include "tools/layout-compiler/LayoutValidator.h"
#include "tools/pack-builder/AssetGroups.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <variant>

namespace fs = std::filesystem;

namespace nestora::content {
namespace {

using nlohmann::json;

// On failure the error is a phrase without a subject, such as "cannot be read", because callers
// put the file name in front of it. Parser exceptions are turned into the same kind of result and
// do not leave this function.
bool readJson(const fs::path& file, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    try {
        out = json::parse(in);
    } catch (const json::exception& e) {
        error = std::string("is not JSON: ") + e.what();
        return false;
    }
    return true;
}

// The family of an atlas: its name without scale suffix and number ("GUI_2_SD" -> "GUI").
// Level backgrounds are searched per location, so each location's atlas is a family of its own.
std::string atlasFamily(const std::string& stem) {
    // The lazy first group leaves the whole number to the digits: "GUI_12" gives "GUI", where a
    // greedy one would give "GUI_1". "LEVEL_3_SD" matches too but is turned away by name, and the
    // second pattern then removes only the scale, leaving "LEVEL_3".
    static const std::regex numbered("^(.*?)_?([0-9]+)(_(MD|SD|HD))?$");
    std::smatch m;
    if (std::regex_match(stem, m, numbered) && m[1].str() != "LEVEL") return m[1].str();
    static const std::regex scaled("^(.*)_(MD|SD|HD)$");
    if (std::regex_match(stem, m, scaled)) return m[1].str();
    return stem;
}

// Vector faces the display list draws itself; every other font name must be a bitmap font.
const std::set<std::string> kVectorFonts = {"Verdana", "Arial", "Sansus Webissimo"};

// Parts the game's element factory builds in code, with the key of the layout the element
// plays ("" for one that plays none). Their name is no picture's.
const std::map<std::string, std::string> kElementParts = {
    {"GAME_FIELD", ""},
    {"EGG_GOLD_1", "EGG_GOLD1"},
    {"PANEL_BUY_MOVES2", "PANEL_BUY_MOVES"},
    {"INGAME_SHADOW_V", "INGAME_SHADOW"},
    {"INGAME_SHADOW_H", "INGAME_SHADOW"},
    {"INGAME_SETUP_V", "INGAME_SETUP"},
    {"INGAME_SETUP_H", "INGAME_SETUP"},
    {"INGAME_BOOSTER_PANEL_V", "INGAME_BOOSTER_PANEL"},
    {"INGAME_BOOSTER_PANEL_H", "INGAME_BOOSTER_PANEL"},
    {"BIRDS_PANEL", "BIRDS_PANEL"},
    {"INGAME_PROGRESS_LEFT", "INGAME_PROGRESS_LEFT"},
    {"TARGET_PANEL", "TARGET_PANEL"},
    // The booster clips' nested pieces: the resting spring and the particle effects.
    {"PRUJINKA_STATIC", "BUSTER_PRUJINKA_STATIC"},
    {"BUBBLE_FX1", ""},
    {"BUBBLE_FX4", ""},
    {"BUBBLE_FX6", ""},
    {"BUBBLE_FX7", ""},
    {"BUBBLE_FX9", ""},
    {"BUBBLE_FX11", ""},
    {"BUBBLE_FX11_STATIC", ""},
    {"BUBBLE_FX12", ""},
    {"BUBBLE_FX12_ADD", ""},
    {"BUBBLE_FX13", ""},
    {"BUBBLE_FX14", ""},
    {"BUBBLE_SPLASH1", ""},
    {"TUCHA_ANGRY", "TUCHA_ANGRY"},
    {"TUCHA_FUNNY", "TUCHA_FUNNY"},
    {"AMULETH_ICONS", "AMULETH_ICONS"},
};

// The in-level screen relies on its field holder and on the mask that sets the field's height.
const std::map<std::string, std::vector<std::string>> kRequiredParts = {
    {"MENU_INGAME_V", {"GAME_FIELD", "REDMASK"}},
    {"MENU_INGAME_H", {"GAME_FIELD", "REDMASK"}},
};

// The booster clips run their callbacks at fixed frames of a segment: each cue must lie inside
// (after the start label, at or before the stop label). A cue is a frame, a label, or a count of
// frames before the layout's end (negative).
struct SegmentCue {
    std::string start, stop;
    std::variant<int, std::string> cue;
};
// Keys are layout names without "_V" or "_H", since the lookup strips the orientation, so both
// forms of a layout must satisfy the same cues.
const std::map<std::string, std::vector<SegmentCue>> kSegmentCues = {
    {"TUCHA_FX", {{"tucha_action", "finishHim", 42}, {"tucha_action", "finishHim", 50}}},
    {"BUBBLE_ACTIVATE", {{"finish", "delete", 40}}},
    {"LOJKA_ANIMATION", {{"action", "delete", 65}}},
    {"TIME_FX", {{"action", "delete2", 80}}},
    {"KISTOCHKA_ANIMATION", {{"action", "stop2", 91}}},
    {"PRUJINKA_ACTIVE",
     {{"action", "delete2", std::string("DESTROY5")},
      {"action", "delete2", std::string("DESTROY46")},
      {"action", "delete2", std::string("DESTROY37")},
      {"action", "delete2", std::string("DESTROY28")},
      {"action", "delete2", std::string("DESTROY19")},
      {"action", "delete2", -45}}},
};

// Holds what the early passes learn about the tree, for the later ones to query. A name missing
// here counts as missing from the content, so the sets must be complete before layouts and data
// are checked.
struct Tree {
    fs::path root;
    std::vector<std::string> files;
    std::set<std::string> pictures;                      // every SubTexture name
    std::set<std::string> fontNames;                     // page-picture names of bitmap fonts
    std::map<std::string, std::set<std::string>> texts;  // language -> keys
    // File stems of the layouts, gathered before any layout is checked, because one may refer to
    // another that comes later in the file list.
    std::set<std::string> layouts;
    // While this is zero, a missing picture is reported as unchecked and not as an error.
    int atlasCount = 0;
};

// Meant for a single run: the sets and the report only grow, and a second run would find its own
// pictures again and report them as duplicates.
class Linter {
public:
    Linter(const fs::path& assets, const std::vector<std::string>& sounds) : sounds_(sounds) {
        tree_.root = assets;
        tree_.files = AssetGroups::files(assets);
    }

    LintReport run() {
        // Without a root folder the other checks would only repeat the same fault, so this one
        // message ends the run.
        if (!fs::is_directory(tree_.root)) {
            report_.errors.push_back(tree_.root.string() + ": there is no asset tree");
            return report_;
        }
        checkPlacement();
        // These documents supply the pictures, fonts and language keys that the text, layout and
        // font table checks below look up.
        for (const auto& rel : tree_.files)
            if (AssetGroups::isXmlDocument(tree_.root / rel)) readXml(rel);
        checkTexts();
        // The whole list of layout names is built in a loop of its own before the next loop opens
        // any of them. Here rfind with position 0 is a test for a prefix.
        for (const auto& rel : tree_.files)
            if (rel.rfind("anim_mob/", 0) == 0 && fs::path(rel).extension() == ".json")
                tree_.layouts.insert(fs::path(rel).stem().string());
        for (const auto& rel : tree_.files) {
            if (fs::path(rel).extension() != ".json") continue;
            if (rel.rfind("anim_mob/", 0) == 0) checkLayout(rel);
            if (rel.rfind("data/", 0) == 0) checkData(rel);
        }
        checkCatalogues();
        checkSounds();
        // These notes tell the reader that a clean error list does not cover pictures or fonts
        // when the tree holds none to compare with.
        if (tree_.atlasCount == 0)
            report_.unchecked.push_back("pictures and clips named by layouts: the tree holds no atlas yet");
        if (tree_.fontNames.empty()) report_.unchecked.push_back("fonts: the tree holds no bitmap font yet");
        return report_;
    }

private:
    void fail(const std::string& what) { report_.errors.push_back(what); }

    void checkPlacement() {
        auto folders = AssetGroups::folders(tree_.root);
        std::map<std::pair<std::string, std::string>, std::string> names;  // (group + scale, name) -> file
        for (const auto& rel : tree_.files) {
            auto folder = AssetGroups::folderOf(folders, rel);
            if (!folder) {
                fail(rel + ": lies in no folder that an asset group loads");
                continue;
            }
            std::string ext = fs::path(rel).extension().string();
            // The kind is part of the key, so an atlas document and its page may share a name.
            // X.png and X.jpg in one group and scale do clash, as do X.xml and X.json, which both
            // count as documents.
            std::string kind = ext == ".png" || ext == ".jpg" ? "picture"
                               : ext == ".mp3"                ? "sound"
                                                              : "document";
            std::string key = folder->group + "|" + AssetGroups::scaleOf(rel) + "|" + kind;
            // emplace keeps the first file under a key, so each later duplicate is reported
            // against that first one.
            auto [it, fresh] = names.emplace(std::make_pair(key, fs::path(rel).stem().string()), rel);
            if (!fresh) fail(rel + ": its asset name is also given by " + it->second + " in the same group");
        }
    }

    void readXml(const std::string& rel) {
        pugi::xml_document doc;
        auto parsed = doc.load_file((tree_.root / rel).c_str());
        if (!parsed) {
            fail(rel + ": is not XML: " + parsed.description());
            return;
        }
        auto root = doc.document_element();
        // The root element's name alone decides how a document is read. Other kinds pass once they
        // parse as XML.
        std::string kind = root.name();
        fs::path dir = fs::path(rel).parent_path();
        if (kind == "TextureAtlas") {
            readAtlas(rel, root, dir);
        } else if (kind == "font") {
            // The font is known by the stem of its page picture, not by a face name in the
            // document, because that stem is what the font table's NAME is compared with.
            std::string page = root.child("pages").child("page").attribute("file").as_string();
            if (page.empty() || !fs::exists(tree_.root / dir / page)) {
                fail(rel + ": its page picture \"" + page + "\" does not exist");
            } else {
                tree_.fontNames.insert(fs::path(page).stem().string());
            }
        } else if (kind == "LocalizationText") {
            std::string lang = root.attribute("localization_name").as_string();
            if (lang.empty()) fail(rel + ": has no \"localization_name\"");
            if (tree_.texts.count(lang)) fail(rel + ": a second document of language \"" + lang + "\"");
            // The entry is created even for a document without keys, so the language counts as
            // present and its gaps are reported key by key. A second document of the same language
            // adds to the same set, so keys found in both are reported as repeated.
            auto& keys = tree_.texts[lang];
            for (auto child : root.children())
                if (child.type() == pugi::node_element && !keys.insert(child.name()).second)
                    fail(rel + ": key " + std::string(child.name()) + " appears twice");
        }
    }

    void readAtlas(const std::string& rel, const pugi::xml_node& root, const fs::path& dir) {
        ++tree_.atlasCount;
        std::string image = root.attribute("imagePath").as_string();
        if (image.empty() || !fs::exists(tree_.root / dir / image))
            fail(rel + ": its picture \"" + image + "\" does not exist");
        std::string stem = fs::path(rel).stem().string();
        // The scale is part of the family key, so the same picture may exist once per scale.
        // Within one scale, GUI_1_SD and GUI_2_SD share the family "GUI" and must not repeat a
        // name.
        std::string family = atlasFamily(stem) + " " + AssetGroups::scaleOf(rel);
        auto& seen = families_[family];
        for (auto sub : root.children("SubTexture")) {
            std::string name = sub.attribute("name").as_string();
            if (name.empty()) {
                fail(rel + ": a SubTexture has no name");
                continue;
            }
            // The map outlives this call, which is how a name is caught when it returns in another
            // atlas of the family; the stored stem names the atlas that had it first.
            auto [it, fresh] = seen.emplace(name, stem);
            if (!fresh)
                fail(rel + ": picture " + name + " is also in atlas " + it->second + " of the same family");
            tree_.pictures.insert(name);
        }
    }

    void checkTexts() {
        for (const char* lang : {"ru", "eng"})
            if (!tree_.texts.count(lang))
                fail(std::string("localization: no document of language \"") + lang + "\"");
        // Stops before the lookups below, because operator[] would create an empty entry for a
        // missing language and so change the map being walked.
        if (!tree_.texts.count("ru") || !tree_.texts.count("eng")) return;
        // Each language must have all keys of "ru", and "ru" must have all keys of "eng". Those
        // two therefore end up equal, while a further language may hold extra keys without a
        // message.
        for (const auto& [lang, keys] : tree_.texts)
            for (const auto& key : tree_.texts["ru"])
                if (!keys.count(key)) fail("localization: language \"" + lang + "\" lacks key " + key);
        for (const auto& key : tree_.texts["eng"])
            if (!tree_.texts["ru"].count(key)) fail("localization: language \"ru\" lacks key " + key);
    }

    // True only if every language read so far has the key; with no languages at all the answer is
    // false.
    bool textExists(const std::string& key) {
        for (const auto& [lang, keys] : tree_.texts)
            if (!keys.count(key)) return false;
        return !tree_.texts.empty();
    }

    bool pictureOrClipExists(const std::string& asset) {
        if (tree_.pictures.count(asset)) return true;
        // A clip is named by the common beginning of its frames. Names with that beginning sort
        // directly from the lower bound, so testing one is enough: "COIN" finds "COIN0001". The
        // test accepts any longer name, not only numbered ones.
        auto it = tree_.pictures.lower_bound(asset);
        return it != tree_.pictures.end() && it->compare(0, asset.size(), asset) == 0;
    }

    void checkLayout(const std::string& rel) {
        json layout;
        std::string error;
        if (!readJson(tree_.root / rel, layout, error)) {
            fail(rel + ": " + error);
            return;
        }
        std::string name = fs::path(rel).stem().string();
        // A game started in a landscape window plays every layout in its "_H" form.
        if (name.size() > 2 && name.compare(name.size() - 2, 2, "_V") == 0 &&
            !tree_.layouts.count(name.substr(0, name.size() - 2) + "_H"))
            fail(rel + ": " + name + " has no landscape variant " + name.substr(0, name.size() - 2) + "_H");
        auto problems = LayoutValidator::validate(layout, name);
        for (const auto& p : problems) fail(rel + ": " + p);
        // The code below indexes the layout's parts and info without testing their shape, so only
        // layouts the validator accepted may reach it.
        if (!problems.empty()) return;
        checkSegmentCues(rel, name, layout);
        // A part can appear in many frames; the set makes each one checked, and reported, once per
        // layout.
        std::set<std::string> parts;
        for (const auto& [frame, entries] : layout["data"].items())
            for (const auto& entry : entries) parts.insert(entry.begin().key());
        if (auto need = kRequiredParts.find(name); need != kRequiredParts.end())
            for (const auto& part : need->second)
                if (!parts.count(part)) fail(rel + ": " + name + " has no part " + part);
        // The order of the tests decides what a part is taken for: an element built in code, then
        // a nested layout, a picture or clip, and last a text label. The first match ends the
        // search, so a label-like name that an atlas holds needs no text.
        for (const auto& part : parts) {
            if (auto element = kElementParts.find(part); element != kElementParts.end()) {
                const std::string& key = element->second;
                // An element whose own layout is not in the content yet stands empty in the game.
                if (!key.empty() && !tree_.layouts.count(key) && !tree_.layouts.count(key + "_V") &&
                    !tree_.layouts.count(key + "_H"))
                    report_.unchecked.push_back(rel + ": element " + part + " (layout " + key +
                                                " not in the content yet)");
                continue;
            }
            std::string asset = LayoutValidator::assetName(part);
            // A nested element played from its own layout (phones fetch it by orientation).
            if (tree_.layouts.count(asset) || tree_.layouts.count(asset + "_V") ||
                tree_.layouts.count(asset + "_H"))
                continue;
            if (pictureOrClipExists(asset)) continue;
            if (LayoutValidator::isLabelName(part)) {
                if (!textExists(part))
                    fail(rel + ": " + name + ": label " + part + " has no text in every language");
                continue;
            }
            // A missing picture is an error only when there are atlases that could have held it.
            if (tree_.atlasCount > 0) {
                fail(rel + ": " + name + ": part " + part + " shows \"" + asset + "\", which no atlas holds");
            } else {
                report_.unchecked.push_back(rel + ": picture or clip " + asset);
            }
        }
    }

    void checkSegmentCues(const std::string& rel, const std::string& name, const json& layout) {
        // Drops the orientation to find the cue list, so "TIME_FX_H" is checked by the entry
        // "TIME_FX". A layout without an entry returns at once.
        std::string key = name;
        if (key.size() > 2 &&
            (key.compare(key.size() - 2, 2, "_V") == 0 || key.compare(key.size() - 2, 2, "_H") == 0))
            key = key.substr(0, key.size() - 2);
        auto cues = kSegmentCues.find(key);
        if (cues == kSegmentCues.end()) return;
        // The states are a list of objects from label to frame, flattened here into one map.
        // Values that are not integers are passed over, so a label with such a value later counts
        // as missing; a repeated label keeps its last frame.
        std::map<std::string, int> labels;
        const json& info = layout["info"];
        if (info.contains("states") && info["states"].is_array())
            for (const auto& state : info["states"])
                if (state.is_object())
                    for (const auto& [label, frame] : state.items())
                        if (frame.is_number_integer()) labels[label] = frame.get<int>();
        const int total = info.value("totalF", 0);
        for (const auto& c : cues->second) {
            auto start = labels.find(c.start), stop = labels.find(c.stop);
            if (start == labels.end() || stop == labels.end()) {
                fail(rel + ": " + name + " lacks the segment " + c.start + " to " + c.stop);
                continue;
            }
            int frame = 0;
            std::string what;
            if (const int* n = std::get_if<int>(&c.cue)) {
                // A negative cue counts back from the total: -45 in a layout of 200 frames means
                // frame 155.
                frame = *n < 0 ? total + *n : *n;
                what = *n < 0 ? "the frame " + std::to_string(-*n) + " before the end"
                              : "frame " + std::to_string(*n);
            } else {
                const std::string& label = std::get<std::string>(c.cue);
                what = "label " + label;
                auto found = labels.find(label);
                if (found == labels.end()) {
                    fail(rel + ": " + name + " lacks the label " + label);
                    continue;
                }
                frame = found->second;
            }
            // The start frame itself is outside and the stop frame inside. The cue at 80 in
            // TIME_FX passes when "action" is at 79 or earlier and "delete2" at 80 or later.
            if (frame <= start->second || frame > stop->second)
                fail(rel + ": " + name + ": the cue at " + what + " (" + std::to_string(frame) +
                     ") lies outside its segment " + c.start + " to " + c.stop);
        }
    }

    void checkData(const std::string& rel) {
        json object;
        std::string error;
        if (!readJson(tree_.root / rel, object, error)) {
            fail(rel + ": " + error);
            return;
        }
        std::string name = fs::path(rel).stem().string();
        catalogues_.insert(name);
        std::vector<std::string> problems;
        if (rel.rfind("data/levels/", 0) == 0) {
            static const std::regex levelName("^location-([0-9]+)-level-([0-9]+)$");
            std::smatch m;
            // The number in the file name must agree with the folder: location-3-level-12 belongs
            // in location_3, while location 0 belongs in "test". The contents are checked even if
            // the name or folder is wrong, so both kinds of fault show in one run.
            std::string folder = fs::path(rel).parent_path().filename().string();
            if (!std::regex_match(name, m, levelName)) {
                fail(rel + ": a level file must be named location-<location>-level-<level>");
            } else if (folder != (m[1].str() == "0" ? "test" : "location_" + m[1].str())) {
                fail(rel + ": lies in the folder of another location");
            }
            problems = DataObjectRules::checkLevel(name, object);
        } else {
            problems = DataObjectRules::check(name, object);
            // The generic rules run first and this adds the check of font names, which depends on
            // the fonts gathered from the XML documents.
            if (name == "FONTS_MOB") checkFontTable(rel, object);
        }
        for (const auto& p : problems) fail(rel + ": " + p);
    }

    // The expected shape is an object per layout key, holding a list of one-entry objects from
    // part to style. A wrong shape is reported and skipped at its own level, so one bad entry does
    // not hide faults in the next.
    void checkFontTable(const std::string& rel, const json& table) {
        if (!table.is_object() || !table.contains("data") || !table["data"].is_object()) {
            fail(rel + ": needs an object \"data\" keyed by layout key");
            return;
        }
        for (const auto& [key, list] : table["data"].items()) {
            if (!list.is_array()) {
                fail(rel + ": " + key + ": must be a list of {part: style}");
                continue;
            }
            for (const auto& entry : list) {
                // The tests run from left to right: only an object with exactly one entry has its
                // first value looked at.
                if (!entry.is_object() || entry.size() != 1 || !entry.begin()->is_object()) {
                    fail(rel + ": " + key + ": an entry is not {part: style}");
                    continue;
                }
                const auto& style = *entry.begin();
                const std::string& part = entry.begin().key();
                // Numbered parts ("TEXT_PRICE__2") find their style under the name before "__":
                // an entry with the number is never read, and its labels fall back to the default.
                if (part.find("__") != std::string::npos)
                    fail(rel + ": " + key + "/" + part + ": numbered parts take the style of " +
                         part.substr(0, part.find("__")) + "; this entry is never read");
                // A name passes as a bitmap font's page stem or as one of the vector faces. While
                // the tree holds no bitmap font the name is not judged at all, and the run notes
                // that under unchecked.
                std::string font = style.value("NAME", "");
                if (font.empty() || !style.contains("SIZE") || !style["SIZE"].is_number() ||
                    !style.contains("RGB") || !style["RGB"].is_string()) {
                    fail(rel + ": " + key + "/" + entry.begin().key() + ": needs NAME, SIZE and RGB");
                } else if (!tree_.fontNames.empty() && !tree_.fontNames.count(font) &&
                           !kVectorFonts.count(font)) {
                    fail(rel + ": " + key + "/" + entry.begin().key() + ": font " + font +
                         " is not in the tree");
                }
            }
        }
    }

    // Tests presence only; the contents of these files are checked when the JSON files are walked.
    void checkCatalogues() {
        for (const auto& name : DataObjectRules::requiredCatalogues())
            if (!fs::exists(tree_.root / "data/figures" / (name + ".json")))
                fail("data/figures: the data object \"" + name + "\" is missing");
        if (!fs::exists(tree_.root / "data/levels/test/location-0-level-0.json"))
            fail("data/levels/test: the test level location-0-level-0 is missing");
    }

    void checkSounds() {
        // An empty list is taken as not given, otherwise every music file would be reported as
        // having no sound.
        if (sounds_.empty()) {
            report_.unchecked.push_back("sounds: no list of the game's sound names was given");
            return;
        }
        // The comparison goes both ways: each listed name needs a playable file, and each file
        // under music needs a listed name.
        std::set<std::string> wanted(sounds_.begin(), sounds_.end());
        for (const auto& name : sounds_) {
            fs::path file = tree_.root / "music" / (name + ".mp3");
            std::ifstream in(file, std::ios::binary);
            unsigned char head[3] = {0, 0, 0};
            // A missing file and one shorter than three bytes both leave the stream failed, and
            // the test below reports them with the same message.
            in.read(reinterpret_cast<char*>(head), 3);
            bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
            // An mp3 without a tag starts with a frame header, whose first eleven bits are set.
            // For FF FB, 0xFB & 0xE0 is 0xE0, so it passes.
            bool frame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
            if (!in || !(id3 || frame)) fail("music/" + name + ".mp3: missing or not an mp3");
        }
        for (const auto& rel : tree_.files)
            if (rel.rfind("music/", 0) == 0 && !wanted.count(fs::path(rel).stem().string()))
                fail(rel + ": no sound of the game has this name");
    }

    Tree tree_;
    LintReport report_;
    std::vector<std::string> sounds_;
    // Maps a family with its scale to its picture names, each with the stem of the atlas that
    // first held it.
    std::map<std::string, std::map<std::string, std::string>> families_;
    std::set<std::string> catalogues_;
};

}  // namespace

LintReport ContentLint::run(const fs::path& assets, const std::vector<std::string>& soundNames) {
    return Linter(assets, soundNames).run();
}

// Works in two phases: the whole source is read and checked first, and files are removed and
// copied only if no fault was found. The returned list is empty on success.
std::vector<std::string> ContentLint::copyData(const fs::path& source, const fs::path& dest) {
    std::vector<std::string> errors;
    std::vector<std::pair<fs::path, fs::path>> copies;
    for (const auto& rel : AssetGroups::files(source)) {
        fs::path file = source / rel;
        if (file.extension() != ".json") {
            errors.push_back(rel + ": only JSON data objects belong here");
            continue;
        }
        json object;
        std::string error;
        if (!readJson(file, object, error)) {
            errors.push_back(rel + ": " + error);
            continue;
        }
        std::string name = file.stem().string();
        // The source is the data folder itself, so level files start with "levels/" here and not
        // with "data/levels/" as in the check of a whole tree.
        auto problems = rel.rfind("levels/", 0) == 0 ? DataObjectRules::checkLevel(name, object)
                                                     : DataObjectRules::check(name, object);
        for (const auto& p : problems) errors.push_back(rel + ": " + p);
        // The pair is noted even when the object has problems; the return after the loop keeps it
        // from being copied then.
        copies.emplace_back(file, dest / rel);
    }
    // Leaves the destination as the last good run made it when anything in the source is wrong.
    if (!errors.empty()) return errors;
    // The folder is shared with other steps of the build: only what this step wrote last
    // time is removed, from the list it keeps there.
    const fs::path record = dest / ".data-objects";
    std::error_code ec;
    {
        // The stream closes at the end of this block, before the same file is opened again for
        // writing. A listed file that is already gone is no error, and the error code is not
        // looked at here.
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.find("..") == std::string::npos) fs::remove(dest / line, ec);
    }
    fs::create_directories(dest, ec);
    // Opening for writing empties the old list, so afterwards it names only the files of this run.
    std::ofstream list(record, std::ios::binary);
    for (const auto& [from, to] : copies) {
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) errors.push_back(to.string() + ": cannot be written");
        // The path is listed even if its copy failed, so the next run clears away whatever was
        // left there. It is stored relative to the destination with forward slashes, the form the
        // removal loop joins back on.
        list << fs::relative(to, dest).generic_string() << "\n";
    }
    return errors;
}

}  // namespace nestora::content

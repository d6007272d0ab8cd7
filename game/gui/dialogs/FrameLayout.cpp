/*
 * Turns a layout's JSON into checked frames of parts and a table of labels, so that players can
 * look things up without checking the JSON again. parse is the way in: it returns a layout already
 * read from the same JSON object, or has read build a new one. Bad input throws LayoutError
 * through fail, so a caller gets a complete layout or none. Frames count from 1 for callers and
 * from 0 in frames_.
 */
#include "game/gui/dialogs/FrameLayout.h"

#include <cmath>
#include <iterator>

namespace nestora {

namespace {

// Marked noreturn because the callers go straight on to use the iterator or value they have just
// checked.
[[noreturn]] void fail(const std::string& key, const std::string& what) {
    throw LayoutError("layout \"" + key + "\": " + what);
}

double number(const nlohmann::json& values, const char* field, double fallback, const std::string& key,
              const std::string& where) {
    auto it = values.find(field);
    // The fallback covers only an absent field; one that is present but null, a string or not
    // finite fails.
    if (it == values.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        fail(key, where + " \"" + field + "\" is not a number");
    return it->get<double>();
}

std::optional<double> optionalNumber(const nlohmann::json& values, const char* field, const std::string& key,
                                     const std::string& where) {
    // Keeps an absent field apart from a zero: "A": 0 gives 0, no "A" gives nullopt.
    if (!values.contains(field)) return std::nullopt;
    return number(values, field, 0, key, where);
}

FramePart readEntry(const nlohmann::json& entry, const std::string& key, const std::string& where) {
    // Exactly one key is required, since begin() is then taken as the whole entry. For example
    // {"BIRD1": {"X": 10}} gives the name BIRD1, X 10, Y 0, XS and YS 100, R 0 and no A.
    if (!entry.is_object() || entry.size() != 1) fail(key, where + " is not an object of one part");
    auto it = entry.begin();
    if (it.key().empty()) fail(key, where + " has an empty part name");
    if (!it->is_object()) fail(key, where + " part \"" + it.key() + "\" has no values");
    std::string at = where + " part \"" + it.key() + "\"";
    FramePart part;
    part.name = it.key();
    part.X = number(*it, "X", 0, key, at);
    part.Y = number(*it, "Y", 0, key, at);
    part.XS = number(*it, "XS", 100, key, at);
    part.YS = number(*it, "YS", 100, key, at);
    part.R = number(*it, "R", 0, key, at);
    part.A = optionalNumber(*it, "A", key, at);
    part.WIDTH = optionalNumber(*it, "WIDTH", key, at);
    part.HEIGHT = optionalNumber(*it, "HEIGHT", key, at);
    return part;
}

}  // namespace

std::shared_ptr<const FrameLayout> FrameLayout::parse(const std::shared_ptr<const nlohmann::json>& layout,
                                                      const std::string& key) {
    if (!layout) fail(key, "is not loaded");
    // Read layouts by the address of their object. An entry is valid while its layout lives,
    // and the layout holds the object, so the address cannot be reused meanwhile.
    static std::map<const nlohmann::json*, std::weak_ptr<const FrameLayout>> cache;
    auto it = cache.find(layout.get());
    if (it != cache.end()) {
        if (auto known = it->second.lock()) return known;
        // The layout has died, so this address may now belong to a different JSON object; the
        // entry must not be used for it.
        cache.erase(it);
    }
    auto result = read(layout, key);
    // Dead entries are swept only once the map has grown past 256. Living layouts stay, so the map
    // can remain larger than that.
    if (cache.size() > 256) {
        for (auto i = cache.begin(); i != cache.end();)
            i = i->second.expired() ? cache.erase(i) : std::next(i);
    }
    // Stored as a weak pointer, so the cache does not keep a layout or its JSON alive.
    cache[layout.get()] = result;
    return result;
}

std::shared_ptr<const FrameLayout> FrameLayout::read(const std::shared_ptr<const nlohmann::json>& source,
                                                     const std::string& key) {
    const nlohmann::json& layout = *source;
    if (!layout.is_object()) fail(key, "is not an object");
    auto info = layout.find("info");
    if (info == layout.end() || !info->is_object()) fail(key, "has no \"info\"");
    auto total = info->find("totalF");
    // A value written as 10.0 fails here too, because the JSON library stores it as a
    // floating-point number.
    if (total == info->end() || !total->is_number_integer()) fail(key, "\"totalF\" is not a whole number");
    int64_t totalF = total->get<int64_t>();
    // A frame count beyond any authored clip is damaged input, not a layout.
    if (totalF < 1 || totalF > 100000) fail(key, "\"totalF\" is " + std::to_string(totalF));
    auto data = layout.find("data");
    if (data == layout.end() || !data->is_object()) fail(key, "has no \"data\"");

    auto result = std::make_shared<FrameLayout>();
    result->source_ = source;
    result->frames_.resize(static_cast<size_t>(totalF));
    for (int64_t f = 1; f <= totalF; ++f) {
        std::string name = std::to_string(f);
        auto frame = data->find(name);
        // A totalF of 3 needs the keys "1", "2" and "3". An empty list is a valid frame, and keys
        // beyond totalF are not looked at.
        if (frame == data->end()) fail(key, "frame " + name + " is missing");
        if (!frame->is_array()) fail(key, "frame " + name + " is not a list");
        auto& parts = result->frames_[static_cast<size_t>(f - 1)];
        parts.reserve(frame->size());
        for (size_t i = 0; i < frame->size(); ++i)
            parts.push_back(readEntry((*frame)[i], key, "frame " + name + " entry " + std::to_string(i + 1)));
    }

    auto states = info->find("states");
    // Labels are optional: absent or null leaves hasStates_ false. Otherwise only the first object
    // of the list is read, and an empty one still sets hasStates_.
    if (states != info->end() && !states->is_null()) {
        if (!states->is_array() || states->empty() || !(*states)[0].is_object())
            fail(key, "\"states\" is not a list of label objects");
        result->hasStates_ = true;
        for (auto& [label, value] : (*states)[0].items()) {
            if (!value.is_number_integer()) fail(key, "state \"" + label + "\" is not a whole number");
            int64_t frame = value.get<int64_t>();
            // Checked here so that a frame found by labelFrame can go straight to frame().
            if (frame < 1 || frame > totalF)
                fail(key, "state \"" + label + "\" is frame " + std::to_string(frame));
            result->states_[label] = static_cast<int>(frame);
        }
    }
    return result;
}

const std::vector<FramePart>& FrameLayout::frame(int frame) const {
    // Static, so the reference returned for a frame out of range stays valid after the call.
    static const std::vector<FramePart> none;
    return hasFrame(frame) ? frames_[static_cast<size_t>(frame - 1)] : none;
}

bool FrameLayout::frameLists(int f, const std::string& name) const {
    for (const auto& part : frame(f))
        if (part.name == name) return true;
    return false;
}

int FrameLayout::labelFrame(const std::string& label) const {
    auto it = states_.find(label);
    // 0 can stand for an unknown label because read accepts no label frame below 1.
    return it == states_.end() ? 0 : it->second;
}

}  // namespace nestora

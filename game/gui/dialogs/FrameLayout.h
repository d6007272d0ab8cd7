#pragma once
// A frame-clip layout checked and read once: frames of named part entries and state labels.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// A layout that cannot be played (missing, or not of the frame-clip shape).
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    /// A layout that is not loaded at all, under that key.
    static LayoutError missing(const std::string& key) {
        LayoutError e("layout \"" + key + "\" is not loaded");
        e.missingKey_ = key;
        return e;
    }
    /// The key of a missing layout ("" for a malformed one).
    const std::string& missingKey() const { return missingKey_; }

private:
    std::string missingKey_;
};

/// One part's values in one frame.
struct FramePart {
    std::string name;
    double X = 0, Y = 0, XS = 100, YS = 100, R = 0;
    std::optional<double> A, WIDTH, HEIGHT;
};

/// A played layout: "totalF" frames numbered from 1, each a front-to-back list of entries,
/// and the optional state labels. Built only from a layout that passes every check, so the
/// players never meet a malformed frame.
class FrameLayout {
public:
    /// Checks and reads a layout; throws LayoutError naming `key` and what is wrong. A layout
    /// object read before (and still played somewhere) is not read again.
    static std::shared_ptr<const FrameLayout> parse(const std::shared_ptr<const nlohmann::json>& layout,
                                                    const std::string& key);

    int totalFrames() const { return static_cast<int>(frames_.size()); }
    bool hasFrame(int frame) const { return frame >= 1 && frame <= totalFrames(); }
    /// The entries of a frame (empty outside 1..totalF).
    const std::vector<FramePart>& frame(int frame) const;
    /// True when some entry of the frame names the part.
    bool frameLists(int frame, const std::string& name) const;

    bool hasStates() const { return hasStates_; }
    /// The frame of a label, 0 when the layout has no such label (or no states).
    int labelFrame(const std::string& label) const;

    const nlohmann::json& info() const { return source_->at("info"); }
    const nlohmann::json& data() const { return source_->at("data"); }

private:
    std::vector<std::vector<FramePart>> frames_;
    std::map<std::string, int> states_;
    bool hasStates_ = false;
    std::shared_ptr<const nlohmann::json> source_;  // kept: the cache below keys on its address

    static std::shared_ptr<const FrameLayout> read(const std::shared_ptr<const nlohmann::json>& layout,
                                                   const std::string& key);
};

}  // namespace nestora

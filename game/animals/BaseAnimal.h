#pragma once
// The light player of animal animations: loops through every frame of its parts.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/FrameLayout.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays an animal animation (frame-clip format, no state labels) once per display frame,
/// from frame 1 to the last and round again. On low-end devices, and when not looping, an
/// animation that is not one of the always-animated small birds draws frame 1 once, a frame
/// later, and is flattened into one still batch. Taking it off the stage destroys it unless
/// `isMustRemove` is false. A missing or malformed animation object leaves it empty and inert.
class BaseAnimal : public vexel::DisplayGroup {
public:
    BaseAnimal(std::shared_ptr<const nlohmann::json> animation, std::string name = "BaseAnimal",
               bool loop = true);

    virtual void stopAnimation();
    virtual void startAnimation();
    /// Runs after each pass over the last frame.
    std::function<void()> finishAnimaton;
    bool isMustRemove = true;

    /// The 24 names that keep moving on low-end devices.
    static bool isAlwaysAnimated(const std::string& name);

    const std::string& instanceName() const { return _instanceName; }
    int curFrame() const { return curFrame_; }
    int totalFrame() const { return totalFrame_; }
    bool isLooping() const { return _isLoop; }
    bool isPlaying() const { return frames_.active(); }
    bool hasData() const { return static_cast<bool>(layout_); }
    /// Draws the current frame and moves on (one display frame's work).
    void frameStep();

protected:
    std::string _instanceName;
    bool _isLoop;

private:
    void freeze();
    void destroy();
    vexel::DisplayGroup* partNamed(const std::string& name) const;
    std::shared_ptr<vexel::DisplayNode> makePart(const std::string& name) const;

    std::shared_ptr<const FrameLayout> layout_;
    int curFrame_ = 1;
    int totalFrame_ = 0;
    vexel::Subscription frames_;
    std::shared_ptr<int> freezeToken_;  // the queued freeze runs only while this lives
};

/// An animal animation found by its own name in the asset library.
class AllBirds : public BaseAnimal {
public:
    explicit AllBirds(const std::string& name);
    /// The animation object was found (and could be played).
    bool init = false;

private:
    struct Found {
        std::shared_ptr<const nlohmann::json> object;
        bool ok;
    };
    explicit AllBirds(const std::string& name, Found found);
    static Found lookUp(const std::string& name);
};

}  // namespace nestora

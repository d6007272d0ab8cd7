/*
 * Plays an animation by drawing one layout frame per step and building each part the first time a
 * frame names it. The constructor parses the layout and then either subscribes `frameStep` to the
 * display frames or queues `freeze` for a single still draw. Both ways share `curFrame_` and the
 * named holder children, which are kept and reused from frame to frame. `destroy` drops the
 * layout, after which stepping and starting do nothing.
 */
#include "game/animals/BaseAnimal.h"

#include <cmath>

#include "game/gui/ScreenSources.h"
#include "game/gui/fabrics/AnimalsCreator.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "game/utils/XPMath.h"
#include "vexel/events/EventType.h"

namespace nestora {

// Four heads times six species give the 24 names. The match is exact: "BIRD_SMALL_RUN_OWL" passes,
// "BIRD_SMALL_OWL__1" does not.
bool BaseAnimal::isAlwaysAnimated(const std::string& name) {
    static const char* species[] = {"PAVLIN", "STRAUS", "PELIKAN", "FLAMINGO", "OWL", "PINGUIN"};
    static const char* heads[] = {"BIRD_SMALL_", "BIRD_SMALL_AFRAID_", "BIRD_SMALL_RUN_", "BIRD_SMALL_FREE_"};
    for (const char* head : heads)
        for (const char* kind : species)
            if (name == std::string(head) + kind) return true;
    return false;
}

BaseAnimal::BaseAnimal(std::shared_ptr<const nlohmann::json> animation, std::string name, bool loop)
    : _instanceName(std::move(name)), _isLoop(loop) {
    if (!animation) return;
    try {
        layout_ = FrameLayout::parse(animation, _instanceName);
    } catch (const LayoutError& e) {
        Log::add("[BaseAnimal]", e.what());
        return;
    }
    totalFrame_ = layout_->totalFrames();
    if ((DeviceInfo::instance().isLowDevice() || !loop) && !isAlwaysAnimated(_instanceName)) {
        // The queued call holds a bare `this`, since no shared pointer to the object exists while
        // it is being constructed. The weak token stands in for one: it expires when the animation
        // is destroyed, and the call then does nothing.
        freezeToken_ = std::make_shared<int>(0);
        std::weak_ptr<int> alive = freezeToken_;
        if (auto& queue = ScreenSources::get().addSingleExecFunc) {
            queue([this, alive] {
                if (!alive.expired()) freeze();
            });
        }
    } else {
        frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { frameStep(); });
    }
    addEventListener(
        vexel::EventType::RemovedFromStage,
        [this](vexel::Event&) {
            if (isMustRemove) destroy();
        },
        this);
}

// Clearing `_isLoop` keeps `startAnimation` from subscribing again later. The draw has to come
// before `flatten`, because the parts do not exist until `frameStep` makes them.
void BaseAnimal::freeze() {
    freezeToken_.reset();
    if (!layout_) return;
    _isLoop = false;
    curFrame_ = 1;
    frameStep();
    flatten();
}

// `curFrame_` stays as it is, so `startAnimation` resumes at the frame where this stopped.
void BaseAnimal::stopAnimation() {
    if (_isLoop) frames_.reset();
}

void BaseAnimal::startAnimation() {
    if (!_isLoop || !layout_ || frames_.active()) return;
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { frameStep(); });
}

vexel::DisplayGroup* BaseAnimal::partNamed(const std::string& name) const {
    for (const auto& child : children())
        if (child->name() == name) return dynamic_cast<vexel::DisplayGroup*>(child.get());
    return nullptr;
}

// Tries the sources in a fixed order and takes the first hit, or returns null when none knows the
// name. Some sources get the whole name and others only the part before "__": "WING__2" is asked
// for as "WING" among the animal pictures but as "WING__2" in `AnimalsCreator`.
std::shared_ptr<vexel::DisplayNode> BaseAnimal::makePart(const std::string& name) const {
    auto& src = ScreenSources::get();
    std::string head = name.substr(0, name.find("__"));
    if (auto found = ScreenSources::ask(src.getAnimalsElement, head)) return found;
    // An animation naming itself or an animation it sits in would nest without end.
    bool nestsItself = false;
    for (const vexel::DisplayNode* node = this; node && !nestsItself; node = node->parent())
        if (auto* animal = dynamic_cast<const BaseAnimal*>(node)) nestsItself = animal->_instanceName == head;
    if (!nestsItself)
        if (auto found = AnimalsCreator::get(name)) return found;
    if (auto found = ScreenSources::ask(src.getDialogElement, head)) return found;
    if (auto found = ScreenSources::ask(src.getMapCross, name)) return found;
    if (auto found = ScreenSources::ask(src.getMapTexture, head)) return found;
    if (src.gameElementCreaterGet)
        if (auto found = src.gameElementCreaterGet(name)) return found;
    return ScreenSources::ask(src.getGameElement, head);
}

void BaseAnimal::frameStep() {
    if (!layout_) return;
    // Holds the object through the step, since `finishAnimaton` may release the last outside
    // reference to it.
    auto pin = shared_from_this();
    int next = curFrame_ + 1;
    bool hasNext = layout_->hasFrame(next);
    // Hides what the next frame does not list, or everything on the last frame. Parts of the
    // current frame caught by this are shown again in the loop below.
    for (const auto& child : children())
        if (!hasNext || !layout_->frameLists(next, child->name())) child->setVisible(false);

    for (const auto& entry : layout_->frame(curFrame_)) {
        vexel::DisplayGroup* holder = partNamed(entry.name);
        if (holder) {
            holder->setVisible(true);
            // Each entry goes to the bottom in turn, so the list runs from front to back: entries
            // A, B, C end up as children C, B, A.
            setChildIndex(holder, 0);
        } else {
            auto object = makePart(entry.name);
            if (!object) continue;
            auto made = std::make_shared<vexel::DisplayGroup>();
            made->setName(entry.name);
            // Shifts the picture by half its size so that the holder scales and turns about the
            // middle. A width of 25.6 is cut to 25 and then 12, moving the picture 12 to the left.
            object->setX(object->x() - std::floor(std::floor(object->width()) / 2));
            object->setY(object->y() - std::floor(std::floor(object->height()) / 2));
            made->addChild(object);
            addChildAt(made, 0);
            holder = made.get();
        }
        holder->setPosition(entry.X, entry.Y);
        holder->setScaleX(entry.XS / 100);
        holder->setScaleY(entry.YS / 100);
        holder->setRotation(XPMath::toRad(entry.R));
        // A frame without an alpha leaves the holder at the alpha it had; a value of 50 sets 0.5.
        if (entry.A) holder->setAlpha(*entry.A / 100);
    }
    ++curFrame_;
    if (curFrame_ > totalFrame_) {
        curFrame_ = 1;
        // Calls a copy, so the callback may replace or clear `finishAnimaton` while it runs.
        if (auto fn = finishAnimaton) fn();
    }
}

// The pin keeps the object alive while its listeners and children go.
void BaseAnimal::destroy() {
    auto pin = shared_from_this();
    frames_.reset();
    freezeToken_.reset();
    removeListenersOwnedBy(this);
    while (numChildren() > 0) {
        auto child = getChildAt(numChildren() - 1);
        removeChild(child.get());
        child->dispose();
    }
    layout_.reset();
    finishAnimaton = nullptr;
    dispose();
}

// Parses only to learn whether the layout is well formed; the base constructor parses again for
// its own use. On failure the base gets a null object and stays empty.
AllBirds::Found AllBirds::lookUp(const std::string& name) {
    auto object = ScreenSources::object(name);
    if (!object) return {nullptr, false};
    try {
        FrameLayout::parse(object, name);
    } catch (const LayoutError& e) {
        Log::add("[AllBirds]", e.what());
        return {nullptr, false};
    }
    return {object, true};
}

AllBirds::AllBirds(const std::string& name) : AllBirds(name, lookUp(name)) {}

// Taking the result as a parameter lets one lookup serve both the base class and `init`.
AllBirds::AllBirds(const std::string& name, Found found)
    : BaseAnimal(found.object, name, true), init(found.ok) {}

}  // namespace nestora

#pragma once
// The gentle wobble of buttons waiting for a touch, and their hover scale.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/utils/FunctionHandle.h"
#include "vexel/display/DisplayNode.h"

namespace vexel {
class TouchEvent;
}

namespace nestora {

/// Rescales registered buttons (and the texts sitting on them) every display frame around the
/// scales they had when registered: "jelly" squeezes them alternately in width and height,
/// "steady" makes them grow and shrink evenly. A "jelly" button under the pointer holds
/// `Config::SCALE_ON_JELLY_HOVER` times its scale and the pointer shows the hand. The
/// per-frame work is a function of `EnterFramePlayer`, present only while a registration
/// exists; a low-end device registers nothing. Owners are compared by identity and must
/// remove their registrations when they go (layout players do so in their destructor).
class VexelGuiEffects {
public:
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;

    static inline const std::string JELLY_EFFECT = "jelly";
    static inline const std::string STEADY_EFFECT = "steady";
    static constexpr double STEP = 0.15;
    static constexpr double SCALE_FACTOR = 0.01;

    /// One registered button with the texts that follow it.
    struct Item {
        Item(NodePtr button) : button(std::move(button)) {}  // NOLINT: a bare button is an item
        Item(NodePtr button, std::vector<NodePtr> texts)
            : button(std::move(button)), texts(std::move(texts)) {}
        NodePtr button;
        std::vector<NodePtr> texts;
    };

    /// Optional tuning; a missing or zero value takes the default.
    struct Parameters {
        double step = 0;          // phase advance per display frame (0.15)
        double scaleFactor = 0;   // amplitude (0.01)
        bool circle1to0 = false;  // the value bounces between 0 and 1 instead of growing
    };

    static VexelGuiEffects& instance();
    /// Drops every registration and the per-frame function (tests start clean).
    static void resetForTests();

    void addDialog(const void* owner, const std::vector<Item>& items, const std::string& effect,
                   std::optional<Parameters> parameters = std::nullopt);
    /// Removes every registration of the owner; nothing for an owner without one.
    void removeDialog(const void* owner);
    /// Takes the buttons named `name` out of the owner's registrations.
    void remvoeBtn(const void* owner, const std::string& name);

    std::size_t registrationCount() const { return registrations_.size(); }
    /// The per-frame function is in the frame scheduler.
    bool running() const { return running_; }
    /// One display frame's work (the scheduled function).
    void onFrame();

private:
    struct Button {
        std::weak_ptr<vexel::DisplayNode> node;
        double scaleX = 1, scaleY = 1;
        struct Text {
            std::weak_ptr<vexel::DisplayNode> node;
            double scaleX = 1, scaleY = 1;
        };
        std::vector<Text> texts;
        double phase = 0;
    };
    struct Registration {
        const void* owner;
        std::vector<Button> buttons;
        std::string effect;
        Parameters parameters;
        bool phasesDrawn = false;
        double value = 0;
        double direction = 1;
        const vexel::DisplayNode* hovered = nullptr;
    };

    VexelGuiEffects();
    void applyJelly(Registration& r);
    void applySteady(Registration& r);
    void onButtonTouch(vexel::DisplayNode& button, const vexel::TouchEvent& event);
    void stopListening(const Registration& r);
    void startFrames();
    void stopFramesWhenIdle();

    std::vector<std::unique_ptr<Registration>> registrations_;
    FunctionHandle frameFunction_;
    bool running_ = false;
};

}  // namespace nestora

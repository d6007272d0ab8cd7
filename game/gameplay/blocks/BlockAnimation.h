#pragma once
// One animation slot of a block or an overlay state.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A named visual built once by the game element factory, put on a block (or on the level's
/// animation layer) and started by execute; a finite visual reports its end to the finish
/// callback. A finite slot whose name makes no visual finishes on the next frame.
class BlockAnimation {
public:
    BlockAnimation(const std::string& name, int kind = 2, double x = 0, double y = 0, bool isInfinite = true,
                   bool unused = false, double rotation = 0);
    ~BlockAnimation();
    BlockAnimation(const BlockAnimation&) = delete;
    BlockAnimation& operator=(const BlockAnimation&) = delete;

    /// Places and starts the visual. Parameters of a tween slot lose their "time" to it; a
    /// "state" key keeps the block's own drawing under a clip.
    void execute(const std::shared_ptr<vexel::DisplayGroup>& target = nullptr,
                 std::function<void()> finish = nullptr, nlohmann::json* params = nullptr);
    /// Takes the visual out of its parent without disposing it.
    void stop();
    void killAll();
    void destructor();

    double x() const;
    double y() const;
    void setX(double v);
    void setY(double v);
    const std::shared_ptr<vexel::DisplayNode>& animation() const { return animation_; }
    const std::string& name() const { return animationName_; }
    bool isInfinite() const { return isInfinite_; }
    int type() const { return type_; }

private:
    void onFinish();

    std::shared_ptr<vexel::DisplayNode> animation_;
    std::function<void()> finishFunction_;
    std::string animationName_;
    bool isInfinite_;
    int type_;
    double x_, y_;
    vexel::Subscription finishListener_;
    // Ends a visual-less run on the next frame unless the slot is gone by then.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace nestora

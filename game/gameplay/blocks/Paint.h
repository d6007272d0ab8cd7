#pragma once
// The pot of colour the player drags over stones.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

class PaintAlgorithm;

/// Type "paint". Pressed, it lights its glass and arms the drag; released over stones, they
/// take its colour and it breaks into a stone of its colour with the value multiplier 2 (3
/// with the prosperity amulet). Only a dropped row removes it; lost, it leaves no stone.
class Paint : public Block {
public:
    explicit Paint(const nlohmann::json& record);
    ~Paint() override;

    /// The pressed look and a ready trail (on), or the resting look (off).
    virtual void setActive(bool on);
    /// The first call arms the drag, the second applies the trail; false once destructed.
    virtual bool click();
    /// Plays the glass breaking; at its end the paint becomes its stone. The field counts as
    /// moving meanwhile.
    void breakGlass();
    const std::string& color() const { return color_; }
    void setColor(const std::string& color) { color_ = color; }
    bool isActive() const { return isActive_; }
    PaintAlgorithm* clicking() const { return clicking_.get(); }

    /// A touch on its look is a touch on the paint itself: the press redraws the look, and the
    /// drag that follows must not lose the picture it began on.
    vexel::DisplayNode* hitTest(vexel::Point local) override;
    void simpleGraphics() override;
    void fineGraphics() override;
    void destructor() override;

    /// The drag is armed (the strategy's switch).
    bool isPainted = false;
    /// Set when lost, so the end of the lost tween leaves no stone.
    bool lostBlock = false;

protected:
    void onFinish() override;

private:
    void becomeStone();

    std::string color_;
    bool isActive_ = false;
    std::unique_ptr<PaintAlgorithm> clicking_;
    /// The glass not shown now (pressed while resting, resting while pressed).
    std::unique_ptr<BlockAnimation> otherGlass_;
};

}  // namespace nestora

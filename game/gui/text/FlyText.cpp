/*
 * Builds a score number in its colour's font and animates it one step per frame until it removes
 * itself. The outer group holds the place and the screen scale, while the inner container moves
 * and fades, so each step is scaled too.
 */
#include "game/gui/text/FlyText.h"

#include <map>
#include <utility>

#include "game/config/StoneColor.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/mobile/Config.h"
#include "vexel/events/EventType.h"

namespace nestora {

std::string FlyText::fontOf(const std::string& colour) {
    static const std::map<std::string, std::string> fonts{
        {StoneColor::BLUE, FontsFactorSocial::NameHeavy_blue},
        {StoneColor::GREEN, FontsFactorSocial::NameHeavy_green},
        {StoneColor::RED, FontsFactorSocial::NameHeavy_red},
        {StoneColor::PINK, FontsFactorSocial::NameHeavy_pink},
        {StoneColor::YELLOW, FontsFactorSocial::NameHeavy_yellow}};
    const auto it = fonts.find(colour);
    return it == fonts.end() ? FontsFactorSocial::NameBlockheavy_100 : it->second;
}

FlyText::FlyText(std::string colour, uint32_t score, double x, double y, bool /*nestling*/)
    : _color(std::move(colour)), _score(score), _container(std::make_shared<vexel::DisplayGroup>()) {
    setPosition(x + OFFSET_X, y);
    setScale(Config::my_scale * Config::scaleFactor);
    setTouchable(false);
    label_ = FontManager::createLabelForFlyText(std::to_string(_score), fontOf(_color));
    _container->addChild(label_);
    addChild(_container);
    // The frame event reaches only what is on the stage: a number waiting off the stage waits.
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { frame(); });
}

void FlyText::frame() {
    auto& c = *_container;
    // `dowoun` latches the turn: y reaches about -47.3 on frame 17, and sinking by 0.2 brings it
    // back over -45 twelve frames later, where the number would otherwise rise again.
    if (c.y() >= y1 && !dowoun) {
        c.setY(c.y() - ty1);
        c.setX(c.x() + tx2);
        tx2 += 0.04;
        ty1 += 0.01;
        return;
    }
    dowoun = true;
    c.setY(c.y() - ty3);
    c.setX(c.x() + tx4);
    c.setAlpha(c.alpha() - al);
    // Height, not alpha, ends the number: alpha has lost 1 after 20 sinking frames, y passes -35
    // after 62.
    if (c.y() >= y2) finish();
}

void FlyText::finish() {
    auto pin = shared_from_this();  // the parent may hold the last reference
    frames_.reset();
    label_->removeFromParent(true);
    label_.reset();
    _container.reset();
    removeFromParent(true);
}

}  // namespace nestora

#include "game/gui/text/PopupText.h"

#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/gui/game/boosters/fx/BubbleFx4.h"
#include "game/mobile/Config.h"
#include "game/utils/LangData.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/TextLabel.h"
#include "vexel/text/Utf8.h"

namespace nestora {

namespace {

// The phone measures text in UTF-16 units: a character past the basic plane counts twice.
int32_t utf16Length(const std::string& text) {
    int32_t units = 0;
    for (char32_t c : vexel::decodeUtf8(text)) units += c > 0xFFFF ? 2 : 1;
    return units;
}

}  // namespace

int32_t PopupText::heightOfBox() {
    return static_cast<int32_t>(_SIZE * 96.0 / 72.0);
}

int32_t PopupText::widthOfBox(const std::string& text) {
    return heightOfBox() * (utf16Length(text) / 2);
}

std::vector<int32_t> PopupText::burstPositions(int32_t width) {
    const auto n = static_cast<int32_t>(width * BURSTS_PER_UNIT);
    std::vector<int32_t> out;
    if (n <= 0) return out;
    const int32_t gap = width / n;
    for (int32_t i = 0; i < n; ++i) out.push_back(gap * i + gap / 2);
    return out;
}

PopupText::PopupText(int32_t x, int32_t y, const std::string& word) : text_(LangData::get(word)) {
    build(x, y);
    start();
}

void PopupText::build(int32_t x, int32_t y) {
    PTheight_ = heightOfBox();
    PTwidth_ = widthOfBox(text_);
    _scale = Config::scaleFactor * Config::my_scale;
    cont_ = std::make_shared<vexel::DisplayGroup>();
    cont_->setPosition(x, y);
    // The pivot is the box's middle in whole units, as the box itself.
    const int32_t halfWidth = PTwidth_ / 2;
    const int32_t halfHeight = PTheight_ / 2;
    cont_->setPivotX(halfWidth);
    cont_->setPivotY(halfHeight);
    cont_->setTouchable(false);
    cont_->setScale(0.01 * _scale);
    if (LangData::currentLang() == LangData::JP) {
        textField_ = FontManager::getJpText(text_, JP_STYLE, "", PTwidth_, PTheight_);
    } else {
        auto label = std::make_shared<vexel::TextLabel>(PTwidth_, PTheight_, text_, FONT, _SIZE, COLOR);
        // A long word is shrunk to its box rather than broken over two lines.
        label->setWordWrap(false);
        label->setAutoScale(true);
        textField_ = label;
    }
    cont_->addChild(textField_);
    addChild(cont_);
}

// The tweens act on the container, which only this popup holds: when the popup goes, its
// container and their callbacks go with it.
void PopupText::start() {
    vexel::Animator::shared().tween(cont_, GROW_MS)->scaleTo(GROWN * _scale).onComplete([this] {
        addBursts();
        settle();
    });
}

void PopupText::addBursts() {
    const int32_t middle = PTheight_ / 2;
    for (int32_t at : burstPositions(PTwidth_)) {
        auto burst = std::make_shared<BubbleFx4>();
        burst->setPosition(at, middle);
        burst->setScale(BURST_SCALE);
        cont_->addChildAt(burst, 0);
    }
}

void PopupText::settle() {
    vexel::Animator::shared().tween(cont_, SETTLE_MS)->scaleTo(SETTLED * _scale).onComplete([this] {
        fade();
    });
}

void PopupText::fade() {
    vexel::Animator::shared().tween(cont_, FADE_MS)->fadeTo(0).setDelay(HOLD_MS).onComplete([this] {
        finish();
    });
}

void PopupText::finish() {
    auto pin = shared_from_this();  // the stage may hold the last reference
    // Leaving the stage ends the bursts still flying; disposing the container takes the text.
    cont_->removeFromParent(true);
    cont_.reset();
    textField_.reset();
    removeFromParent(true);
}

}  // namespace nestora

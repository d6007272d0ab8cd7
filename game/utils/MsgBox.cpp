/*
 * Draws a small alert from display-list nodes: a backing, a title, a message and one or two
 * buttons. show() creates the box under a shared pointer and places it on the stage, while the
 * constructor lays out the parts. A touch that ends on a button leads to press(), which runs that
 * button's callback and then destroy(). Callbacks, rectangles and touch subscriptions share one
 * index, 0 or 1, and closed_ turns press() and destroy() into no-ops once the box is gone.
 */
#include "game/utils/MsgBox.h"

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/text/VectorText.h"
#include "vexel/textures/Texture.h"

namespace nestora {

namespace {
constexpr double kMargin = 10;
constexpr double kGap = 20;
constexpr double kTitleW = 200, kTitleH = 20;
constexpr double kMessageW = 200, kMessageH = 100;
constexpr uint32_t kButtonColor = 0x444444;
}  // namespace

std::shared_ptr<MsgBox> MsgBox::show(const std::string& title, const std::string& message,
                                     const std::string& button1, Callback callback1,
                                     const std::string& button2, Callback callback2) {
    auto box = std::make_shared<MsgBox>(title, message, button1, std::move(callback1), button2,
                                        std::move(callback2));
    // Without a stage the box is still built and returned, so the caller gets a usable pointer and
    // can drive it through press(); it is just not drawn.
    if (Config::vexelStage) {
        Config::vexelStage->addChild(box);
        box->setPosition((Config::stageWidth - box->width()) / 2, (Config::stageHeight - box->height()) / 2);
    } else {
        Log::add("[MsgBox] no stage for", title, message);
    }
    return box;
}

MsgBox::MsgBox(const std::string& title, const std::string& message, const std::string& button1,
               Callback callback1, const std::string& button2, Callback callback2) {
    callbacks_[0] = std::move(callback1);
    callbacks_[1] = std::move(callback2);
    // An empty first label becomes "OK", so the box has at least one button to close it. An empty
    // second label passes through, and build() reads it as a one-button box.
    build(title, message, button1.empty() ? "OK" : button1, button2);
}

void MsgBox::build(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2) {
    // The rows stack downwards: title at 10, message at 10 + 20 + 20 = 50, buttons at 50 + 100 +
    // 20 = 170. The content is then 230 by 190 and the backing 240 by 210.
    const double titleY = kMargin;
    const double messageY = titleY + kTitleH + kGap;
    const double rowY = messageY + kMessageH + kGap;
    const double contentW = kMargin + ROW_WIDTH;
    const double contentH = rowY + BUTTON_HEIGHT;
    // The black backing is 10 wider and 20 taller than the content.
    addChild(std::make_shared<vexel::ColorQuad>(contentW + 10, contentH + 20, 0x000000));
    addText(title, 14, kMargin, titleY, kTitleW, kTitleH);
    addText(message, 12, kMargin, messageY, kMessageW, kMessageH);
    // The middle of the row is 10 + 110 = 120. A single button starts at 80; two start at 30 and
    // 130, which leaves the 20 wide gap between 110 and 130.
    const double rowMiddle = kMargin + ROW_WIDTH / 2;
    if (button2.empty()) {
        addButton(0, button1, rowMiddle - BUTTON_WIDTH / 2, rowY);
    } else {
        addButton(0, button1, rowMiddle - kGap / 2 - BUTTON_WIDTH, rowY);
        addButton(1, button2, rowMiddle + kGap / 2, rowY);
    }
}

std::shared_ptr<vexel::DisplayNode> MsgBox::addText(const std::string& text, int size, double x, double y,
                                                    double width, double height) {
    vexel::VectorTextStyle style;
    style.fontPath = vexel::VectorText::latinFontPath();
    style.size = size;
    style.rgb = 0xFFFFFF;
    style.boxWidth = static_cast<int>(width);
    style.align = vexel::HAlign::Left;
    auto image = vexel::VectorText::render(text, style);
    // Text that renders to nothing, such as an image of zero size, adds no field, and the caller
    // gets null.
    if (!image || image->pixels.width == 0 || image->pixels.height == 0) return nullptr;
    auto picture =
        std::make_shared<vexel::ImageNode>(vexel::Texture::fromPixels(std::move(image->pixels), "msgbox"));
    // The rendered image may start away from the text itself, so it is shifted back by that offset
    // to put the text at the field's corner.
    picture->setPosition(-image->textX, -image->textY);
    // The text keeps to its field.
    auto field = std::make_shared<vexel::DisplayGroup>();
    field->setPosition(x, y);
    field->setClipRect(vexel::Rect{0, 0, width, height});
    field->setTouchable(false);
    field->addChild(picture);
    addChild(field);
    return field;
}

void MsgBox::addButton(int index, const std::string& label, double x, double y) {
    auto button = std::make_shared<vexel::DisplayGroup>();
    button->setName(index == 0 ? "button1" : "button2");
    button->setPosition(x, y);
    button->addChild(std::make_shared<vexel::ColorQuad>(BUTTON_WIDTH, BUTTON_HEIGHT, kButtonColor));
    vexel::VectorTextStyle style;
    style.fontPath = vexel::VectorText::latinFontPath();
    style.size = 12;
    style.boxWidth = static_cast<int>(BUTTON_WIDTH);
    style.align = vexel::HAlign::Center;
    // A label that cannot be rendered leaves a plain button, which still gets its rectangle and
    // its touch listener.
    if (auto image = vexel::VectorText::render(label, style); image && image->pixels.width > 0) {
        auto text = std::make_shared<vexel::ImageNode>(
            vexel::Texture::fromPixels(std::move(image->pixels), "msgbox"));
        // Centres the text's own height in the button, then takes off its offset in the image: a
        // text 14 high goes (20 - 14) / 2 = 3 below the top edge.
        text->setPosition(-image->textX, (BUTTON_HEIGHT - image->textHeight) / 2 - image->textY);
        text->setTouchable(false);
        button->addChild(text);
    }
    addChild(button);
    buttonRects_[index] = {x, y, BUTTON_WIDTH, BUTTON_HEIGHT};
    buttonCount_ = std::max(buttonCount_, index + 1);
    // The listener belongs to the button, so it holds a raw pointer; a shared one would make the
    // button keep itself alive.
    vexel::DisplayGroup* raw = button.get();
    touches_[index] = button->addEventListener(vexel::EventType::Touch, [this, index, raw](vexel::Event& e) {
        auto* touch = dynamic_cast<vexel::TouchEvent*>(&e);
        // The press counts when the touch ends on this button, not when it begins.
        if (touch && touch->getTouch(raw, vexel::TouchPhase::Ended)) press(index);
    });
}

vexel::Rect MsgBox::buttonRect(int button) const {
    // An index without a button gives a default rectangle, also for 1 in a one-button box, where
    // the second slot was not filled.
    return button >= 0 && button < buttonCount_ ? buttonRects_[button] : vexel::Rect{};
}

void MsgBox::press(int button) {
    // shared_from_this() below needs the box to be owned by a shared pointer, as show() makes it.
    if (closed_ || button < 0 || button >= buttonCount_) return;
    // The box may be released by destroy(): keep it alive until the press is over.
    auto self = std::static_pointer_cast<MsgBox>(shared_from_this());
    Callback callback = callbacks_[button];
    // The callback runs while the box is still open. If it calls destroy() itself, the call after
    // it returns at once.
    if (callback) callback();
    destroy();
}

void MsgBox::destroy() {
    // Closing this way runs no callback. The flag is set before the nodes are touched, so a
    // repeated call does nothing.
    if (closed_) return;
    closed_ = true;
    for (auto& t : touches_) t.reset();
    removeFromParent(true);
}

}  // namespace nestora

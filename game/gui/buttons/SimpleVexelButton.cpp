/*
 * Stacks the up picture, down picture, icon and label in one inner group, shifted so that the
 * button's origin is its centre. A press or release swaps which picture is visible, and the
 * release runs the stored click function. Touches are listened for only once a click function
 * exists, whether given at construction or later.
 */
#include "game/gui/buttons/SimpleVexelButton.h"

#include "game/gui/ScreenSources.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

SimpleVexelButton::SimpleVexelButton(const std::string& upName, const std::string& downName,
                                     const std::string& iconName, std::function<void()> click,
                                     const std::string& labelText)
    : click_(std::move(click)), content_(std::make_shared<vexel::DisplayGroup>()) {
    addChild(content_);
    const auto& pictures = ScreenSources::get().getDialogElement;
    up_ = ScreenSources::ask(pictures, upName);
    down_ = ScreenSources::ask(pictures, downName);
    if (up_) content_->addChild(up_);
    if (down_) content_->addChild(down_);
    if (!iconName.empty()) {
        icon_ = ScreenSources::ask(pictures, iconName);
        if (icon_) content_->addChild(icon_);
    }
    if (!labelText.empty()) setText(labelText);
    down(false);
    if (click_) listenForTouches();
    // Done last because the size depends on what was added: an 80 by 40 content moves to -40, -20.
    content_->setPosition(-content_->width() / 2, -content_->height() / 2);
}

void SimpleVexelButton::setText(const std::string& text) {
    // The label takes the content's size at the moment it is first made, and later calls reuse it.
    if (!label_) {
        label_ = std::make_shared<vexel::TextLabel>(content_->width(), content_->height(), std::string(),
                                                    LABEL_FONT);
        label_->setFontSize(LABEL_SIZE);
        label_->setColor(LABEL_COLOUR);
    }
    content_->addChild(label_);  // on top of the pictures and the icon, every time
    label_->setText(text);
}

void SimpleVexelButton::down(bool pressed) {
    if (up_) up_->setVisible(!pressed);
    if (down_) down_->setVisible(pressed);
}

void SimpleVexelButton::setOnClick(std::function<void()> click) {
    click_ = std::move(click);
    // A button made without a click function starts listening once it is given one.
    if (click_) listenForTouches();
}

void SimpleVexelButton::listenForTouches() {
    // Repeated setOnClick calls must not add a second listener, or one tap would click twice.
    if (listening_) return;
    listening_ = true;
    addEventListener(
        vexel::EventType::Touch,
        [this](vexel::Event& e) {
            if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onTouch(*te);
        },
        this);
}

void SimpleVexelButton::onTouch(vexel::TouchEvent& event) {
    if (!enabled) return;
    // Stopped before the phase is looked at, so moves and other phases stay with the button too.
    event.stopPropagation();
    const vexel::Touch* touch = event.getTouch(this);
    if (!touch) return;
    if (touch->phase == vexel::TouchPhase::Began) {
        down(true);
    } else if (touch->phase == vexel::TouchPhase::Ended) {
        down(false);
        // Runs a copy, so a click that calls setOnClick does not destroy the function while it is
        // running.
        if (auto click = click_) click();
    }
}

}  // namespace nestora

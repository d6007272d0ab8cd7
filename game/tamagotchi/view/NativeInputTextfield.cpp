/*
 * Wraps one native text field that starts on a default text, which a press clears and a refused
 * name brings back.
 */
#include "game/tamagotchi/view/NativeInputTextfield.h"

#include "vexel/native/NativeTextField.h"

namespace nestora {

NativeInputTextfield::NativeInputTextfield() {
    // The static is shared with MenuPetsname::acceptsName(), which refuses this very text.
    CURRENT_DEFAULT = "Имя питомца";
    name = "NativeInputTextfield";
    field_ = std::make_shared<vexel::NativeTextField>();
    field_->name = "petName";
    field_->setEditable(true);
    vexel::NativeTextStyle style;
    style.size = 20;
    style.colour = 0x00FF00;
    style.bold = true;
    style.align = vexel::HAlign::Center;
    field_->setStyle(style);
    field_->setAutoSize(true);
    field_->setRestrict(ALLOWED);
    field_->setMaxChars(MAX_CHARS);
    field_->setText(CURRENT_DEFAULT);
    // Placed after the text and style are set, because auto-sizing makes the width depend on them.
    // A width of 200 gives x -60.
    field_->x = -0.3 * field_->width();
    field_->y = -field_->height() / 2;
    click_ = field_->addPointerHandler(vexel::NativePointerKind::Down,
                                       [this](vexel::NativePointerEvent&) { onFieldClick(); });
    addChild(field_);
}

std::string NativeInputTextfield::getText() const {
    return field_->text();
}

void NativeInputTextfield::setTextToDefault() {
    field_->setText(CURRENT_DEFAULT);
}

void NativeInputTextfield::onFieldClick() {
    // A name already typed is kept when the field is pressed again.
    if (field_->text() == CURRENT_DEFAULT) field_->setText("");
}

}  // namespace nestora

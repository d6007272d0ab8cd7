/*
 * Implements a heap box for one JSON value whose storage appears only when needed: an empty box
 * holds a null pointer, reads as one shared null constant, and allocates on the first write.
 */
#include "vexel/events/Payload.h"

#include <nlohmann/json.hpp>

namespace vexel {

namespace {
const nlohmann::json& nullValue() {
    static const nlohmann::json null;
    return null;
}
}  // namespace

JsonBox::JsonBox(nlohmann::json value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}

// The JSON itself is cloned, so changing one box never shows in its copy; an empty source gives an
// empty box.
JsonBox::JsonBox(const JsonBox& other)
    : value_(other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr) {}

JsonBox& JsonBox::operator=(const JsonBox& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr;
    return *this;
}

JsonBox::JsonBox() noexcept = default;

JsonBox::JsonBox(JsonBox&& other) noexcept = default;

JsonBox& JsonBox::operator=(JsonBox&& other) noexcept = default;

// An existing value is overwritten in place, so references obtained earlier through operator* stay
// valid.
JsonBox& JsonBox::operator=(nlohmann::json value) {
    if (value_)
        *value_ = std::move(value);
    else
        value_ = std::make_unique<nlohmann::json>(std::move(value));
    return *this;
}

JsonBox::~JsonBox() = default;

const nlohmann::json& JsonBox::operator*() const {
    return value_ ? *value_ : nullValue();
}

// The non-const operator->, operator[] and conversion also come through here, so even a read
// through a non-const box allocates.
nlohmann::json& JsonBox::operator*() {
    if (!value_) value_ = std::make_unique<nlohmann::json>();
    return *value_;
}

Payload::Payload(nlohmann::json data) : data(std::move(data)) {}

}  // namespace vexel

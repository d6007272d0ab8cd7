#pragma once
// The field the pet's name is typed into.

#include <memory>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/native/NativeContainer.h"

namespace vexel {
class NativeTextField;
}

namespace nestora {

/// A container of the native overlay holding one green bold input field: Latin and Cyrillic
/// letters only (no ё, digits, spaces or punctuation), at most 15, starting on the default text.
class NativeInputTextfield : public vexel::NativeContainer {
public:
    static inline std::string CURRENT_DEFAULT = "Имя питомца";
    static constexpr size_t MAX_CHARS = 15;
    static inline const std::string ALLOWED = "a-zA-Z\u0430-\u044F\u0410-\u042F";

    NativeInputTextfield();

    std::string getText() const;
    void setTextToDefault();
    /// Empties the field while it holds the default text.
    void onFieldClick();
    const std::shared_ptr<vexel::NativeTextField>& field() const { return field_; }

private:
    std::shared_ptr<vexel::NativeTextField> field_;
    vexel::Subscription click_;
};

}  // namespace nestora

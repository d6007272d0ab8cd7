#pragma once
// Which names the pet may be given.

#include <string>

namespace nestora {

/// The naming rule of the pet: 2 to 15 letters, each a Latin a-z / A-Z or a basic Cyrillic
/// letter (U+0410 to U+044F: neither Ё nor ё), and not the naming field's default text.
class PetNameRule final {
public:
    PetNameRule() = delete;
    static constexpr std::size_t MIN_LETTERS = 2;
    static constexpr std::size_t MAX_LETTERS = 15;
    /// The text the naming field shows before the player types.
    static inline const std::string DEFAULT_TEXT = "Имя питомца";

    static bool accepts(const std::string& name);
};

}  // namespace nestora

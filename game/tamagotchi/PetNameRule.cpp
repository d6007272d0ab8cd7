#include "game/tamagotchi/PetNameRule.h"

#include "unicode/Utf8.h"

namespace nestora {

namespace {
bool isNameLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0x410 && c <= 0x44F);
}
}  // namespace

bool PetNameRule::accepts(const std::string& name) {
    if (name == DEFAULT_TEXT) return false;
    std::size_t letters = 0;
    for (std::size_t pos = 0; pos < name.size(); ++letters)
        if (!isNameLetter(unicode::decodeSequence(name, pos))) return false;
    return letters >= MIN_LETTERS && letters <= MAX_LETTERS;
}

}  // namespace nestora

/*
 * Judges a name by its decoded code points, not its bytes, so a two-letter Cyrillic name of four
 * UTF-8 bytes counts as 2 and passes, while a space or digit fails it.
 */
#include "game/tamagotchi/PetNameRule.h"

#include <algorithm>

#include "vexel/text/Utf8.h"

namespace nestora {

namespace {
bool isNameLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0x410 && c <= 0x44F);
}
}  // namespace

bool PetNameRule::accepts(const std::string& name) {
    if (name == DEFAULT_TEXT) return false;
    const std::vector<char32_t> letters = vexel::decodeUtf8(name);
    return letters.size() >= MIN_LETTERS && letters.size() <= MAX_LETTERS &&
           std::all_of(letters.begin(), letters.end(), isNameLetter);
}

}  // namespace nestora

#include "game/gui/ScreenSources.h"

namespace nestora {

ScreenSources& ScreenSources::get() {
    static ScreenSources sources;
    return sources;
}

void ScreenSources::reset() { get() = ScreenSources{}; }

std::shared_ptr<const nlohmann::json> ScreenSources::object(const std::string& name) {
    auto& s = get();
    return s.getObject ? s.getObject(name) : nullptr;
}

std::string ScreenSources::text(const std::string& key) {
    auto& s = get();
    return s.langGet ? s.langGet(key) : key;
}

std::string ScreenSources::language() {
    auto& s = get();
    return s.currentLang ? s.currentLang() : std::string("ru");
}

void ScreenSources::sound(const std::string& name) {
    auto& s = get();
    if (s.playSound) s.playSound(name);
}

}  // namespace nestora

#pragma once
// Every text the game shows, in the player's language.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Localised texts by key, filled from the content's localisation documents (root
/// "LocalizationText", one child element per key), with "{0}"-style placeholders, plus a
/// small built-in table for the messages that can appear before any content exists.
class LangData {
public:
    LangData() = delete;
    static inline const std::string EN = "eng";
    static inline const std::string RU = "ru";
    static inline const std::string JP = "jp";

    static std::string getLang();
    static void loadLangByLocal();
    /// The key's text with line breaks made real; the key itself when there is no text.
    static std::string get(const std::string& key);
    static std::string getText(const std::string& key, const std::vector<std::string>& values);
    static std::vector<std::string> getTextsVector(const std::string& key);
    static std::string getTextWheel(const std::string& key);
    static void switchLangTo(const std::string& code);
    static const std::optional<std::string>& currentLang() { return current_; }
    static std::string getEmbed(const std::string& key);

    /// The device's system language ("en", "ru", ...); installed by the start-up.
    static inline std::function<std::string()> systemLanguage;
    /// The elements of the jackpot just won on the wheel of fortune; installed by the wheel.
    static inline std::function<nlohmann::json()> wonJackpotElements;

    static void resetForTests();

private:
    static void fill(const std::string& code);
    static inline std::optional<std::string> current_;
    static inline std::map<std::string, std::string> table_;
    static inline std::map<std::string, bool> taken_;
};

}  // namespace nestora

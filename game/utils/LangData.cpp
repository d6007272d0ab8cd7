/*
 * Keeps the current language and a table of texts, and builds the strings the game shows from
 * them. loadLangByLocal() settles the language and fills the table; switchLangTo() does the same
 * for a given code, then stores it and announces the change. get() is the basic lookup, and
 * getText() and getTextWheel() build on it to fill placeholders. getEmbed() reads separate
 * built-in tables, so it works before any document has been loaded.
 */
#include "game/utils/LangData.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/AssetObjects.h"
#include "game/figures/JsonValue.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // An empty search string matches at every position, so the loop below would never end.
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the searched
    // string isn't replaced again.
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// Has the same keys as embedEn(). getEmbed() looks in only one of the two tables, so a key has to
// be added to both.
const std::map<std::string, std::string>& embedRu() {
    static const std::map<std::string, std::string> t = {
        {"ok", "ок"},
        {"TitleConnectionError", "Ошибка подключения"},
        {"MsgConnectionError",
         "Не удается подключиться к серверу обновлений. Проверьте интернет соединение."},
        {"TitleSpaceError", "Недостаточно места на диске"},
        {"MsgSpaceError", "Освободите место на диске и перезапустите игру."},
        {"TitleDiskError", "Не удаётся сохранить файлы игры"},
        {"MsgDiskError", "Игре не удалось записать файлы в свою папку. Проверьте диск и перезапустите игру."},
        {"exit", "Выход"},
        {"repeat", "Повторить"},
        {"skip", "Пропустить"},
        {"deviceNotSupport", "Ваше устройство не поддерживается!"},
        {"email_subject", "Вопрос службе поддержки"},
        {"email_greeting", "Привет, я играю в Nestora."},
        {"email_desctiption", "Во время игры у меня возникла следующая ситуация: "},
        {"email_desctiption2", "Мои последние действия: "},
        {"email_sent_from", "Отправлено с "},
        {"email_game_version", "Версия игры: "}};
    return t;
}

const std::map<std::string, std::string>& embedEn() {
    static const std::map<std::string, std::string> t = {
        {"ok", "ok"},
        {"TitleConnectionError", "Connection error"},
        {"MsgConnectionError", "Unable connect to update server. Check your Internet connection."},
        {"TitleSpaceError", "Not enough disk space"},
        {"MsgSpaceError", "Free disk space and restart the game."},
        {"TitleDiskError", "Cannot save the game files"},
        {"MsgDiskError", "The game could not write to its data folder. Check the disk and restart the game."},
        {"exit", "Exit"},
        {"repeat", "Repeat"},
        {"skip", "Skip"},
        {"deviceNotSupport", "Your device is not supported!"},
        {"email_subject", "To the technical support"},
        {"email_greeting", "Hi, I play Nestora."},
        {"email_desctiption", "During the game, I had the following situation: "},
        {"email_desctiption2", "My last action: "},
        {"email_sent_from", "Sent from "},
        {"email_game_version", "Game version: "}};
    return t;
}

}  // namespace

std::string LangData::getLang() {
    // In this mode the stored setting is neither read nor written.
    if (Config::USE_ONLY_RU) {
        current_ = RU;
        return RU;
    }
    if (auto stored = SharedManager::getSetting("lang");
        stored && stored->is_string() && !stored->get<std::string>().empty()) {
        current_ = stored->get<std::string>();
        return RU;
    }
    const std::string system = systemLanguage ? systemLanguage() : std::string();
    // "en" maps to EN, whose value is "eng", and "jp" to JP. Any other answer, or no installed
    // systemLanguage, gives RU.
    const std::string code = system == "en" ? EN : system == "jp" ? JP : RU;
    current_ = code;
    // Stored so that later calls find a setting and no longer ask for the system language.
    SharedManager::setSetting("lang", code);
    return code;
}

void LangData::fill(const std::string& code) {
    // Both early returns leave table_ untouched, so the texts loaded before stay in use.
    const auto doc = AssetObjects::localizationXml(code);
    if (!doc) {
        Log::add("[LangData] no localisation document for", code);
        return;
    }
    const pugi::xml_node root = doc->document_element();
    if (std::string(root.name()) != "LocalizationText") {
        Log::add("[LangData] localisation document", code, "has no LocalizationText root; ignored");
        return;
    }
    taken_[code] = true;
    // Entries are written over the existing table, which isn't emptied first, so a key absent from
    // this document keeps its earlier text. If a key occurs twice in the document, the last one
    // wins.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) table_[child.name()] = child.text().get();
}

void LangData::loadLangByLocal() {
    // Called for its side effect: it sets current_ on every path, and the fill below goes by
    // current_, not by the returned value.
    getLang();
    if (current_) fill(*current_);
    Log::add("[LangData.load] -> localization load");
}

std::string LangData::get(const std::string& key) {
    auto it = table_.find(key);
    // An empty text counts as missing, so an empty element in the document shows up as its key on
    // screen.
    if (it == table_.end() || it->second.empty()) return key;
    std::string text = it->second;
    // The documents write a line break as a backslash and an "n". Only the copy is converted;
    // table_ keeps the raw form, which getTextsVector() searches for its marker.
    replaceAll(text, "\\n", "\n");
    return text;
}

std::string LangData::getText(const std::string& key, const std::vector<std::string>& values) {
    std::string text = get(key);
    // "{0}" takes the first value, "{1}" the second; placeholders beyond the list stay as they
    // are. Values go in one after another, so a value that itself contains "{1}" is changed by the
    // next pass.
    for (size_t i = 0; i < values.size(); ++i) replaceAll(text, "{" + std::to_string(i) + "}", values[i]);
    return text;
}

std::vector<std::string> LangData::getTextsVector(const std::string& key) {
    auto it = table_.find(key);
    // A missing or empty text gives one element holding the key, in line with get().
    if (it == table_.end() || it->second.empty()) return {key};
    static const std::string MARKER = "\\ns";
    std::vector<std::string> out;
    // Starts from the raw text, because get() would turn the first two characters of the marker
    // into a line break and no marker would be found.
    std::string rest = it->second;
    for (size_t i = rest.find(MARKER); i != std::string::npos; i = rest.find(MARKER)) {
        out.push_back(rest.substr(0, i + MARKER.size() + 2));
        rest = i + MARKER.size() + 1 < rest.size() ? rest.substr(i + MARKER.size() + 1) : std::string();
    }
    return out;
}

std::string LangData::getTextWheel(const std::string& key) {
    std::vector<std::string> values;
    bool amulet = false;
    // Without an installed source this is a JSON null, which fails the array test; the text then
    // keeps its placeholders.
    const nlohmann::json elements = wonJackpotElements ? wonJackpotElements() : nlohmann::json();
    if (elements.is_array()) {
        for (const auto& e : elements) {
            const std::string type = JsonValue::textAt(e, "type");
            const std::string add = JsonValue::textAt(e, "add");
            // Each known element adds one value, so money followed by an amulet fills {0} and {1}
            // of the final text. Another type adds nothing, and the elements after it move down
            // one placeholder.
            if (type == "money")
                values.push_back(getText("desc_jackpot_1", {add}));
            else if (type == "amulet") {
                values.push_back(get("name_" + add));
                amulet = true;
            } else if (type == "booster")
                values.push_back(
                    getText("desc_jackpot_3", {JsonValue::textAt(e, "count"), get("names_" + add)}));
        }
    }
    std::string text = getText(key, values);
    // The flag, rather than a count, makes this note appear once however many amulets were won.
    if (amulet) text += "\n" + get("prize_jackpot_add");
    return text;
}

void LangData::switchLangTo(const std::string& code) {
    current_ = code;
    fill(code);
    SharedManager::setSetting("lang", code);
    // Sent last, so listeners that fetch their texts again read the refilled table and the new
    // language.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_LANGUAGE);
}

std::string LangData::getEmbed(const std::string& key) {
    // Everything but RU reads the English table, including the time before a language has been
    // settled.
    const bool ru = current_ && *current_ == RU;
    const auto& table = ru ? embedRu() : embedEn();
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    Log::add("EMBED TEXT ERROR (LangData.get)", key, " FOR LANG ", ru ? "ru" : "en");
    // Unlike get(), an unknown key gives an empty string here, and the log is where it shows.
    return {};
}

void LangData::resetForTests() {
    current_.reset();
    table_.clear();
    taken_.clear();
    // The two installed functions go as well, so a test that needs them has to set them again.
    systemLanguage = nullptr;
    wonJackpotElements = nullptr;
}

namespace {
const vexel::TestReset resetsLangData{vexel::ResetStage::Services, &LangData::resetForTests};
}  // namespace

}  // namespace nestora

/*
 * Validates parsed JSON objects of the game content and returns the problems found as text. Both
 * entry points create one Rules object with the data object's name; its helpers test fields and
 * append messages prefixed with that name, and the collected list is returned at the end. check
 * picks a rule function by name, while checkLevel applies the level rules itself. A failed field
 * test does not end the run, so one pass can report many problems; a wrong outer shape does end it
 * early.
 */
#include "tools/content-lint/DataObjectRules.h"

#include <set>

namespace nestora::content {
namespace {

using nlohmann::json;

// Gathers the messages for one data object. The field helpers return whether the field can be
// read, so a caller can chain a read of its value behind them with &&.
class Rules {
public:
    explicit Rules(std::string name) : name_(std::move(name)) {}

    void fail(const std::string& what) { errors_.push_back(name_ + ": " + what); }

    // The type test comes in as a pointer to a json member function, so one body serves integer,
    // number and text. The order of the three conditions matters: the const operator[] needs an
    // object that really holds the key.
    bool has(const json& o, const std::string& key, const std::string& where, bool (json::*test)() const,
             const char* kind) {
        if (!o.is_object() || !o.contains(key) || !(o[key].*test)()) {
            fail(where + "\"" + key + "\" is missing or not " + kind);
            return false;
        }
        return true;
    }
    // A value written as 5.0 is parsed as floating point and fails here, although number() accepts
    // it.
    bool integer(const json& o, const std::string& key, const std::string& where = "") {
        return has(o, key, where, &json::is_number_integer, "a whole number");
    }
    bool number(const json& o, const std::string& key, const std::string& where = "") {
        return has(o, key, where, &json::is_number, "a number");
    }
    bool text(const json& o, const std::string& key, const std::string& where = "") {
        return has(o, key, where, &json::is_string, "a text");
    }

    // Records held either as a list or as an object of records.
    template <typename F>
    void records(const json& o, F each) {
        if (!o.is_array() && !o.is_object()) {
            fail("must be a list or an object of records");
            return;
        }
        // An empty catalogue is reported, and the loop below then has nothing to visit.
        if (o.empty()) fail("holds no records");
        for (auto it = o.begin(); it != o.end(); ++it) {
            // List records are counted from 1, so the first element gives "record 1: ". it.key()
            // throws for a list iterator and therefore stays in the object branch.
            std::string where = o.is_array()
                                    ? "record " + std::to_string(std::distance(o.begin(), it) + 1) + ": "
                                    : "record \"" + it.key() + "\": ";
            // The callback can rely on getting an object, so it may call contains() and operator[]
            // on it directly.
            if (!it->is_object()) {
                fail(where + "is not an object");
                continue;
            }
            each(*it, where);
        }
    }

    // check and checkLevel return a copy of this once their rules have run.
    std::vector<std::string> errors_;

private:
    std::string name_;
};

// An entry counts as seen once both its fields hold. {"for": "thnx", "price": "5"} therefore gives
// two messages: the price is not a whole number, and there is no entry for "thnx". Repeated and
// additional names pass.
void money(Rules& r, const json& o) {
    if (!o.is_array()) return r.fail("must be a list of {\"for\", \"price\"}");
    std::set<std::string> seen;
    for (size_t i = 0; i < o.size(); ++i) {
        std::string where = "entry " + std::to_string(i + 1) + ": ";
        if (r.text(o[i], "for", where) && r.integer(o[i], "price", where))
            seen.insert(o[i]["for"].get<std::string>());
    }
    for (const char* key : {"thnx", "request_money", "invited_friend", "life_cost", "add_moves", "buy_pets",
                            "firstConnectBonus"})
        if (!seen.count(key)) r.fail(std::string("has no entry for \"") + key + "\"");
}

// The keys in the loop need whole numbers, while the two rates may have a fraction. No result is
// tested, so each missing field gets its own message.
void prices(Rules& r, const json& o) {
    if (!o.is_object()) return r.fail("must be an object");
    for (const char* key :
         {"bonus_quest", "start_game", "count_step_add", "time_live_request", "max_location"})
        r.integer(o, key);
    r.number(o, "realRate");
    r.number(o, "coinsRate");
}

// Ids and names must each be unique over the whole catalogue, so both sets live outside the
// callback, which captures them by reference.
void boosters(Rules& r, const json& o) {
    std::set<std::string> ids, names;
    r.records(o, [&](const json& b, const std::string& where) {
        // insert() gives false in second when the value is already in the set. The text test goes
        // first because get<std::string>() throws on any other type.
        if (r.text(b, "id", where) && !ids.insert(b["id"].get<std::string>()).second)
            r.fail(where + "id " + b["id"].get<std::string>() + " is used twice");
        if (r.text(b, "name", where) && !names.insert(b["name"].get<std::string>()).second)
            r.fail(where + "name " + b["name"].get<std::string>() + " is used twice");
        for (const char* key : {"price", "need", "count", "share", "count_uses_on_level"})
            r.integer(b, key, where);
        r.text(b, "type", where);
        r.text(b, "image", where);
        for (const char* pack : {"pack_1", "pack_2", "pack_3"}) {
            if (!b.contains(pack) || !b[pack].is_object()) {
                r.fail(where + "\"" + pack + "\" is missing or not an object");
                continue;
            }
            // The pack name joins the prefix, so a message can read: boosters: record 2: pack_1:
            // "price" is missing or not a whole number.
            for (const char* key : {"count", "price", "sale"}) r.integer(b[pack], key, where + pack + ": ");
        }
    });
    // This has to follow the walk over the records, when the set of names is complete. Additional
    // boosters are accepted.
    for (const char* n : {"pick", "ball", "petard", "nippers", "key", "spring", "stepCancel", "rainbow"})
        if (!names.count(n)) r.fail(std::string("has no booster named \"") + n + "\"");
}

// The id is a whole number here, where boosters use a text, and a repeated id or name is not
// reported.
void amulets(Rules& r, const json& o) {
    std::set<std::string> names;
    r.records(o, [&](const json& a, const std::string& where) {
        r.integer(a, "id", where);
        if (r.text(a, "name", where)) names.insert(a["name"].get<std::string>());
        r.number(a, "price", where);
        r.text(a, "title", where);
        r.integer(a, "need", where);
        // The field is optional. A JSON true or false is refused, because a boolean is not a
        // number to the parser.
        if (a.contains("is_pet") && !a["is_pet"].is_number_integer())
            r.fail(where + "\"is_pet\" is not a whole number");
    });
    for (const char* n :
         {"life", "regeneration", "prosperity", "visibility", "strengthening", "veseliya", "sitosti"})
        if (!names.count(n)) r.fail(std::string("has no amulet named \"") + n + "\"");
}

void bestShop(Rules& r, const json& o) {
    if (!o.is_object()) return r.fail("must be an object of rows keyed by number from 1");
    // With three rows the keys must be "1", "2" and "3". Keys 1, 2 and 4 give the message that row
    // 3 is missing; the stray 4 shows up only through that gap.
    for (size_t n = 1; n <= o.size(); ++n)
        if (!o.contains(std::to_string(n)))
            r.fail("row " + std::to_string(n) + " is missing (rows count from 1)");
    for (auto it = o.begin(); it != o.end(); ++it) {
        std::string where = "row " + it.key() + ": ";
        if (!it->is_object()) {
            r.fail(where + "is not an object");
            continue;
        }
        r.text(*it, "type", where);
        r.text(*it, "name", where);
        r.integer(*it, "price", where);
        if ((*it).value("type", "") == "varan_sale" &&
            !(it->contains("or_buy") && (*it)["or_buy"].is_object()))
            r.fail(where + "a \"varan_sale\" row needs an \"or_buy\" row");
    }
}

// An empty list passes, and the names are not compared with the boosters catalogue.
void freeBooster(Rules& r, const json& o) {
    if (!o.is_object() || !o.contains("booster") || !o["booster"].is_array())
        return r.fail("needs the list \"booster\"");
    for (const auto& b : o["booster"])
        if (!b.is_string()) r.fail("\"booster\" must list booster names");
}

void cointPrice(Rules& r, const json& o) {
    if (!o.is_object() || !o.contains("data") || !o["data"].is_array() || o["data"].empty())
        return r.fail("needs a non-empty list \"data\" of egg packs");
    for (size_t i = 0; i < o["data"].size(); ++i) {
        std::string where = "pack " + std::to_string(i + 1) + ": ";
        const auto& p = o["data"][i];
        r.number(p, "egg", where);
        // The price may also be a text, unlike the other three fields, so it is tested by hand
        // instead of through number().
        if (!p.is_object() || !p.contains("price") || !(p["price"].is_number() || p["price"].is_string()))
            r.fail(where + "\"price\" is missing or not a number");
        r.number(p, "bonus", where);
        r.number(p, "percent", where);
    }
}

void quests(Rules& r, const json& o) {
    if (!o.is_array()) return r.fail("must be a list of quest records");
    for (size_t i = 0; i < o.size(); ++i) {
        std::string where = "quest " + std::to_string(i + 1) + ": ";
        // A record that is not an object fails all four tests and gives four messages; the
        // optional count is then skipped.
        for (const char* key : {"id", "type", "target", "action"}) r.text(o[i], key, where);
        if (o[i].is_object() && o[i].contains("count") && !o[i]["count"].is_number())
            r.fail(where + "\"count\" is not a number");
    }
}

}  // namespace

// Each name here has a branch in check; one added without a branch would be accepted with any JSON
// content. The static list is built once, so the returned reference stays valid while the program
// runs.
const std::vector<std::string>& DataObjectRules::requiredCatalogues() {
    static const std::vector<std::string> names = {"money",    "prices",      "boosters", "amuletes",
                                                   "bestShop", "freeBooster", "quests",   "cointPrice"};
    return names;
}

// Names are compared exactly, so at most one branch runs, and a name without a branch yields an
// empty list.
std::vector<std::string> DataObjectRules::check(const std::string& name, const nlohmann::json& object) {
    Rules r(name);
    if (name == "money") money(r, object);
    if (name == "prices") prices(r, object);
    if (name == "boosters") boosters(r, object);
    if (name == "amuletes") amulets(r, object);
    if (name == "bestShop") bestShop(r, object);
    if (name == "freeBooster") freeBooster(r, object);
    if (name == "cointPrice") cointPrice(r, object);
    if (name == "quests") quests(r, object);
    return r.errors_;
}

std::vector<std::string> DataObjectRules::checkLevel(const std::string& name, const nlohmann::json& level) {
    Rules r(name);
    // level.value() further down throws on anything but an object, so this case has to return at
    // once.
    if (!level.is_object()) {
        r.fail("a level record must be an object");
        return r.errors_;
    }
    static const std::set<std::string> types = {"blue", "green", "pink", "yellow", "golden"};
    if (r.text(level, "type") && !types.count(level["type"].get<std::string>()))
        r.fail("\"type\" " + level["type"].dump() + " is no level kind");
    if (!level.contains("starPoints") || !level["starPoints"].is_array() || level["starPoints"].size() != 3) {
        r.fail("\"starPoints\" must list three thresholds, highest first");
    } else {
        const auto& s = level["starPoints"];
        // The order is strict: 300, 200, 100 passes, while 300, 300, 100 fails. The type tests
        // stand first so that get() is reached only with whole numbers.
        if (!s[0].is_number_integer() || !s[1].is_number_integer() || !s[2].is_number_integer() ||
            !(s[0].get<long long>() > s[1].get<long long>() && s[1].get<long long>() > s[2].get<long long>()))
            r.fail("\"starPoints\" must be three whole numbers, highest first");
    }
    static const std::set<std::string> cells = {"stone",
                                                "stone_many_colors",
                                                "egg",
                                                "ball",
                                                "bomb",
                                                "key",
                                                "chain",
                                                "iron",
                                                "spring",
                                                "ruby",
                                                "empty_box",
                                                "chestnut",
                                                "nestling",
                                                "paint",
                                                "static",
                                                "locked",
                                                "random_color_stone"};
    // A level without cells is accepted: a missing, null or empty list skips this block, and the
    // height is then not looked at.
    if (level.contains("fieldData") && !level["fieldData"].empty()) {
        const auto& f = level["fieldData"];
        long long height = level.value("height", 0LL);
        // A row has nine cells, so a height of 8 needs 72 of them. A missing height counts as 0
        // and fails. size() is cast to keep the comparison signed.
        if (!f.is_array() || height < 1 || static_cast<long long>(f.size()) != height * 9) {
            r.fail("\"fieldData\" must hold \"height\" x 9 cells");
        } else {
            for (size_t i = 0; i < f.size(); ++i) {
                // A null cell is valid and needs no type. Cell numbers in the messages count from
                // 0, unlike the records of the catalogues.
                if (f[i].is_null()) continue;
                if (!f[i].is_object() || !f[i].contains("type") || !f[i]["type"].is_string() ||
                    !cells.count(f[i]["type"].get<std::string>()))
                    r.fail("cell " + std::to_string(i) + " has no known \"type\"");
            }
        }
    }
    for (const char* list : {"boosters", "colors"})
        if (level.contains(list) && !level[list].is_array())
            r.fail(std::string("\"") + list + "\" must be a list");
    // A missing or unlisted kind has been reported above and matches none of the tests that
    // follow.
    std::string type = level.value("type", "");
    // Pink and green levels may leave out the move limit; for the other kinds 0 is refused as
    // well.
    if (type == "blue" || type == "yellow" || type == "golden") {
        if (!level.contains("steps"))
            r.fail("a " + type + " level needs \"steps\"");
        else if (!level["steps"].is_number_integer() || level["steps"].get<long long>() < 1)
            r.fail("the move limit \"steps\" of a " + type + " level must be a whole number of at least 1");
    }
    // Only the presence of the field is tested here, as with "blocksPercent" below, not its type.
    if ((type == "blue" || type == "yellow" || type == "pink") && !level.contains("eggsCount"))
        r.fail("a " + type + " level needs \"eggsCount\"");
    if (type == "green" && !level.contains("blocksPercent")) r.fail("a green level needs \"blocksPercent\"");
    return r.errors_;
}

}  // namespace nestora::content

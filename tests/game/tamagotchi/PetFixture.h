/*
 * Gives the pet tests a known starting point and a way to see what the model says to its views.
 * Before each test the fixture loads the shipped pet configuration and two small catalogues into
 * static storage, which a fixture of another family can also fill by calling the same static
 * method. Tests then build a model, often from a one-element server record with adjustable fields,
 * and move the virtual clock forward by hours or minutes. The recording view turns each call into
 * a line of text in a log owned by the test, so calls and events can be compared in one sequence.
 */
#pragma once
// The pet mode's tests: a player on the virtual clock, the shipped pet configuration, the pet
// items' booster and amulet catalogues, and a view that records what the model tells it.

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/tamagotchi/IPetView.h"
#include "game/tamagotchi/TamagotchiConfig.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {

/// A pet view that writes each call into a shared log ("hunger 100", "state idle", ...).
class RecordingPetView : public IPetView {
public:
    // Keeps a reference, so the test's log must outlive the view; a test can push its own lines
    // into the same vector to check the order.
    explicit RecordingPetView(std::vector<std::string>& log) : log_(log) {}
    void setGlobalCursorXY(double, double) override { log_.push_back("cursor"); }
    void addSpeechBubble(const std::string& text, int) override { log_.push_back("bubble " + text); }
    void sleep() override { log_.push_back("sleep"); }
    void wakeUp() override { log_.push_back("wakeUp"); }
    void setHunger(double v) override { log_.push_back("hunger " + number(v)); }
    void setHappiness(double v) override { log_.push_back("happiness " + number(v)); }
    void setState(const std::string& s) override { log_.push_back("state " + s); }
    void onAbilitiesChanged() override { log_.push_back("abilities"); }
    double x() const override { return x_; }
    void setX(double v) override {
        x_ = v;
        log_.push_back("x " + number(v));
    }
    double y() const override { return y_; }
    void setY(double v) override {
        y_ = v;
        log_.push_back("y " + number(v));
    }
    void setLookDirection(int d) override { log_.push_back("look " + std::to_string(d)); }

private:
    // std::to_string writes six decimals; the trailing zeros go first, then a bare point: 100
    // becomes "100.000000", "100." and at last "100", while 4.16 stays "4.16".
    static std::string number(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    std::vector<std::string>& log_;
    double x_ = 0;
    double y_ = 0;
};

class PetFixture : public ProfileFixture {
protected:
    // The configuration and catalogues are static, so loading them again here undoes whatever an
    // earlier test stored with setData.
    void SetUp() override {
        ProfileFixture::SetUp();
        installPetCatalogues();
    }

public:
    /// The pet configuration the server ships, and catalogues with the pet's boosters and amulets.
    static void installPetCatalogues() {
        TamagotchiConfig::setData(shippedConfig());
        UserBoosters::setDataBoosters(nlohmann::json::parse(R"({
            "1": {"id": "1", "name": "pick", "type": "booster"},
            "11": {"id": "11", "name": "food_apple", "type": "food"},
            "12": {"id": "12", "name": "food_sushi", "type": "food"},
            "13": {"id": "13", "name": "food_salad", "type": "food"},
            "14": {"id": "14", "name": "food_cake", "type": "food"},
            "15": {"id": "15", "name": "toy_bubbles", "type": "toy"},
            "16": {"id": "16", "name": "toy_marker", "type": "toy"},
            "17": {"id": "17", "name": "toy_ball", "type": "toy"},
            "18": {"id": "18", "name": "toy_skates", "type": "toy"}})"));
        UserAmuletes::setDataAmulet(nlohmann::json::parse(R"({
            "1": {"id": 1, "name": "life", "price": 10},
            "6": {"id": 6, "name": "veseliya", "price": 10},
            "7": {"id": 7, "name": "sitosti", "price": 10}})"));
    }

    /// The pet configuration the server ships.
    static nlohmann::json shippedConfig() {
        // The path starts at the source tree, so the working directory does not matter. If the
        // file cannot be opened, parse throws and the test fails at once.
        std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/tamagotchiConfig.json");
        return nlohmann::json::parse(in);
    }

protected:
    /// A record of the server made at server second `fetched`; the rest as given.
    static nlohmann::json record(const nlohmann::json& fields = nlohmann::json::object(),
                                 int64_t fetched = 1'000'000) {
        // By default both update times equal the fetch time, so the needs have not aged at
        // loading, and an unfreeze time of 0 means no freeze.
        nlohmann::json r = {{"pet_id", 9},
                            {"pet_species", "OWL"},
                            {"name", "Kesha"},
                            {"happiness", 100},
                            {"hunger", 100},
                            {"fetch_data_time", fetched},
                            {"hunger_updTime", fetched},
                            {"hunger_unfreezeTime", 0},
                            {"happiness_updTime", fetched},
                            {"happiness_unfreezeTime", 0}};
        // Given fields replace the defaults key by key and may add new ones; the result is wrapped
        // in a list because the model expects the record as a list's first element.
        if (fields.is_object()) r.update(fields);
        return nlohmann::json::array({r});
    }

    // Rounds to the nearest millisecond, since a plain cast could lose one when the product falls
    // just under a whole number; 16.83 hours gives 60,588,000.
    void advanceHours(double hours) { clock->advance(static_cast<int64_t>(std::llround(hours * 3'600'000))); }
    void advanceMinutes(double minutes) {
        clock->advance(static_cast<int64_t>(std::llround(minutes * 60'000)));
    }
};

}  // namespace nestora::test

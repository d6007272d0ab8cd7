/*
 * Starts from one small layout that the validator accepts, breaks it in one way per case and looks
 * for the matching message among the errors of LayoutValidator::validate. An empty error list
 * means that the layout passed. A second table checks the naming rules for parts, including which
 * asset name is left once a copy number is cut off.
 */
#include "tools/layout-compiler/LayoutValidator.h"

#include <gtest/gtest.h>

namespace nestora::content {
namespace {

using nlohmann::json;

// Covers both kinds of part: BTN_OK is a picture with the required fields, TEXT_TITLE a label with
// a box and an opacity. The "finish" label sits on frame 2, the last legal one. The cases below
// reach into this layout by frame, index and part name, so a change here has to be carried through
// to them.
json goodLayout() {
    return json::parse(R"({"info":{"totalF":2,"states":[{"finish":2}]},
        "data":{"1":[{"BTN_OK":{"X":1,"Y":2,"XS":100,"YS":100,"R":0}}],
                "2":[{"TEXT_TITLE":{"X":0,"Y":0,"XS":50,"YS":100,"A":50,"R":0,"WIDTH":100,"HEIGHT":20}},
                     {"BTN_OK":{"X":1,"Y":2,"XS":100,"YS":100,"R":0}}]}})");
}

// The base for the table below: an error in the unspoiled layout could be mistaken there for the
// effect of a case.
TEST(LayoutValidator, AcceptsAPlayableLayout) {
    EXPECT_TRUE(LayoutValidator::validate(goodLayout(), "MENU_X").empty());
}

// One way to break the good layout. "what" appears just in the failure text; "spoil" edits the
// layout in place; "message" is a piece of the expected error.
struct BadLayout {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
};

TEST(LayoutValidator, RejectsWhatThePlayerCannotPlay) {
    // Neighbouring cases mark where one rule ends and the next begins. Data key "3" is a frame
    // number outside the clip, while "0" is no frame number at all, as frames count from 1. The
    // value 1e300 fits no integer type, so the limit of 100000 has to be tested before any
    // conversion. Entries are also counted from 1 in messages: index 0 is reported as entry 1.
    // Setting "pause" adds a label, since the good layout has only "finish".
    const std::vector<BadLayout> cases = {
        {"no info", [](json& l) { l.erase("info"); }, "MENU_X: \"info\" is missing or not an object"},
        {"totalF 0", [](json& l) { l["info"]["totalF"] = 0; },
         "MENU_X: \"info\"/\"totalF\" must be a whole number of at least 1"},
        {"totalF text", [](json& l) { l["info"]["totalF"] = "2"; }, "\"totalF\" must be a whole number"},
        {"totalF fraction", [](json& l) { l["info"]["totalF"] = 1.5; }, "\"totalF\" must be a whole number"},
        {"totalF huge", [](json& l) { l["info"]["totalF"] = 2000000000; },
         "\"info\"/\"totalF\" 2000000000 is beyond 100000 frames"},
        {"totalF huge real", [](json& l) { l["info"]["totalF"] = 1e300; }, "is beyond 100000 frames"},
        {"frame missing", [](json& l) { l["data"].erase("2"); }, "MENU_X: frame 2 is missing"},
        {"frame beyond the clip", [](json& l) { l["data"]["3"] = json::array(); },
         "MENU_X: frame 3 lies outside the clip (1..2)"},
        {"frame zero", [](json& l) { l["data"]["0"] = json::array(); },
         "\"data\" key \"0\" is not a frame number"},
        {"label beyond the clip", [](json& l) { l["info"]["states"][0]["finish"] = 3; },
         "MENU_X: label \"finish\" points at frame 3, outside the clip (1..2)"},
        {"label at frame 0", [](json& l) { l["info"]["states"][0]["pause"] = 0; },
         "label \"pause\" points at frame 0"},
        {"label not a number", [](json& l) { l["info"]["states"][0]["pause"] = "1"; },
         "label \"pause\" is not a whole frame number"},
        {"states not a list", [](json& l) { l["info"]["states"] = json::object(); },
         "\"info\"/\"states\" must be an array"},
        {"frame not a list", [](json& l) { l["data"]["1"] = json::object(); },
         "frame 1 is not an array of part entries"},
        {"entry with two parts", [](json& l) { l["data"]["1"][0]["BTN_X"] = l["data"]["1"][0]["BTN_OK"]; },
         "frame 1 entry 1 is not an object with exactly one member"},
        {"X missing", [](json& l) { l["data"]["1"][0]["BTN_OK"].erase("X"); },
         "MENU_X: frame 1 part BTN_OK: \"X\" is missing"},
        {"Y a text", [](json& l) { l["data"]["1"][0]["BTN_OK"]["Y"] = "2"; },
         "frame 1 part BTN_OK: \"Y\" is not a number"},
        {"A a text", [](json& l) { l["data"]["2"][0]["TEXT_TITLE"]["A"] = "x"; },
         "frame 2 part TEXT_TITLE: \"A\" is not a number"},
        {"unknown field", [](json& l) { l["data"]["1"][0]["BTN_OK"]["Z"] = 1; },
         "frame 1 part BTN_OK: unknown field \"Z\""},
        {"box on a picture", [](json& l) { l["data"]["1"][0]["BTN_OK"]["WIDTH"] = 10; },
         "frame 1 part BTN_OK: \"WIDTH\" belongs only on label parts"},
        {"label box at scale 0", [](json& l) { l["data"]["2"][0]["TEXT_TITLE"]["XS"] = 0; },
         "frame 2 part TEXT_TITLE: \"WIDTH\" with \"XS\" 0 gives no label box"},
        {"lower-case name",
         [](json& l) {
             // Replaces the whole entry. Adding the lower-case key next to BTN_OK would make two
             // members and draw the error for that instead.
             l["data"]["1"][0] = json{{"btn_ok", l["data"]["1"][0]["BTN_OK"]}};
         },
         "frame 1 part btn_ok: the name is not upper-case"},
        {"unknown info member", [](json& l) { l["info"]["fps"] = 30; }, "unknown member \"info\"/\"fps\""},
        {"not an object", [](json& l) { l = json::array(); }, "MENU_X: the layout is not a JSON object"},
    };
    for (const auto& c : cases) {
        // A new layout for each case, because spoil changes it and the damage must not carry over
        // to the next one.
        json layout = goodLayout();
        c.spoil(layout);
        auto errors = LayoutValidator::validate(layout, "MENU_X");
        bool found = false;
        // Searches all errors, since one change can break more than one rule.
        for (const auto& e : errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.message << "\", got "
                           << (errors.empty() ? std::string("nothing") : errors.front());
    }
}

// Validity and asset name are separate answers: "A__B" is not a valid part name, yet its asset
// name is still "A".
TEST(LayoutValidator, PartNamesAndTheAssetTheyShow) {
    struct Case {
        const char* name;
        bool valid;
        const char* asset;
    };
    // The asset name is what stands before the double underscore, so BIRD_SMALL_PAVLIN_ADD_21__2
    // shows BIRD_SMALL_PAVLIN_ADD_21. Digits without that mark belong to the name, as in
    // GUI_BUSTER0004. A valid tail needs a number: "A__" and "A__B" both fail.
    const Case cases[] = {
        {"TOOLTIP_BODY", true, "TOOLTIP_BODY"},
        {"BIRD_SMALL_PAVLIN_ADD_21__2", true, "BIRD_SMALL_PAVLIN_ADD_21"},
        {"TEXT_SHOP_STORES__1", true, "TEXT_SHOP_STORES"},
        {"GUI_BUSTER0004", true, "GUI_BUSTER0004"},
        {"A__", false, "A"},
        {"A__B", false, "A"},
        {"_A", false, "_A"},
        {"Tooltip", false, "Tooltip"},
        {"A B", false, "A B"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutValidator::isPartName(c.name), c.valid) << c.name;
        EXPECT_EQ(LayoutValidator::assetName(c.name), c.asset) << c.name;
    }
    // TEXT may stand in the middle of a label's name, but the letters alone are not enough:
    // TEXTURE1 begins with them and is no label.
    EXPECT_TRUE(LayoutValidator::isLabelName("BTN_TEXT_OK"));
    EXPECT_FALSE(LayoutValidator::isLabelName("TEXTURE1"));
}

}  // namespace
}  // namespace nestora::content

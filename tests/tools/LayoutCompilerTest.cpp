/*
 * Feeds small JSON sources to LayoutCompiler::compile and checks the layouts or the errors that
 * come back. Good sources are serialized and parsed again before a value is read, so the checks
 * see what a reader of the written text would get. Small helpers then pick one layout by name and
 * look up parts inside one of its frames. Bad sources go through a table that asks for a given
 * message and for an empty list of layouts.
 */
#include "tools/layout-compiler/LayoutCompiler.h"
#include "tools/layout-compiler/LayoutValidator.h"

#include <gtest/gtest.h>

namespace nestora::content {
namespace {

using nlohmann::json;

// Checks here do not stop the calling test: compile errors are reported with their first message,
// and a name that no layout carries adds a failure and gives back an empty object.
json compileOne(const json& source, const std::string& name) {
    auto result = LayoutCompiler::compile(source, "test.json");
    EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
    for (const auto& l : result.layouts)
        if (l.name == name) return json::parse(LayoutCompiler::serialize(l.json));
    ADD_FAILURE() << "no layout " << name;
    return json::object();
}

// The values of a part in one frame, or null when the frame does not list it.
json partAt(const json& layout, int frame, const std::string& part) {
    // A default json is null, which is what a part missing from the frame gives back. The loop
    // does not stop at a hit, so for a part listed twice the later entry wins.
    json found;
    for (const auto& entry : layout["data"][std::to_string(frame)])
        if (entry.contains(part)) found = entry[part];
    return found;
}

// Part names of one frame in listed order, duplicates kept. An entry is an object whose single
// member is the part, so its first key is the name.
std::vector<std::string> namesAt(const json& layout, int frame) {
    std::vector<std::string> names;
    for (const auto& entry : layout["data"][std::to_string(frame)]) names.push_back(entry.begin().key());
    return names;
}

TEST(LayoutCompiler, InterpolatesKeyFramesWithTheirEase) {
    // The clip runs from frame 1 to 5, so frame 3 is exactly half way: (3 - 1) / (5 - 1) = 0.5.
    // The three parts make the same move in x and differ in the ease of their second key.
    json layout = compileOne(json::parse(R"({"layout":"FX","frames":5,"parts":[
        {"name":"A","keys":[{"f":1,"x":0,"y":10},{"f":5,"x":100}]},
        {"name":"B","keys":[{"f":1,"x":0},{"f":5,"x":100,"ease":"step"}]},
        {"name":"C","keys":[{"f":1,"x":0},{"f":5,"x":100,"ease":"in"}]}]})"),
                             "FX");
    EXPECT_EQ(layout["info"]["totalF"], 5);
    // The source gives no states, and then the member is left out instead of being written empty.
    EXPECT_FALSE(layout["info"].contains("states"));
    // Without an ease the move is linear: 0 + 0.5 * 100 = 50.
    EXPECT_EQ(partAt(layout, 3, "A")["X"], 50);
    EXPECT_EQ(partAt(layout, 3, "A")["Y"], 10);  // not given again: kept
    // The ease stands on the key the move arrives at. With "step" the part holds the old value 0
    // through frame 4 and takes 100 on frame 5 itself.
    EXPECT_EQ(partAt(layout, 4, "B")["X"], 0);
    EXPECT_EQ(partAt(layout, 5, "B")["X"], 100);
    // "in" starts slowly: half the time gives a quarter of the way, 0.5 * 0.5 * 100 = 25.
    EXPECT_EQ(partAt(layout, 3, "C")["X"], 25);
    // Scale is in percent and is written as 100 even though no key sets it, unlike opacity below.
    EXPECT_EQ(partAt(layout, 1, "A")["XS"], 100);
    EXPECT_FALSE(partAt(layout, 1, "A").contains("A"));  // opacity never set: the part keeps its own
    // What the compiler makes must also pass the validator, so the two have to agree on fields and
    // ranges.
    EXPECT_TRUE(LayoutValidator::validate(layout, "FX").empty());
}

TEST(LayoutCompiler, ListsPartsFrontToBackOverTheirFrames) {
    // A part's span starts at its first key and runs to the end of the clip unless "until" cuts
    // it. TOP thus covers frames 2 to 4, MIDDLE 1 to 3 and BOTTOM 1 to 4. The order of the source
    // is the order inside a frame.
    json layout = compileOne(json::parse(R"({"layout":"L","frames":4,"states":{"pause":2,"finish":4},"parts":[
        {"name":"TOP","keys":[{"f":2,"x":1}]},
        {"name":"MIDDLE","keys":[{"f":1,"x":2}],"until":3},
        {"name":"BOTTOM","keys":[{"f":1,"x":3}],"from":1}]})"),
                             "L");
    EXPECT_EQ(namesAt(layout, 1), (std::vector<std::string>{"MIDDLE", "BOTTOM"}));
    EXPECT_EQ(namesAt(layout, 2), (std::vector<std::string>{"TOP", "MIDDLE", "BOTTOM"}));
    // "until" is inclusive: MIDDLE is still due on frame 3 and is gone on frame 4.
    EXPECT_EQ(namesAt(layout, 4), (std::vector<std::string>{"TOP", "BOTTOM"}));
    // The source writes the labels as one object; the layout holds a list whose first element
    // carries both of them.
    EXPECT_EQ(layout["info"]["states"][0]["pause"], 2);
    EXPECT_EQ(layout["info"]["states"][0]["finish"], 4);
}

TEST(LayoutCompiler, CopiesLabelsAndVariants) {
    // One source with two variants yields two layouts, so this test calls compile itself instead
    // of going through compileOne, which returns a single one.
    auto result =
        LayoutCompiler::compile(json::parse(R"({"layout":"MENU","frames":1,"variants":["V","H"],"parts":[
        {"name":"STAR","copies":3,"step":[10,-5],"keys":[{"f":1,"x":0,"y":0,"a":100}]},
        {"name":"TEXT_TITLE","box":[200,40],"keys":[{"f":1,"x":0,"y":0,"xs":50,"ys":-100}],"H":{"dx":30,"dy":-4}},
        {"name":"PORTRAIT_ONLY","keys":[{"f":1}],"H":{"skip":true}}]})"),
                                "m.json");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    // Must stop the test on a mismatch, because the lines below index both layouts.
    ASSERT_EQ(result.layouts.size(), 2u);
    EXPECT_EQ(result.layouts[0].name, "MENU_V");
    EXPECT_EQ(result.layouts[1].name, "MENU_H");
    json v = json::parse(LayoutCompiler::serialize(result.layouts[0].json));
    json h = json::parse(LayoutCompiler::serialize(result.layouts[1].json));
    // Copies are numbered from 1 and take the place of their part, so STAR__1 to STAR__3 come
    // before TEXT_TITLE.
    EXPECT_EQ(namesAt(v, 1),
              (std::vector<std::string>{"STAR__1", "STAR__2", "STAR__3", "TEXT_TITLE", "PORTRAIT_ONLY"}));
    // Copy n is moved by n - 1 steps of [10,-5]. The third one stands at 0 + 2 * 10 = 20 and 0 + 2
    // * -5 = -10.
    EXPECT_EQ(partAt(v, 1, "STAR__3")["X"], 20);
    EXPECT_EQ(partAt(v, 1, "STAR__3")["Y"], -10);
    EXPECT_EQ(partAt(v, 1, "TEXT_TITLE")["WIDTH"], 100);  // box after the part's scale
    EXPECT_EQ(partAt(v, 1, "TEXT_TITLE")["HEIGHT"], 40);  // a mirror keeps the box size
    // The "H" block shifts the part in that variant: 0 + 30 and 0 - 4.
    EXPECT_EQ(partAt(h, 1, "TEXT_TITLE")["X"], 30);
    EXPECT_EQ(partAt(h, 1, "TEXT_TITLE")["Y"], -4);
    // "skip" drops the part from this variant, so partAt finds no entry and returns null; the V
    // layout above still lists it.
    EXPECT_TRUE(partAt(h, 1, "PORTRAIT_ONLY").is_null());
}

TEST(LayoutCompiler, ListsADeclaredAgainPartTwice) {
    // The second A carries "again", which allows the repeated name. Without it the same source is
    // refused as declared twice, as the table of bad sources below shows.
    json layout = compileOne(json::parse(R"({"layout":"T","frames":1,"parts":[
        {"name":"A","keys":[{"f":1,"x":1}]},{"name":"A","again":true,"keys":[{"f":1,"x":2}]}]})"),
                             "T");
    EXPECT_EQ(namesAt(layout, 1), (std::vector<std::string>{"A", "A"}));
}

TEST(LayoutCompiler, RefusesBadSourcesNamingLayoutAndPart) {
    struct Case {
        // A source that parses as JSON but breaks one rule of the layout format, and a piece of
        // the message it must produce.
        const char* source;
        const char* message;
    };
    // Messages start with the layout's name once it is known; the first case has none, so the file
    // name stands in for it. Ranges are inclusive and count from 1, which is why key frame 3 of a
    // 2-frame clip is refused. For the box at scale 0 just the tail of the message is compared.
    const Case cases[] = {
        {R"({"frames":2,"parts":[]})", "test.json: \"layout\" (the layout key) is missing"},
        {R"({"layout":"X","frames":0,"parts":[]})", "X: \"frames\" must be a whole number of at least 1"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","keys":[{"f":3}]}]})",
         "X: part A: key frame 3 lies outside the clip (1..2)"},
        {R"({"layout":"X","frames":4,"parts":[{"name":"A","keys":[{"f":3},{"f":2}]}]})",
         "X: part A: key frame 2 does not come after frame 3"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","keys":[]}]})",
         "X: part A: \"keys\" must be a non-empty list"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","keys":[{"f":1,"x":"1"}]}]})",
         "X: part A: \"x\" is not a number"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","keys":[{"f":1,"ease":"wobble"}]}]})",
         "X: part A: unknown ease \"wobble\""},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","keys":[{"f":1}],"colour":1}]})",
         "X: part A: unknown field \"colour\""},
        {R"({"layout":"X","frames":2,"states":{"finish":5},"parts":[]})",
         "X: label \"finish\" must name a frame from 1 to 2"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","box":[1,1],"keys":[{"f":1}]}]})",
         "X: part A: \"box\" belongs only on label parts"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"TEXT_A","box":[1,1],"keys":[{"f":1,"xs":0}]}]})",
         "part TEXT_A: \"WIDTH\" with \"XS\" 0 gives no label box"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","keys":[{"f":1}]},{"name":"A","keys":[{"f":1}]}]})",
         "X: part A: is declared twice"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A__1","copies":2,"keys":[{"f":1}]}]})",
         "X: part A__1: a part with copies must not carry a \"__\" tail itself"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"A","keys":[{"f":1}],"H":{"dx":1}}]})",
         "X: part A: changes variant \"H\", which the layout does not make"},
        {R"({"layout":"X","frames":2,"parts":[{"name":"a","keys":[{"f":1}]}]})",
         "X: part a: the name is not upper-case"},
        {R"({"layout":"X","frames":3,"parts":[{"name":"A","keys":[{"f":1}],"from":3,"until":2}]})",
         "X: part A: \"from\" 3 comes after \"until\" 2"},
    };
    for (const auto& c : cases) {
        auto result = LayoutCompiler::compile(json::parse(c.source), "test.json");
        // One bad part is enough to hold back the whole result: errors and layouts never come
        // together in these cases.
        EXPECT_TRUE(result.layouts.empty()) << c.source;
        bool found = false;
        // The text may sit in any of the errors, so a case still passes when its source draws
        // further complaints.
        for (const auto& e : result.errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.source << "\n expected: " << c.message << "\n got: "
                           << (result.errors.empty() ? std::string("nothing") : result.errors.front());
    }
}

}  // namespace
}  // namespace nestora::content

// The paint: the trail the finger lays, the colours it applies and the stone it leaves.

#include <gtest/gtest.h>

#include <cmath>

#include "game/config/BrushesType.h"
#include "game/gameplay/algorithms/Clicking/PaintAlgorithm.h"
#include "game/gameplay/blocks/Paint.h"
#include "game/gameplay/blocks/StoneManyColor.h"
#include "tests/game/gameplay/BonusBlockFixture.h"
#include "tests/game/gameplay/MoveFixture.h"

namespace nestora::test {
namespace {

// Drives a paint on a started field by touch and checks what it leaves behind. A test lays a row
// of block codes, presses the paint, slides the finger over cells and lifts it, then reads the
// field's list of blocks to paint, the brushes and the stone colours. These steps meet in
// Field::instance(), so a field must be started before a press, and the press must precede the
// moves because it opens the trail with the paint's own cell. The last test asks the shape
// functions directly and needs no field. Cells are numbered row * 9 + column.
class PaintTest : public MoveTest {
protected:
    /// A started field of no pairs whose row 4 is `row` (the paint "a" among the codes).
    std::shared_ptr<Field> fieldWithRow(const std::string& row, int32_t rowIndex = 4) {
        auto field = startedField(noPairs());
        placeRows(*field, {row}, rowIndex * 9);
        // The placed blocks join the container here; an empty cell yields null and is skipped. Row
        // 4 covers cells 36 to 44.
        for (int32_t c = 0; c < 9; ++c)
            if (auto b = field->blockAt(rowIndex * 9 + c)) field->container()->addChild(b);
        return field;
    }
    // A cell without a paint records a failure and returns null untouched. Take the cell from the
    // row string: in "GaBRYGBRY" the paint is second, so 36 + 1 = 37.
    std::shared_ptr<Paint> press(int32_t cell) {
        auto paint = std::dynamic_pointer_cast<Paint>(Field::instance()->blockAt(cell));
        EXPECT_TRUE(paint);
        if (paint) touch(paint, vexel::TouchPhase::Began);
        return paint;
    }
    /// The finger over a cell's centre (or a point of the block container).
    static void over(const std::shared_ptr<Paint>& paint, int32_t cell) {
        // A cell is 70 units wide and 35 reaches its centre: cell 46 is column 1 of row 5, giving
        // (105, 385).
        paint->clicking()->onMove((cell % 9) * 70 + 35, (cell / 9) * 70 + 35);
    }
    static void release(const std::shared_ptr<Paint>& paint) { touch(paint, vexel::TouchPhase::Ended); }
    std::vector<int32_t> trail() const {
        std::vector<int32_t> out;
        for (const auto& b : Field::instance()->blocksToPaint()) out.push_back(b->index());
        return out;
    }
    // Rounding to whole degrees allows exact comparison; 999 stands for a block without a brush.
    static double brushDegrees(const Block& b) {
        return b.brush() ? std::round(b.brush()->rotation() * 180 / 3.14159265358979) : 999;
    }
    // Colour and multiplier run together, as in "RED2". An empty cell or a block that is not a
    // Stone reads "none", since the cast gives null for both.
    std::string colourOf(int32_t cell) const {
        auto* s = dynamic_cast<Stone*>(Field::instance()->blockAt(cell).get());
        return s ? s->color() + std::to_string(s->multiply()) : "none";
    }
};

TEST_F(PaintTest, ARedPaintOverBlueRedAndYellowMakesThemRedDoublesTheRedOneAndBecomesARedStone) {
    auto field = fieldWithRow("GaBRYGBRY");
    auto paint = press(37);
    EXPECT_TRUE(paint->isActive());
    EXPECT_TRUE(paint->isPainted);
    // Cells 38, 39 and 40 hold B, R and Y, so one stroke covers two stones to recolour and one
    // already red, whose multiplier rises from 1 to 2.
    for (int32_t cell : {38, 39, 40}) over(paint, cell);
    EXPECT_EQ(trail(), (std::vector<int32_t>{37, 38, 39, 40}));
    release(paint);
    EXPECT_EQ(colourOf(38), "RED1");
    EXPECT_EQ(colourOf(39), "RED2");
    EXPECT_EQ(colourOf(40), "RED1");
    for (int32_t cell : {38, 39, 40}) EXPECT_FALSE(field->blockAt(cell)->brush()) << cell;
    EXPECT_TRUE(field->blocksToPaint().empty());
    EXPECT_FALSE(field->savedPaint());
    EXPECT_EQ(field->blockAt(37), paint) << "the glass breaks first";
    // Whatever waits for a settled field (wait-settled, the level checker) waits for the break.
    EXPECT_FALSE(field->isSettled());
    playFrames(2);  // the glass clip (none in these tests) ends on the next frame
    ASSERT_TRUE(settleAll());
    EXPECT_NE(field->blockAt(37), paint);
    EXPECT_EQ(colourOf(37), "RED2") << "the glass broke into a red stone of value 2";
    EXPECT_TRUE(field->blockAt(37)->hasTouchListener());
    EXPECT_TRUE(points.empty()) << "painting scores nothing";
    EXPECT_EQ(count(EngineEvents::CLICK_USER), 0) << "and spends no move";
}

// The trail holds just the paint when the finger lifts, so there is nothing to colour and the
// glass must survive for another press.
TEST_F(PaintTest, PressAndReleaseWithoutMovingChangesNothing) {
    auto field = fieldWithRow("GaBRYGBRY");
    auto paint = press(37);
    release(paint);
    EXPECT_FALSE(paint->isActive()) << "the resting glass again";
    EXPECT_FALSE(paint->isPainted);
    EXPECT_EQ(field->blockAt(37), paint);
    EXPECT_EQ(colourOf(38), "BLUE1");
    EXPECT_FALSE(paint->clicking()->direction()) << "later drags change nothing";
}

TEST_F(PaintTest, TheTrailHoldsFourStonesGoesOnlyToNeighboursAndCutsBackWhereTheFingerReturns) {
    auto field = fieldWithRow("aBRYGBRYG");
    auto paint = press(36);
    over(paint, 46);  // diagonal: ignored
    over(paint, 37);
    over(paint, 39);  // not a neighbour of the trail's end
    // Cell 37 is already the trail's end, so 38, 39 and 40 bring it to four stones after the
    // paint. Cell 41 is a proper neighbour of 40 and is refused for length alone.
    for (int32_t cell : {38, 39, 40, 41}) over(paint, cell);
    EXPECT_EQ(trail(), (std::vector<int32_t>{36, 37, 38, 39, 40})) << "the fifth stone is ignored";
    EXPECT_EQ(brushDegrees(*field->blockAt(40)), -90) << "the head, moving right";
    EXPECT_EQ(brushDegrees(*field->blockAt(38)), 90) << "a straight run: horizontal";
    // Touching a cell already in the trail drops everything after it: 39 sheds 40, then 38 sheds
    // 39. The dropped stones lose their brushes and the new end is redrawn as the head.
    over(paint, 39);  // the finger goes back the way it came
    over(paint, 38);
    EXPECT_EQ(trail(), (std::vector<int32_t>{36, 37, 38}));
    EXPECT_FALSE(field->blockAt(39)->brush());
    EXPECT_FALSE(field->blockAt(40)->brush());
    EXPECT_EQ(brushDegrees(*field->blockAt(38)), -90) << "the head again";
    over(paint, 37);
    over(paint, 36);
    EXPECT_EQ(trail(), (std::vector<int32_t>{36}));
    EXPECT_FALSE(paint->brush()) << "no brush on the paint";
    over(paint, 37);
    // Adding 46 turns 37 from head into corner, so its brush must be redrawn along with the new
    // head's.
    over(paint, 46);  // down from 37
    EXPECT_EQ(brushDegrees(*field->blockAt(37)), 180) << "right then down: right_top";
    EXPECT_EQ(brushDegrees(*field->blockAt(46)), 0) << "the head, moving down";
}

TEST_F(PaintTest, GridsEggsAndMouldsBarTheWayAndAPointLeftOfTheFirstColumnIsColumnZero) {
    auto field = fieldWithRow("RagEMBRYG");
    auto paint = press(37);
    for (int32_t cell : {38, 39, 40}) over(paint, cell);
    EXPECT_EQ(trail(), (std::vector<int32_t>{37}));
    // Dividing -5 by 70 and rounding down would give column -1; the point must count as column 0,
    // which makes it cell 36, a neighbour of the paint.
    paint->clicking()->onMove(-5, 4 * 70 + 35);
    EXPECT_EQ(trail(), (std::vector<int32_t>{37, 36}));
}

TEST_F(PaintTest, NoBrushStaysBehindAndAManyColourStoneWithThePaintsColourIsLeftAsItWas) {
    auto field = fieldWithRow("amBRYGBRY");
    auto paint = press(36);
    over(paint, 37);
    over(paint, 38);
    ASSERT_TRUE(field->blockAt(37)->brush());
    release(paint);
    auto* many = dynamic_cast<StoneManyColor*>(field->blockAt(37).get());
    ASSERT_TRUE(many);
    // The stone already contains the paint's RED, so both its colours stay, while the plain blue
    // stone after it turns red.
    EXPECT_EQ(many->getRealColors(), (std::vector<std::string>{"RED", "BLUE"}));
    EXPECT_FALSE(many->brush()) << "nothing redraws it, the brush is taken off";
    EXPECT_FALSE(field->blockAt(38)->brush());
    EXPECT_EQ(colourOf(38), "RED1");
}

TEST_F(PaintTest, OnlyTheLossRemovesAPaintAndALostPaintLeavesNoStone) {
    auto field = fieldWithRow("RRGYBRGYB");
    placeRows(*field, {"Xa"}, 72);
    // fieldWithRow adds just its own row to the container, so the two blocks of the bottom row are
    // added by hand.
    for (int32_t c : {72, 73}) field->container()->addChild(field->blockAt(c));
    auto paint = std::dynamic_pointer_cast<Paint>(field->blockAt(73));
    for (const char* who : {"spring", "bomb", "rocket", "pick", "petard", "stone", "ball"})
        EXPECT_FALSE(paint->destroy(who)) << who;
    tap(72);  // the bomb beside it goes off
    EXPECT_EQ(field->blockAt(73), paint) << "a paint in a bomb's ring stays";
    EXPECT_TRUE(settleAll());
    restart();
    // The restart brings a new field, so both the field and the paint are fetched again instead of
    // reusing the earlier pointers.
    field = fieldWithRow("RaGYBRGYB");
    paint = std::dynamic_pointer_cast<Paint>(field->blockAt(37));
    EXPECT_TRUE(paint->destroy("lost"));
    EXPECT_TRUE(paint->lostBlock);
    // Frames pass before the check, so a stone that arrived late, as it does after a finished
    // stroke, would be seen.
    for (int i = 0; i < 5; ++i) playFrames(1);
    EXPECT_FALSE(field->blockAt(37)) << "no stone takes its place";
}

TEST_F(PaintTest, TheShapesOfTheTrailFollowTheirTables) {
    struct Head {
        int32_t cell, from;
        const std::string& shape;
    };
    for (const auto& h : std::vector<Head>{{41, 40, BrushesType::CURRENT_HORIZONTAL_RIGHT},
                                           {39, 40, BrushesType::CURRENT_HORIZONTAL_LEFT},
                                           {49, 40, BrushesType::CURRENT_VERTICAL_BOTTOM},
                                           {31, 40, BrushesType::CURRENT_VERTICAL_TOP}})
        EXPECT_EQ(PaintAlgorithm::headShape(h.cell, h.from), h.shape) << h.cell;
    // Three consecutive trail cells; the shape belongs to the middle one. It depends on which two
    // sides are joined, not on the direction: 50, 49, 40 and 30, 39, 40 both join right and top,
    // so both give LEFT_BOTTOM.
    struct Middle {
        int32_t before, middle, next;
        const std::string& shape;
    };
    // Around cell 40: A, then L, then C.
    const std::vector<Middle> middles = {
        {50, 49, 40, BrushesType::LEFT_BOTTOM},  {50, 41, 40, BrushesType::RIGHT_TOP},
        {48, 49, 40, BrushesType::RIGHT_BOTTOM}, {48, 39, 40, BrushesType::LEFT_TOP},
        {32, 31, 40, BrushesType::LEFT_TOP},     {32, 41, 40, BrushesType::RIGHT_BOTTOM},
        {30, 31, 40, BrushesType::RIGHT_TOP},    {30, 39, 40, BrushesType::LEFT_BOTTOM},
        {38, 39, 40, BrushesType::HORIZONTAL},   {42, 41, 40, BrushesType::HORIZONTAL},
        {22, 31, 40, BrushesType::VERTICAL},     {58, 49, 40, BrushesType::VERTICAL},
    };
    for (const auto& m : middles)
        EXPECT_EQ(PaintAlgorithm::middleShape(m.before, m.middle, m.next), m.shape)
            << m.before << " " << m.middle;
}

}  // namespace
}  // namespace nestora::test

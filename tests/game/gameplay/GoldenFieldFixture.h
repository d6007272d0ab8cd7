#pragma once
// A golden level's field on a stage, built from a bottom row the test chooses.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/KinetPhysicsField.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/movement/BlockActivator.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/gameplay/movement/StateCreator.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameUtils.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {

/// A nine-row golden field: eight empty rows over the bottom row given, one code per column
/// ('R', 'B': stones, 'S': a static block, '.': empty).
class GoldenFieldFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        resetField();
        Config::vexelStage = stage;
        GameUtils::rndColor = {"RED", "BLUE", "PINK", "YELLOW", "GREEN"};
        UserAmuletes::setDataAmulet(nlohmann::json::array({{{"id", 1}, {"name", "visibility"}}}));
        // A frog of one part; the built frog has its own tests.
        objects["SPECJABA"] = std::make_shared<Json>(layoutOf(2, same(2, {at("SPECJABA_BODY")})));
    }

    void TearDown() override {
        resetField();
        Config::vexelStage.reset();
        UserAmuletes::resetForTests();
        ScreenFixture::TearDown();
    }

    static void resetField() {
        Field::resetForTests();
        LevelCompleteSystem::resetForTests();
        EnterFramePlayer::resetForTests();
        BlocksMoverDown::resetForTests();
        BlocksMoverLeft::resetForTests();
        StateCreator::resetForTests();
        BlockActivator::resetForTests();
        Block::resetForTests();
    }

    static nlohmann::json cell(char code) {
        if (code == 'R') return {{"type", "stone"}, {"color", "red"}};
        if (code == 'B') return {{"type", "stone"}, {"color", "blue"}};
        if (code == 'S') return {{"type", "static"}};
        return nullptr;
    }

    /// Builds and starts the field; its block container is on the stage.
    KinetPhysicsField& build(const std::string& bottomRow, int rows = 9) {
        nlohmann::json cells = nlohmann::json::array();
        for (int i = 0; i < (rows - 1) * 9; ++i) cells.push_back(nullptr);
        for (char c : bottomRow) cells.push_back(cell(c));
        nlohmann::json record = {{"type", "golden"},
                                 {"height", rows},
                                 {"level", 1},
                                 {"steps", 20},
                                 {"starPoints", {100, 200, 300}},
                                 {"fieldData", cells}};
        field = Field::create();
        field->init(LevelInfo::create(record));
        stage->addChild(field);
        stage->addChild(field->container());
        field->start();
        return *field->kinetField;
    }

    /// Physics steps of the running field, one per display frame.
    void steps(int count) {
        for (int i = 0; i < count; ++i) field->kinetField->renderKinet();
    }

    /// The ball's centre in block-container pixels.
    vexel::Point ball() const {
        const b2Vec2 at = field->kinetField->jaba()->GetPosition();
        return {at.x * KinetPhysicsField::PIXELS_PER_METRE, at.y * KinetPhysicsField::PIXELS_PER_METRE};
    }

    /// Moves the ball and its limbs by (dx, dy) pixels at rest.
    void shiftFrog(double dx, double dy) {
        auto& kinet = *field->kinetField;
        const b2Vec2 d(static_cast<float>(dx / KinetPhysicsField::PIXELS_PER_METRE),
                       static_cast<float>(dy / KinetPhysicsField::PIXELS_PER_METRE));
        std::vector<b2Body*> bodies = kinet.jabasArms();
        bodies.push_back(kinet.jaba());
        for (b2Body* b : bodies) {
            b->SetTransform(b->GetPosition() + d, b->GetAngle());
            b->SetLinearVelocity(b2Vec2(0, 0));
            b->SetAngularVelocity(0);
        }
    }

    std::shared_ptr<Field> field;
};

}  // namespace nestora::test

#pragma once
// A golden level's field on a stage, built from a bottom row the test chooses.

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/KinetPhysicsField.h"
#include "game/gui/ScreenSources.h"
#include "tests/game/gameplay/GameplayFixture.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/Stage.h"

namespace nestora::test {

/// A nine-row golden field: eight empty rows over the bottom row given (cell codes of
/// GameplayFixture), drawn on a stage, with a frog of one part.
class GoldenFieldFixture : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        ScreenSources::reset();
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::vexelStage = stage;
        GameUtils::rndColor = {"RED", "BLUE", "PINK", "YELLOW", "GREEN"};
        UserAmuletes::setDataAmulet(nlohmann::json::array({{{"id", 1}, {"name", "visibility"}}}));
        // A frog of one part; the built frog has its own tests.
        auto frog = std::make_shared<const nlohmann::json>(layoutOf(2, same(2, {at("SPECJABA_BODY")})));
        ScreenSources::get().getObject = [frog](const std::string& name) {
            return name == "SPECJABA" ? frog : nullptr;
        };
    }

    void TearDown() override {
        Field::resetForTests();
        Config::vexelStage.reset();
        stage.reset();
        ScreenSources::reset();
        GameplayTest::TearDown();
    }

    /// Builds and starts the field with the moves given (none by default); its block
    /// container is on the stage.
    KinetPhysicsField& build(const std::string& bottomRow, int moves = 0) {
        auto record = levelOf({".........", ".........", ".........", ".........", ".........", ".........",
                               ".........", ".........", bottomRow},
                              "golden");
        if (moves > 0) record["steps"] = moves;
        field = fieldOf(record);
        field->start();
        stage->addChild(field);
        stage->addChild(field->container());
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

    /// Moves the ball and its limbs by (dx, dy) pixels, at rest.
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

    void resetField() {
        Field::resetForTests();
        LevelCompleteSystem::resetForTests();
        EnterFramePlayer::resetForTests();
    }

    std::shared_ptr<vexel::Stage> stage;
    std::shared_ptr<Field> field;
};

}  // namespace nestora::test

#pragma once
// A clean game for the field's tests: every static of the field and its neighbours reset,
// levels built from rows of cell codes, and virtual frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/AssetLib.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BlocksHighlighter.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/GameHint.h"
#include "game/gameplay/HintMouseOver.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gameplay/movement/BlockActivator.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/gameplay/movement/StateCreator.h"
#include "game/mobile/Config.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"
#include "vexel/animation/Animator.h"
#include "vexel/runtime/LogSink.h"

namespace nestora::test {

inline void resetGameplay() {
    Field::resetForTests();
    BlocksMoverDown::resetForTests();
    BlocksMoverLeft::resetForTests();
    StateCreator::resetForTests();
    BlockActivator::resetForTests();
    Block::resetForTests();
    LevelCompleteSystem::resetForTests();
    BlocksHighlighter::resetForTests();
    HintMouseOver::resetForTests();
    GameHint::resetForTests();
    IngameWindow::resetForTests();
    VexelGlobalEventDispatcher::resetForTests();
    vexel::Animator::resetShared();
    EnterFramePlayer::resetForTests();
    GameUtils::resetForTests();
    UserAmuletes::resetForTests();
    SoundManager::resetForTests();
    AssetLib::reset();
    Log::resetForTests();
    GameRandom::resetForTests();
    GameRandom::setRunSeed(7);
    Config::UNIQUE_BLOCK_CHANCE = 15;
}

/// A cell record of a code: R, Y, B, G, P stones, S static, L locked, C chain, E egg, "." empty.
inline nlohmann::json cellRecord(char code) {
    switch (code) {
        case 'R':
            return {{"type", "stone"}, {"color", "red"}};
        case 'Y':
            return {{"type", "stone"}, {"color", "yellow"}};
        case 'B':
            return {{"type", "stone"}, {"color", "blue"}};
        case 'G':
            return {{"type", "stone"}, {"color", "green"}};
        case 'P':
            return {{"type", "stone"}, {"color", "pink"}};
        case 'S':
            return {{"type", "static"}};
        case 'L':
            return {{"type", "locked"}};
        case 'C':
            return {{"type", "chain"}};
        case 'E':
            return {{"type", "egg"}, {"color", "red"}};
        default:
            return nullptr;
    }
}

/// A level record of the given type whose field is the rows of codes (9 per row).
inline nlohmann::json levelOf(const std::vector<std::string>& rows, const std::string& type = "green") {
    nlohmann::json data = nlohmann::json::array();
    for (const auto& row : rows)
        for (size_t c = 0; c < 9; ++c) data.push_back(cellRecord(c < row.size() ? row[c] : '.'));
    return {{"type", type}, {"height", rows.size()}, {"starPoints", {100, 200, 300}}, {"fieldData", data}};
}

class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameplay();
        logSink_ = vexel::addLogObserver([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        logSink_.reset();
        resetGameplay();
    }

    /// A field made and initialised from a level record (stopped, as init leaves it).
    std::shared_ptr<Field> fieldOf(const nlohmann::json& record) {
        auto level = LevelInfo::create(record);
        EXPECT_TRUE(level) << record.dump();
        auto field = Field::create();
        field->init(level);
        return field;
    }
    std::shared_ptr<Field> startedField(const std::vector<std::string>& rows,
                                        const std::string& type = "green") {
        auto field = fieldOf(levelOf(rows, type));
        field->start();
        return field;
    }

    /// Advances virtual time in display frames (30 a second), or in ms steps.
    void frames(int n) {
        for (int i = 0; i < n; ++i) vexel::Animator::shared().advanceTime(1000.0 / 30.0);
    }
    void advanceMs(double ms, double step = 10) {
        for (double t = 0; t < ms - 1e-9; t += step) vexel::Animator::shared().advanceTime(step);
    }
    /// Runs frames until the field settles (at most 10 s).
    bool settle() {
        for (int i = 0; i < 300; ++i) {
            if (Field::instance() && Field::instance()->isSettled()) return true;
            frames(1);
        }
        return false;
    }

    /// The window as rows of codes ("." empty, a stone its colour's letter, others their type's first
    /// letter).
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        auto field = Field::instance();
        for (int32_t r = 0; r < 9; ++r) {
            std::string line;
            for (int32_t c = 0; c < 9; ++c) {
                auto b = field->blockAt(field->begin() + r * 9 + c);
                if (!b) {
                    line += '.';
                } else if (auto* s = dynamic_cast<Stone*>(b.get())) {
                    line += s->color().empty() ? '?' : s->color()[0];
                } else {
                    line += static_cast<char>(std::toupper(static_cast<unsigned char>(b->type()[0])));
                }
            }
            out.push_back(line);
        }
        return out;
    }
    bool logged(const std::string& text) const {
        for (const auto& l : log_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> log_;
    vexel::Subscription logSink_;
};

}  // namespace nestora::test

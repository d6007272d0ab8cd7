#pragma once
// Levels with special blocks, written as rows of cell codes.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/BlockFactory.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace nestora::test {

/// The codes of cellRecord, and: m red-and-blue many-colour stone, o red ball, u blue ball,
/// k inactive key, K active key, x inactive bomb, X active bomb, r ruby, h horizontal and v
/// vertical red spring, c empty cage, f frog, g red stone under a grid, q chain under a grid,
/// n owl nestling, N caged owl nestling, M mould, a red paint, A red paint under a grid.
inline nlohmann::json specialRecord(char code) {
    switch (code) {
        case 'm':
            return {{"type", "stone_many_colors"}, {"colors", {"red", "blue"}}};
        case 'o':
            return {{"type", "ball"}, {"color", "red"}};
        case 'u':
            return {{"type", "ball"}, {"color", "blue"}};
        case 'k':
            return {{"type", "key"}};
        case 'K':
            return {{"type", "key"}, {"states", nlohmann::json::array()}};
        case 'x':
            return {{"type", "bomb"}};
        case 'X':
            return {{"type", "bomb"}, {"states", nlohmann::json::array()}};
        case 'r':
            return {{"type", "ruby"}};
        case 'h':
            return {{"type", "spring"}, {"color", "red"}};
        case 'v':
            return {{"type", "spring"}, {"color", "red"}, {"param", "vertical"}};
        case 'c':
            return {{"type", "empty_box"}};
        case 'f':
            return {{"type", "iron"}};
        case 'g':
            return {{"type", "stone"}, {"color", "red"}, {"states", {"grid"}}};
        case 'q':
            return {{"type", "chain"}, {"states", {"grid"}}};
        case 'n':
            return {{"type", "nestling"}, {"name", "owl"}};
        case 'N':
            return {{"type", "nestling"}, {"name", "owl"}, {"states", {"box"}}};
        case 'M':
            return {{"type", "chestnut"}};
        case 'a':
            return {{"type", "paint"}, {"color", "red"}};
        case 'A':
            return {{"type", "paint"}, {"color", "red"}, {"states", {"grid"}}};
        default:
            return cellRecord(code);
    }
}

inline nlohmann::json specialLevel(const std::vector<std::string>& rows, const std::string& type = "green") {
    nlohmann::json level = levelOf(rows, type);
    size_t i = 0;
    for (const auto& row : rows)
        for (size_t c = 0; c < 9; ++c, ++i)
            level["fieldData"][i] = specialRecord(c < row.size() ? row[c] : '.');
    return level;
}

/// Puts the blocks of the rows straight into the cells from `first` on (nothing falls; the
/// field is not drawn); "." empties a cell.
inline void placeRows(Field& field, const std::vector<std::string>& rows, int32_t first = 0) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < 9; ++c) {
            const auto cell = first + static_cast<int32_t>(r * 9 + c);
            nlohmann::json record = specialRecord(c < rows[r].size() ? rows[r][c] : '.');
            field.aGameField()[static_cast<size_t>(cell)] =
                record.is_null() ? nullptr : BlockFactory::create(&record, cell, false);
        }
}

}  // namespace nestora::test

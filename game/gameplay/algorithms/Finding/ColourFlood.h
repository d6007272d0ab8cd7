#pragma once
// The depth-first flood of same-colour blocks that both group finders share.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace nestora {

class Field;

/// Floods from a cell's column and row through its four neighbours (left, right, up, down;
/// within the window's rows and the field's nine columns). A neighbour joins when it is not
/// visited, holds an uncovered usual block sharing a colour with `colours`; each joining cell
/// is appended before the cells reached through it.
void floodColours(Field& field, int32_t column, int32_t row, const std::vector<std::string>& colours,
                  std::set<int32_t>& visited, std::vector<int32_t>& found);

}  // namespace nestora

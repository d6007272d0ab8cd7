#pragma once
// The width of a need's bar.

#include <string>

namespace nestora {

class BaseConstructor;

/// Draws a need (0 to 100) into a bar picture and its number: the bar shortens from the right
/// from the full width it had at the first calculation, and the number is the value rounded up.
class BarTamagohick {
public:
    void calculate(BaseConstructor& dialog, const std::string& barPart, const std::string& textPart,
                   double value);

    double fullWidth() const { return width_; }
    double startX() const { return x_; }

private:
    double width_ = -1;
    double x_ = -1;
};

}  // namespace nestora

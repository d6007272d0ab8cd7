#pragma once
// Placeholder of the physics field of golden levels.

namespace nestora {

class Field;

/// The physics world of golden levels. Placeholder: holds nothing and steps nothing; the
/// golden level's issue builds the world and its figure.
class KinetPhysicsField {
public:
    explicit KinetPhysicsField(Field&) {}
    void reCreateBlocks() {}
    /// The figure has reached the floor (never yet).
    bool win() const { return false; }
    void destroy() {}
};

}  // namespace nestora

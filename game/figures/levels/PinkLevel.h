#pragma once
// Save nestlings without a move limit.

#include "game/figures/levels/NestlingRescueLevel.h"

namespace nestora {

/// Rules of a "pink" level: a nestling goal with no move limit; lost nestlings may be bought back.
class PinkLevel : public NestlingRescueLevel {
public:
    explicit PinkLevel(const nlohmann::json& record);
    const char* className() const override { return "PinkLevel"; }
};

}  // namespace nestora

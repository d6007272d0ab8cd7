#pragma once
// The ruby flower: once it stands on support, a tap removes it alone for a large score.

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/ActivatedBlock.h"

namespace nestora {

/// Type "ruby". Grey until supported, then an opened lotus; removed only with "ruby" while
/// active, or lost with a dropped row.
class Ruby : public ActivatedBlock {
public:
    explicit Ruby(const nlohmann::json& record);
    void setActive() override;
    /// The tap's sound; the field removes the ruby itself.
    virtual void click();
    bool destroy(const std::string& who, double delay = 0) override;
    void simpleGraphics() override;
    void fineGraphics() override;
};

}  // namespace nestora

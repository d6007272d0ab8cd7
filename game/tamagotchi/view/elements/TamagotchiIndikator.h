#pragma once
// The hunger and happiness bars of the nursery's side panel.

#include <string>

#include "game/gui/dialogs/elements/OneLayoutElement.h"
#include "game/tamagotchi/view/elements/BarTamagohick.h"

namespace nestora {

/// A need's bar: "PITOMNIK_INDIKATOR_ADD1" as wide as the value, "TEXT_PERCENT" its number.
/// Touchable for its tooltip, with no press feedback.
class TamagotchiIndikator : public OneLayoutElement {
public:
    double progress() const { return _progress; }
    void setProgress(double value);

    double _progress = 0;

protected:
    TamagotchiIndikator(const std::string& key, std::string tooltipKey);
    void onShown() override;

private:
    std::string tooltipKey_;
    BarTamagohick bar_;
};

/// Hunger (100 = full); its opening also starts the nursery's first tutorial step on it.
class TamagotchiEatIndikator final : public TamagotchiIndikator {
public:
    TamagotchiEatIndikator() : TamagotchiIndikator("PITOMNIK_EAT_INDIKATOR", "tooltip_pet_hungry") {}

protected:
    void onShown() override;
};

/// Happiness.
class TamagotchiGladIndikator final : public TamagotchiIndikator {
public:
    TamagotchiGladIndikator() : TamagotchiIndikator("PITOMNIK_GLAD_INDIKATOR", "tooltip_pet_fun") {}
};

}  // namespace nestora

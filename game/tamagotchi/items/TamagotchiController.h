#pragma once
// Placing the pet's foods and toys on the pet scene.

#include <memory>
#include <string>

namespace nestora {

class TamagotchiModel;

/// Puts an item on the pet scene when the player touches its button: at a random spot of the
/// pet bounds while the stock (owned boosters less those on the scene) lasts, else it opens the
/// booster purchase dialog. No booster is spent here: the pet spends it when it uses the item.
class TamagotchiController {
public:
    explicit TamagotchiController(std::shared_ptr<TamagotchiModel> model);

    void onBoosterBtnClicked(const std::string& boosterName);
    const std::shared_ptr<TamagotchiModel>& model() const { return model_; }

private:
    std::shared_ptr<TamagotchiModel> model_;
};

}  // namespace nestora

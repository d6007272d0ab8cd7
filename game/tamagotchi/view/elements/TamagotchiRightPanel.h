#pragma once
// The nursery's side panel.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

class TamagotchiIndikator;

/// The pet's badge and name (tap to rename), its hunger and happiness bars, the eight food and
/// toy buttons and the invite button. The nursery screen gives it the needs every frame.
class TamagotchiRightPanel : public BaseVexelDialog {
public:
    static inline const std::string MASK_NAME = "maskForTouchPetName";

    TamagotchiRightPanel();

    double eatIndicator() const { return eatIndicator_; }
    void setEatIndicator(double value);
    double gladIndicator() const { return gladIndicator_; }
    void setGladIndicator(double value);
    /// Gives both bars their values once both are known.
    void init();
    /// Writes the pet's name into its text part.
    void writePetName();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    bool exceptionNamElements(const std::string& partName) override;
    void destructor() override;

private:
    TamagotchiIndikator* indicator(const std::string& partName) const;
    void addNameMask();
    void addBadge(const std::string& partName, const std::string& titleKey);
    void addButtonTip(const std::string& partName);
    /// The invite button wobbles as a whole and has its tooltip.
    void addInviteButton(const std::string& partName);

    double eatIndicator_ = -1;
    double gladIndicator_ = -1;
    std::shared_ptr<vexel::DisplayNode> nameMask_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> tipped_;
};

}  // namespace nestora

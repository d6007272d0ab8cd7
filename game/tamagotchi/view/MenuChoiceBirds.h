#pragma once
// The pet species choice.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Peacock or owl: two choice buttons (frame 1 is the chosen one), the chosen bird animated on
/// its star splash with its description; confirm sends the species and opens the naming. It
/// waits in the dialog queue. The close button only closes; the Back key and the dim layer close
/// and reset the pet.
class MenuChoiceBirds : public BaseVexelDialog {
public:
    MenuChoiceBirds();

    /// Enters the dialog queue and asks it to show its head.
    void start();
    /// "PAVLIN" while the peacock's button shows frame 1, else "OWL".
    std::string chosenSpecies() const;
    void selectPavlin();
    void selectOwl();

    void closeDialog() override;
    void hide(Callback callback = nullptr) override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;

private:
    void select(bool pavlin);
    void confirm();
    void closeThenName();

    bool pavlinChosen_ = true;
    bool closing_ = false;
};

}  // namespace nestora

#pragma once
// What the nursery's screens ask of the rest of the game.

#include <functional>
#include <memory>
#include <string>

namespace vexel {
class DisplayNode;
}

namespace nestora {

/// The other screens the nursery reaches: dialogs by key, the map behind the preloader, the
/// tutorial, the invitation of friends and the payment report. The default one talks to the
/// dialog manager, the root screen and the social layer; tests may install their own.
class IPetScreens {
public:
    using Callback = std::function<void()>;
    virtual ~IPetScreens() = default;
    /// Opens the dialog of the key; `onClosed` runs when it reports its end (if the key has one).
    virtual void openDialog(const std::string& key, Callback onClosed = nullptr) = 0;
    /// Hides the stage dialog of that display name.
    virtual void hideDialog(const std::string& name) = 0;
    /// The map leaves behind the preloader curtain; then `done`.
    virtual void hideMap(Callback done) = 0;
    virtual void showMap() = 0;
    virtual void addTutorial(int level, int step, std::shared_ptr<vexel::DisplayNode> target) = 0;
    virtual void showInviteWindow() = 0;
    virtual void trackPayment(int price, const std::string& item) = 0;

    /// The installed screens (the default ones until `install`).
    static IPetScreens& get();
    /// Null puts the default back.
    static void install(std::shared_ptr<IPetScreens> screens);
};

}  // namespace nestora

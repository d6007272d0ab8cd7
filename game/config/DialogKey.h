#pragma once
// Dialog layout keys needed outside the dialog manager.

#include <string>
#include <vector>

namespace nestora {

/// Layout keys of the dialogs that code outside the dialog manager opens.
class DialogKey final {
public:
    DialogKey() = delete;

    static inline const std::string menuQuit = "MENU_QUIT";  // the quit dialog, opened by the Back key
    static inline const std::string menuAddIcons = "MENU_ADD_COINS";  // the coin dialog
    static inline const std::string menuSunc = "MENU_SYNC";  // choice between local and server progress

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() { return {menuQuit, menuAddIcons, menuSunc}; }
};

}  // namespace nestora

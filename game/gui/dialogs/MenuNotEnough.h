#pragma once
// Placeholder of the result banner (the banner itself is not built yet).

#include <functional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The result banner: a placeholder that shows the layout "MENU_NOTENOUGH" (or an empty
/// panel), closes by itself 800 ms after it is shown or on a tap of its button, then empties
/// the dialog queue and runs its continuation.
class MenuNotEnough : public PlaceholderDialog {
public:
    static inline const std::string GREEN = "green";
    static inline const std::string RED = "red";
    static inline const std::string LEVEL_FAILED = "LEVEL_FAILED";
    static inline const std::string LEVEL_GESCHAFFT = "LEVEL_GESCHAFFT";
    static inline const std::string LEVEL_CLEARED = "LEVEL_CLEARED";
    static constexpr double CLOSE_AFTER_MS = 800;

    MenuNotEnough(std::string colorType = GREEN, std::string text = LEVEL_CLEARED,
                  std::function<void()> continuation = nullptr);

    void start() override;
    void onTouchHeader(const std::string& partName) override;

    std::string colorType;
    std::string text;
    std::function<void()> continuation;
};

}  // namespace nestora

#pragma once
// The developers' cheat panel: jump to a level, set the difficulty, money, lives and boosters.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexel {
class NativeCheckBox;
class NativeContainer;
class NativeTextField;
}  // namespace vexel

namespace nestora {

/// A panel in the bottom-left corner of the native stage, opened from the debug panel's
/// "OpenLvl". Its commands go through the game server's debug commands.
class OpenLevel {
public:
    static OpenLevel& getInstanse();
    static void resetForTests();

    void init() {}
    void show();
    void hide();
    bool isShowed = false;

    /// The booster rows: label and booster type (an empty type is a gap).
    struct BoosterRow {
        const char* label;
        const char* type;
    };
    static const std::vector<BoosterRow>& boosterRows();
    /// The name of a booster button: "btn__" + type + "__" + 0, 1 or 10.
    static std::string boosterButtonName(const std::string& type, int value);

    // The controls' actions, as their clicks run them.
    void go();
    void toggleMySmart();
    /// step is +5 or -5.
    void changeSmart(int step);
    void moneyGold();
    void life();
    void toggleBoosters();
    /// A booster button of that name.
    void boosterPressed(const std::string& buttonName);

    std::shared_ptr<vexel::NativeContainer> cont;
    std::shared_ptr<vexel::NativeTextField> _textField;
    std::shared_ptr<vexel::NativeCheckBox> checkMySmart;
    std::shared_ptr<vexel::NativeContainer> _boostersPanel;

private:
    OpenLevel() = default;
    void buildBoosters();
};

}  // namespace nestora

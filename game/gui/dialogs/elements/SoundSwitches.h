#pragma once
// The two-frame sound and music buttons the in-level settings menus share.

#include <string>

namespace nestora {

class BaseConstructor;

/// The parts "BTN_SOUND" and "BTN_MUSIC" of a settings menu: frame 0 while the switch is on,
/// frame 1 while it is off. They mirror `SoundManager` when built and change it when tapped.
namespace SoundSwitches {

/// True for "BTN_SOUND" and "BTN_MUSIC".
bool isSwitch(const std::string& partName);
/// Shows the switch's state on a part just built and gives it its desktop hover tooltip
/// ("tooltip_sound" / "tooltip_sound2", "tooltip_music" / "tooltip_music2").
void showState(BaseConstructor& menu, const std::string& partName);
/// A tap: turns the switch over and shows its new state.
void toggle(BaseConstructor& menu, const std::string& partName);
/// Takes the switches' tooltips away (the menu is going).
void dropTooltips(BaseConstructor& menu);
/// The frame the part's clip shows, -1 without a clip.
int frameOf(const BaseConstructor& menu, const std::string& partName);

}  // namespace SoundSwitches

}  // namespace nestora

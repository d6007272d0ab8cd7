/*
 * Sends an alert to the platform's service, or to a MsgBox when that service is marked as missing,
 * with an empty first label read as "OK" on both paths.
 */
#include "game/utils/NativeAlert.h"

#include <vector>

#include "game/utils/MsgBox.h"
#include "vexel/services/NativeAlert.h"

namespace nestora {

void NativeAlert::show(const std::string& title, const std::string& message, const std::string& button1,
                       Callback callback1, const std::string& button2, Callback callback2) {
    if (!supported_) {
        MsgBox::show(title, message, button1, std::move(callback1), button2, std::move(callback2));
        return;
    }
    std::vector<std::string> buttons{button1.empty() ? std::string("OK") : button1};
    if (!button2.empty()) buttons.push_back(button2);
    vexel::NativeAlert::show(title, message, std::move(buttons),
                             [callback1 = std::move(callback1), callback2 = std::move(callback2)](int index) {
                                 // Index 1 picks the second callback; another index, whatever its
                                 // value, falls to the first. An empty callback is skipped.
                                 const Callback& chosen = index == 1 ? callback2 : callback1;
                                 if (chosen) chosen();
                             });
}

}  // namespace nestora

#pragma once
// The cloud widget of the in-level border: the charge in percent, the charging and the charged cloud.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class TuchaFunuy;

/// The widget of "TUCHA_INACTIVE" (looked up by that exact key): it plays to "pause1" and
/// shows the charging cloud ("TUCHA_FUNNY") with the charge as "n %" in "TEXT_TUCHA", taken
/// from "setPracent"; once full ("showAngryCloud") the text reads "TEXT_TUCHA_READY" and a
/// percentage no longer replaces it. `setAngry` plays on to "pause2" and shows the charged cloud
/// ("TUCHA_ANGRY") with its plate ("TUCHA_ADD_PLASHKA2"); `setFanny` replays the entrance from
/// the first frame at "0 %" and tells the charging cloud to count again. Its controller (the
/// in-level border's) owns its taps.
class TuchaInActive : public BaseVexelDialog {
public:
    static inline const std::string KEY = "TUCHA_INACTIVE";
    static inline const std::string TEXT_TUCHA = "TEXT_TUCHA";
    static inline const std::string TUCHA_ANGRY = "TUCHA_ANGRY";
    static inline const std::string TUCHA_FUNNY = "TUCHA_FUNNY";
    static inline const std::string TUCHA_ADD_PLASHKA2 = "TUCHA_ADD_PLASHKA2";
    static inline const std::string CANCEL_ZONE = "CANCEL_ZONE";
    static inline const std::string PAUSE1 = "pause1";
    static inline const std::string PAUSE2 = "pause2";

    TuchaInActive();

    void RotateDlg() override {}
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    /// Puts a text into "TEXT_TUCHA"; a text holding "%" is ignored while the charged cloud shows.
    void setTextTucha(const std::string& text);
    void setAngry();
    void setFanny();
    /// Adds an invisible "CANCEL_ZONE" over the charged cloud while neither cloud shows, and
    /// removes it while one does.
    void toggleCancelZone();
    /// Plays from "pause1" to "pause2", with no look switch at the end.
    void showTucha();

    int chargePercent() const { return chargePercent_; }
    bool isCharging() const { return isCharging_; }

private:
    void lookSwitch();
    void onPercent(const nlohmann::json& data);

    int chargePercent_ = 0;
    bool isCharging_ = true;
    std::shared_ptr<PartContainer> angry_;
    std::shared_ptr<PartContainer> funny_;
    std::shared_ptr<TuchaFunuy> funuy_;
    std::shared_ptr<PartContainer> plate_;
    std::shared_ptr<vexel::DisplayNode> cancelZone_;
    vexel::Subscription angryCloud_;
    vexel::Subscription percent_;
};

}  // namespace nestora

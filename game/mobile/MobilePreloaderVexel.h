#pragma once
// The screen that covers the game while content downloads and while screens change.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class ColorQuad;
class ImageNode;
class RasterTextLabel;
}  // namespace vexel

namespace nestora {

class LoaderClipMobile;

/// The title picture with the logo of the language, a status text and either the progress
/// bar (nothing downloaded yet) or the spinner. It follows "loaderPercentChange" and
/// "loaderChangeText" on the game bus, re-centres on "stageResized", and when it leaves the
/// stage it lets go of everything and dispatches "preloaderRemoved".
class MobilePreloaderVexel : public vexel::DisplayGroup {
public:
    static constexpr int STATUS_DOWNLOAD_UPDATES = 0;
    static constexpr int STATUS_INSTALLING_UPDATES = 1;
    static constexpr int STATUS_LOADING_RESOURCES = 2;
    static constexpr int STATUS_MAP_INIT = 3;
    static constexpr int STATUS_GAME_START = 4;
    static constexpr double STATUS_TEXT_Y = 900;
    /// Room under the status line for the bar, in the title's units.
    static constexpr double BAR_ROOM = 90;
    /// Where the logo and the status line stand in a band the design's places miss (shares of
    /// the band from its top and from its bottom).
    static constexpr double LOGO_AT = 0.08;
    static constexpr double STATUS_AT = 0.3;

    /// The status text of a language and status code ("" for others).
    static std::string statusText(const std::string& lang, int status);

    /// Builds the screen; call start() once after make_shared to wire its listeners.
    MobilePreloaderVexel();
    ~MobilePreloaderVexel() override;
    void start();
    void setScaleAndPosition();

    /// The share of the gold bar shown, 0 to 100.
    double shownPercent() const { return (lastLoad + lastunzip) * 100; }
    bool barShown() const { return isPrcent; }
    bool spinnerShown() const { return loader_ != nullptr; }
    const std::string& shownText() const;
    /// The width of the empty bar and of the gold bar's visible part, in the screen's space.
    double barWidth() const;
    double goldVisibleWidth() const;

private:
    double containerScale();
    void buildProgressBar();
    /// Moves the logo and the status line into the part of the title the screen shows.
    void keepWordsOnScreen();
    /// The bar under the status line, wherever that stands.
    void placeBar();
    void onPercent(const nlohmann::json& data);
    void onText(const nlohmann::json& data);
    void refreshText();
    void destroy();

    std::string lang;
    std::shared_ptr<vexel::DisplayGroup> spContainer;
    std::shared_ptr<vexel::ImageNode> background_;
    std::shared_ptr<vexel::ImageNode> logo_;
    std::shared_ptr<LoaderClipMobile> loader_;
    std::shared_ptr<vexel::RasterTextLabel> text_;
    std::shared_ptr<vexel::ImageNode> barEmpty_;
    std::shared_ptr<vexel::ImageNode> barGold_;
    std::shared_ptr<vexel::DisplayGroup> goldHolder_;
    std::shared_ptr<vexel::ColorQuad> mask_;
    bool first = true;
    bool isPortraitOld = false;
    bool isPrcent = false;
    bool destroyed_ = false;
    int activeText = 0;
    double lastLoad = 0;
    double lastunzip = 0;
    vexel::Subscription resized_, percent_, textChange_, removed_;
};

}  // namespace nestora

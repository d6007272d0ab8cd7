/*
 * Shows the cover screen during loading: a title picture with a logo and a status line, plus
 * either an animated clip or a progress bar. The constructor builds the pictures, and start() then
 * chooses clip or bar and subscribes to the global bus. From there events drive it: a resize lays
 * it out again, percentages widen the gold strip, and text events change the status line. Leaving
 * the stage triggers destroy(), which ends the subscriptions and frees the parts. Picture and
 * words live in a scaled container, whereas the bar hangs directly on this node and has to be
 * aligned with them separately.
 */
#include "game/mobile/MobilePreloaderVexel.h"

#include <algorithm>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/BuiltinPictures.h"
#include "game/mobile/Config.h"
#include "game/mobile/LoaderClipMobile.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/RasterTextLabel.h"
#include "vexel/events/EventType.h"
#include "vexel/text/VectorText.h"

namespace nestora {

namespace {

constexpr double kDesign = 1024;

// Returns null when the picture cannot be loaded, so callers check before use; widthOf and
// heightOf count such a picture as 0.
std::shared_ptr<vexel::ImageNode> picture(const std::string& name) {
    auto texture = BuiltinPictures::load(name);
    if (!texture) return nullptr;
    auto image = std::make_shared<vexel::ImageNode>(texture);
    image->setSmoothing(true);
    return image;
}

double widthOf(const std::shared_ptr<vexel::ImageNode>& node) {
    return node ? node->width() : 0;
}
double heightOf(const std::shared_ptr<vexel::ImageNode>& node) {
    return node ? node->height() : 0;
}

}  // namespace

// A status out of range, or a language other than "en" and "ru", gives an empty line. Both tables
// hold five entries, so STATUS_GAME_START must not exceed 4 unless they grow too.
std::string MobilePreloaderVexel::statusText(const std::string& lang, int status) {
    static const char* en[] = {"Download updates", "Installing updates", "\u0421onnection...", "", ""};
    static const char* ru[] = {"Загрузка обновлений", "Установка обновлений", "Соединение...", "", ""};
    if (status < 0 || status > STATUS_GAME_START) return "";
    if (lang == "en") return en[status];
    if (lang == "ru") return ru[status];
    return "";
}

MobilePreloaderVexel::MobilePreloaderVexel() : lang(LangData::getLang()) {
    spContainer = std::make_shared<vexel::DisplayGroup>();
    background_ = picture("TITLE");
    if (background_) spContainer->addChild(background_);
    const double bw = widthOf(background_);
    const double bh = heightOf(background_);
    logo_ = picture("LOGO_" + lang);
    if (logo_) {
        // The shifts halve and quarter in whole units: the logo is centred across the picture,
        // with its top a quarter of the way down.
        logo_->setPosition(double(int64_t(bw - logo_->width()) >> 1), double(int64_t(bh) >> 2));
        spContainer->addChild(logo_);
    }
    // Bold DejaVu stands in for the bold Verdana of the design; it has the Cyrillic letters.
    text_ = std::make_shared<vexel::RasterTextLabel>(int(bw / 2), 35, "",
                                                     vexel::VectorText::latinFontPath(true), 26, 0xFFFFFF);
    text_->setBold(true);
    text_->setHAlign(vexel::HAlign::Center);
    text_->setPosition(double(int64_t(bw - bw / 2) >> 1), STATUS_TEXT_Y);
    // The label goes in last because start() inserts the clip just below the topmost child, which
    // keeps the words in front of it. It stays blank until the first percent or text event calls
    // refreshText().
    spContainer->addChild(text_);
    addChild(spContainer);
}

MobilePreloaderVexel::~MobilePreloaderVexel() = default;

void MobilePreloaderVexel::start() {
    // With content version 0 the bar is up from the start. Otherwise the clip runs, and
    // onPercent() swaps it for the bar if a percentage arrives.
    if (VersionGame::getContentVersion() == 0) {
        buildProgressBar();
    } else {
        loader_ = std::make_shared<LoaderClipMobile>();
        loader_->start();
        loader_->setPosition(double(int64_t(widthOf(background_)) >> 1),
                             double(int64_t(heightOf(background_)) >> 1));
        spContainer->addChildAt(loader_, int(spContainer->numChildren()) - 1);
    }
    setScaleAndPosition();
    auto& bus = VexelGlobalEventDispatcher::instance();
    resized_ = bus.addEventListener(EngineEvents::STAGE_RESIZED,
                                    [this](const GameEvent&) { setScaleAndPosition(); });
    percent_ = bus.addEventListener(EngineEvents::LOADER_PERCENT_CHANGE,
                                    [this](const GameEvent& e) { onPercent(e.data.data); });
    textChange_ = bus.addEventListener(EngineEvents::LOADER_CHANGE_TEXT,
                                       [this](const GameEvent& e) { onText(e.data.data); });
    removed_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) { destroy(); });
}

double MobilePreloaderVexel::containerScale() {
    const double current = spContainer->scaleX();
    // An applied scale is kept until the orientation flips. The test against 1 matters because
    // buildProgressBar() asks for the scale without applying it: in start() the container is then
    // still at 1, and setScaleAndPosition() must work the value out again.
    if (!first && current != 1 && Config::isPortrait == isPortraitOld) return current;
    double s = std::min(Config::stageWidth / kDesign, Config::stageHeight / kDesign);
    const double w = spContainer->width();
    const double h = spContainer->height();
    if (Config::isPortrait) {
        if (h > 0) s = h * s < Config::stageHeight ? Config::stageHeight / h : h / Config::stageHeight;
    } else if (w > 0) {
        // On a 2048 by 1536 stage with a container 1024 wide, s starts as min(2, 1.5) = 1.5. That
        // covers only 1536 of the 2048 units, so the result is 2048 / 1024 = 2.
        s = w * s < Config::stageWidth ? Config::stageWidth / w : w / Config::stageWidth;
    }
    first = false;
    isPortraitOld = Config::isPortrait;
    return s;
}

// The order matters: centring reads the container's size after scaling, the words need its final
// scale and position, and the bar is placed from the status line's final y.
void MobilePreloaderVexel::setScaleAndPosition() {
    spContainer->setScale(containerScale());
    spContainer->setPosition(
        double((int64_t(Config::stageWidth) >> 1) - (int64_t(spContainer->width()) >> 1)),
        double((int64_t(Config::stageHeight) >> 1) - (int64_t(spContainer->height()) >> 1)));
    keepWordsOnScreen();
    placeBar();
}

void MobilePreloaderVexel::keepWordsOnScreen() {
    const double s = spContainer->scaleY();
    if (s <= 0 || !text_) return;
    // The part of the title picture the screen shows, in the picture's units: a landscape
    // window shows a band across its middle, which the design's logo and status line miss.
    const double top = -spContainer->y() / s;
    const double bottom = (Config::stageHeight - spContainer->y()) / s;
    const double logoY = double(int64_t(heightOf(background_)) >> 2);
    // Logo and status line move together even if only one would be cut off. For a 1024 square
    // picture at scale 2 on a 2048 by 768 stage, the container's y is 384 - 1024 = -640, so the
    // screen shows 320 to 704 of the picture. The logo's usual 256 lies above that, and both are
    // placed within the band of 384 instead.
    const bool fits = logoY >= top && STATUS_TEXT_Y + BAR_ROOM <= bottom;
    const double band = bottom - top;
    if (logo_) logo_->setY(fits ? logoY : top + band * LOGO_AT);
    text_->setY(fits ? STATUS_TEXT_Y : bottom - band * STATUS_AT);
}

void MobilePreloaderVexel::placeBar() {
    if (!barEmpty_ || !text_) return;
    const double s = spContainer->scaleY();
    // The bar is not a child of the container, so the status line's y is converted to global
    // coordinates first. Only y is taken from it; x is the middle of the stage, which the bar's
    // centred pivot matches.
    const vexel::Point under = spContainer->localToGlobal({0, text_->y()});
    barEmpty_->setPosition(Config::stageWidth / 2, under.y + barEmpty_->height() / 2 + 5 * s);
    if (goldHolder_ && barGold_)
        goldHolder_->setPosition(barEmpty_->x() - barGold_->width() / 2, barEmpty_->y());
}

void MobilePreloaderVexel::buildProgressBar() {
    if (barEmpty_) return;
    barEmpty_ = picture("PROGRES_1");
    barGold_ = picture("PROGRES_2");
    // The two pictures are used together or not at all. Clearing both keeps barEmpty_ null, so the
    // next percentage tries again.
    if (!barEmpty_ || !barGold_) {
        barEmpty_.reset();
        barGold_.reset();
        return;
    }
    const double s = containerScale();
    // The pivot is in unscaled texture units, hence the texture's width and not the displayed one.
    barEmpty_->setPivotX(barEmpty_->texture()->width() / 2);
    barEmpty_->setScale(s / 2);
    addChild(barEmpty_);
    barGold_->setScale(s / 2);
    goldHolder_ = std::make_shared<vexel::DisplayGroup>();
    goldHolder_->addChild(barGold_);
    placeBar();
    // The gold strip starts fully hidden behind a mask of width 0. The holder is left unscaled, so
    // the mask is measured in the same units as the scaled bar widths.
    mask_ = std::make_shared<vexel::ColorQuad>(0, barGold_->height(), 0x000000);
    goldHolder_->setMask(mask_);
}

void MobilePreloaderVexel::onPercent(const nlohmann::json& data) {
    if (!data.is_object() || !data.contains("percent") || !data["percent"].is_number()) return;
    // Download and unpacking each fill at most half of the bar at 100 percent: a "zip" value of 80
    // is stored as 40, and any other type goes into the second half's value.
    const double half = data["percent"].get<double>() / 2;
    if (data.value("type", std::string()) == "zip")
        lastLoad = half;
    else
        lastunzip = half;
    if (!barEmpty_) {
        if (loader_) {
            loader_->removeFromParent(true);
            loader_.reset();
        }
        buildProgressBar();
    }
    if (mask_ && barEmpty_) {
        // At a shown percentage of 40, a bar 300 wide opens the mask to 120.
        mask_->setSize(shownPercent() * barEmpty_->width() / 100, barGold_->height());
        // The gold strip joins the display list once, at the first percentage, above the empty bar
        // added earlier.
        if (!isPrcent) {
            addChild(goldHolder_);
            isPrcent = true;
        }
    }
    refreshText();
}

void MobilePreloaderVexel::onText(const nlohmann::json& data) {
    // A message without a numeric type leaves the current status as it was.
    if (data.is_object() && data.contains("type") && data["type"].is_number())
        activeText = data["type"].get<int>();
    refreshText();
}

void MobilePreloaderVexel::refreshText() {
    if (text_) text_->setText(statusText(lang, activeText));
}

const std::string& MobilePreloaderVexel::shownText() const {
    static const std::string none;
    return text_ ? text_->text() : none;
}

double MobilePreloaderVexel::barWidth() const {
    return barEmpty_ ? barEmpty_->width() : 0;
}

double MobilePreloaderVexel::goldVisibleWidth() const {
    if (!mask_ || !isPrcent) return 0;
    // The mask is sized from the empty bar, which may be wider than the gold picture, so the
    // result is capped at the gold's own width.
    return std::min(mask_->width(), barGold_->width());
}

// Runs once; later calls return at the flag. The subscriptions go first, so no bus event can reach
// the parts while they are being freed, and the mask is detached before its holder is released.
void MobilePreloaderVexel::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    resized_.reset();
    percent_.reset();
    textChange_.reset();
    removed_.reset();
    if (goldHolder_) goldHolder_->setMask(nullptr);
    removeChildren(0, -1, true);
    spContainer->removeChildren(0, -1, true);
    background_.reset();
    logo_.reset();
    loader_.reset();
    barEmpty_.reset();
    barGold_.reset();
    // The holder may never have been added to this node if no percentage came, so removing the
    // children alone would not release it.
    goldHolder_.reset();
    mask_.reset();
    first = true;
    // Sent last, when the pictures and the bar are already gone, so a listener must not expect to
    // measure them.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PRELOADER_REMOVED);
    Log::add("preloaderFinish");
}

}  // namespace nestora

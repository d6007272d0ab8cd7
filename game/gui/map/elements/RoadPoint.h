#pragma once
// A level's badge on the saga map's road.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

class StarsAnimation;

/// The road point of one level (layout "ROAD_POINT", labels "pause", "new_level_animation",
/// "new_level_stop", "stars_completed"): the candy in the level's colour (grey while locked),
/// the global number, the stars won, and on the player's current level the light and the
/// fly-stars. `setMapDot` decides its state once; a tap on a point that is not locked asks for
/// the level's start dialog.
class RoadPoint : public BaseVexelDialog {
public:
    static inline const std::string KEY = "ROAD_POINT";
    static constexpr int LONG = 0;
    static constexpr int LOCK = 1;
    static constexpr int CAN_PLAY = 2;
    static constexpr int PASSED = 3;
    static constexpr int NEW_LOCATION = 4;
    static constexpr int OFFSET_AVTAR_X = 80;
    static constexpr int OFFSET_AVTAR_Y = 20;
    static constexpr int MINJ_MOVE = 6;
    static const std::vector<int32_t> _EXCEPTIONS_OF_AVATAR_POSITION;
    static const std::vector<int32_t> EXPTION_FIREN_DEFAULT;
    /// The point of the player's current level, last set up.
    static inline std::weak_ptr<RoadPoint> LAST_POINT_ON_MAP;

    /// Where the photos stand beside the point of a level: +1 / -1 for right / left and the
    /// vertical direction.
    struct PhotoSide {
        int side = 1;
        int direction = 1;
    };
    static PhotoSide photoSide(int32_t location, int32_t level);
    /// Whether a photo at `photo` (from the point of `level`) would cover the stars of the road
    /// point before or after it in the player's location.
    static bool photoCoversNeighbourStars(int32_t level, vexel::Point photo);
    /// A photo there covers no neighbour's stars and stands within the road's width.
    static bool photoStandsWell(int32_t level, vexel::Point photo);

    RoadPoint();

    void setMapDot(int32_t location, int32_t level, const std::string& colour, bool flag = true);
    void start();
    void stop();
    void stopTicking() override { stop(); }
    void startTicking() override { start(); }
    void resizeElement();
    void destructor() override;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void touch(const vexel::TouchEvent& event) override;
    void setDialogPosition(bool) override {}
    void setPositionForDialog() override {}
    void calculateScale() override {}

    int type() const { return _type; }
    int32_t location() const { return _location; }
    int32_t level() const { return _level; }
    const std::string& levelColor() const { return _levelColor; }
    bool isPassed() const { return _isPassed; }
    StarsAnimation* stars() const { return _stars.get(); }
    /// The player's photo offset at this point.
    vexel::Point photoOffset() const;

    int32_t activePosition = 0;
    int32_t myPosition = 0;
    int vectorOffsetMove = 1;
    bool moveHend = false;

private:
    int decideState() const;
    void setUp();
    void addPhotos(bool withMyPhoto, bool travelling);
    void flattenIfAllowed();
    void onNewLevelReached();
    void swapNumberAndLight();
    bool isCurrentLevel() const;
    bool isGolden() const { return _levelColor == "GOLDEN_CANDY"; }

    int32_t _location = 0;
    int32_t _level = 0;
    std::string _levelColor;
    int _type = LOCK;
    bool _won = false;
    int _levelStars = 0;
    bool _hasAvatar = false;
    bool _isPassed = false;
    bool _configured = false;
    bool _flattenable = false;
    std::shared_ptr<StarsAnimation> _stars;
    std::shared_ptr<BaseVexelDialog> _flystars;
    std::shared_ptr<BaseVexelDialog> _starlight;
    vexel::Subscription newLevelOver_;
};

}  // namespace nestora

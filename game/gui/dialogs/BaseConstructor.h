#pragma once
// The layout player: plays a frame-clip layout and keeps one display object per part name.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/dialogs/GuiPosition.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

/// The container of one part: named after the part, holding the part's object as its only
/// child. The layout's values move this container, never the object inside.
class PartContainer : public vexel::DisplayGroup {
public:
    explicit PartContainer(const std::string& partName) { setName(partName); }
    /// The part's object, or null.
    std::shared_ptr<vexel::DisplayNode> object() const { return numChildren() > 0 ? getChildAt(0) : nullptr; }
};

/// Base of every layout-driven screen piece (dialogs, panels, elements, effects). The class
/// gives its layout key to the constructor; without a layout object the layout is fetched
/// by that key ("_V" in portrait, "_H" in landscape). Frame passes run once per display frame
/// while the player is on the stage and playing; the kinds of player fill `tick`.
///
/// Create players with std::make_shared. Taking a player off the stage destroys it unless
/// `isMustRemove` is false. A layout that is missing or malformed makes the constructor throw
/// LayoutError before anything is registered.
class BaseConstructor : public vexel::DisplayGroup {
public:
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;
    using Callback = std::function<void()>;

    static inline const std::string HIDE = "hide";
    static inline const std::string SHOW = "SHOW";
    static inline const std::string ENED = "ened";
    static inline const std::string KEY_FINISH = "finish";
    static inline const std::string KEY_PAUSE = "pause";
    /// The longest tap, in seconds.
    static constexpr double MIN_TIME = 0.3;
    static constexpr int DEFAULT_TEXT_BOX = 50;

    /// `layout` null: fetched by `key`. Scale flag and placements as in GuiPosition.
    BaseConstructor(std::string key, std::shared_ptr<const nlohmann::json> layout,
                    bool scaleTypeDialog = false, std::string dialogPositionH = GuiPosition::CENTER,
                    std::string dialogPositionW = GuiPosition::CENTER);
    ~BaseConstructor() override;

    // Registry of live players by layout key, and the global tap switch.
    static const std::map<std::string, BaseConstructor*>& dialogsList();
    static bool lisTouch;
    /// Empties the registry and switches taps on again (tests start clean).
    static void resetStatics();

    std::string dialogKey;
    std::string typeShow;  // "" (none), "SHOW", "hide", "ened"
    std::string states;
    int totalFrame = 0;
    int stopTick = -1;
    std::string dialogPositionH;
    std::string dialogPositionW;
    bool scaleTypeDialog = false;
    bool isMustRemove = true;
    bool _useSmartClean = false;

    /// The played layout (null after destruction).
    const std::shared_ptr<const FrameLayout>& layout() const { return layout_; }
    const nlohmann::json& info() const;
    const nlohmann::json& data() const;
    bool isDestroyed() const { return destroyed_; }
    /// Frame passes are scheduled.
    bool isPlaying() const { return framePasses_.active(); }

    // Virtual operations.
    virtual void addEfectBtn() {}
    virtual const std::vector<std::string>& btnEffectExceptionList() const;
    virtual std::vector<NodePtr> getTextFieldForAJellyButton(const std::string&) { return {}; }
    virtual void setDialogPosition(bool flag = false);
    virtual void ResetFrameData(std::shared_ptr<const nlohmann::json> layout);
    virtual void RotateDlg() {}
    virtual void Rotate(std::shared_ptr<const nlohmann::json>) {}
    virtual void destructor();
    virtual void deleteChild(const std::string& partName);
    virtual bool elementIsEnabledToAdd(const std::string&) { return true; }
    virtual NodePtr createText(const std::string& partName, int index);
    virtual void show(const std::string& stopLabel = KEY_FINISH, Callback callback = nullptr,
                      const std::string& startLabel = "default");
    virtual void showFrame(int frame, Callback callback = nullptr);
    virtual void showActiveState();
    virtual void hide(Callback callback = nullptr);
    virtual void bgPosition();
    virtual void setPositionForDialog();
    virtual void calculateScale();
    virtual void showErrorElement(const std::string&, const std::string&) {}
    virtual void animationBtn(vexel::DisplayNode& object);
    virtual void soundOn();
    virtual void soundOff();
    virtual void musicOn();
    virtual void musicOff();
    /// The tapped object (the named parent of the hit object) or null.
    virtual vexel::DisplayNode* activeTouch(const vexel::TouchEvent& event);
    virtual void validCloseDialog(const vexel::TouchEvent&) {}
    virtual void closeDialog() {}
    virtual void setTouchElement(const std::string& partName, bool on = true);
    virtual void setTouchAllElemetns();
    virtual void touch(const vexel::TouchEvent& event);
    virtual bool exceptionNamElements(const std::string& partName);
    virtual void onTouchHeader(const std::string&) {}
    virtual void onTouchHeaderObject(vexel::DisplayNode&) {}
    virtual void tick() {}
    virtual void seekAndStop(int frame);
    virtual void seekAndPlay(int frame);
    virtual int getFrameByLabel(const std::string& label);
    const std::shared_ptr<vexel::DisplayGroup>& gameElement() const { return gameElement_; }
    virtual void clear();
    virtual bool notDeliteInSmatrClear(const std::string&) { return false; }
    virtual void onItemRemovedOnSmartClean(const std::string&) {}
    virtual bool hasElemAtNextFrame(const std::string& partName);
    virtual void setMaxIndex(const std::string& partName);
    const std::shared_ptr<vexel::DisplayGroup>& dialog() const { return dialog_; }
    void setDialog(std::shared_ptr<vexel::DisplayGroup> container) { dialog_ = std::move(container); }
    int curFrame() const { return curFrame_; }
    virtual void setCurFrame(int frame) { curFrame_ = frame; }
    bool btnAnimationEnabled() const { return btnAnimationEnabled_; }
    virtual void setBtnAnimationEnabled(bool on);
    virtual void onNewElementAdded(const std::string&) {}

    /// The part container of that name in the inner (or else the in-game) container.
    std::shared_ptr<PartContainer> part(const std::string& partName) const;

protected:
    /// Schedules one frame pass per display frame (no effect while scheduled).
    void resumeFramePasses();
    void stopFramePasses();
    /// Makes the in-game container (game elements, before their first pass).
    void makeGameElementContainer();

    // Pieces of the frame passes.
    static std::shared_ptr<PartContainer> findPart(const vexel::DisplayGroup& container,
                                                   const std::string& name);
    /// Wraps the object in a new part container at the bottom of the container.
    std::shared_ptr<PartContainer> insertPart(vexel::DisplayGroup& container, const std::string& name,
                                              const NodePtr& object);
    /// Moves an object by minus half its width and height (whole pixels rounded down).
    static void centreObject(vexel::DisplayNode& object);
    /// Position, scale and opacity of an entry (rotation is the kind's).
    static void applyPlacement(vexel::DisplayNode& part, const FramePart& entry, double dx, double dy);
    static void applyRotation(vexel::DisplayNode& part, const FramePart& entry);
    /// The tap listener on a part's object.
    void listenForTaps(vexel::DisplayNode& object);
    /// Stops a frame clip at its first picture (a frame selector).
    static void stopClip(const NodePtr& object);
    static bool isMultiFrameClip(const NodePtr& object);
    double halfStageWidth() const;
    double halfStageHeight() const;

    std::shared_ptr<const FrameLayout> layout_;
    std::shared_ptr<vexel::DisplayGroup> dialog_;
    std::shared_ptr<vexel::DisplayGroup> gameElement_;
    int curFrame_ = 1;
    bool btnAnimationEnabled_ = true;
    std::optional<double> tapStart_;
    bool destroyed_ = false;

private:
    void destroyContainer(std::shared_ptr<vexel::DisplayGroup>& container, bool withListeners);
    void onRemovedFromStage();
    static std::map<std::string, BaseConstructor*>& registry();

    vexel::Subscription framePasses_;
};

}  // namespace nestora

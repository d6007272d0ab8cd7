#pragma once
// The pet's naming and paid renaming.

#include <memory>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

class NativeInputTextfield;

/// The name typed into a native field over "TEXT_INPUT". Outside the nursery it is the free
/// first naming, which then opens the nursery; inside it the rename for `BalanceData::buy_name_pet`
/// eggs, through the egg shop when they are lacking. Names shorter than 2 or the default text
/// are refused by putting the default back.
class MenuPetsname : public BaseVexelDialog {
public:
    static inline const std::string TOUCH_NAME = "PETNAME_TOUCH";

    explicit MenuPetsname(DialogDataPtr record = nullptr);

    void start() {
        show(KEY_PAUSE, [this] { onOpened(); });
    }
    /// Rename while the nursery is open.
    static bool isRename();
    /// Whether a name may be given (2 characters or more, not the default text).
    static bool acceptsName(const std::string& name);
    const std::shared_ptr<NativeInputTextfield>& inputField() const { return field_; }
    const std::shared_ptr<vexel::ColorQuad>& touchRect() const { return touch_; }
    /// The confirm button's work.
    void confirm();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void closeDialog() override;
    void hide(Callback callback = nullptr) override;
    void RotateDlg() override;
    void destructor() override;

private:
    void onOpened();
    void placeField();
    void sendRename(const std::string& name, bool closeNow);
    void onRenameReply(const std::string& name, const std::string& reply);
    void removeField();

    DialogDataPtr record_;
    std::shared_ptr<NativeInputTextfield> field_;
    std::shared_ptr<vexel::ColorQuad> touch_;
    std::optional<vexel::Point> inputPosition_;
    bool closing_ = false;
};

}  // namespace nestora

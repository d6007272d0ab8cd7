#pragma once
// The golden levels' slot of the field border.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "NEXTCUBE": played from the data object stored under exactly "NEXTCUBE" (the usual
/// orientation key when there is none). It refuses every part of its layout, so it shows
/// nothing; it only holds the golden levels' place in the border.
class NextCube : public BaseVexelDialog {
public:
    static inline const std::string KEY = "NEXTCUBE";

    NextCube();

    void RotateDlg() override {}
    bool elementIsEnabledToAdd(const std::string&) override { return false; }
};

}  // namespace nestora

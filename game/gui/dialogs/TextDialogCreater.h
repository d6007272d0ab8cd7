#pragma once
// Changes the text of a named text part of a built layout, in one of seven modes.

#include <string>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Fills text parts from language texts with one value in place of the placeholder. Stateless.
class TextDialogCreater final {
public:
    TextDialogCreater() = delete;
    static inline const std::string SET_ZERO = "{0}";
    static inline const std::string SET_THIS = "this";
    static inline const std::string SET_THIS_AS = "as";
    static inline const std::string SET_ZERO_AS = "cz";
    static inline const std::string JEL_SET_TEXT = "jlz";
    static inline const std::string JIL_ADD = "setjl";
    static inline const std::string UPDATE = "UPDATE";

    /// `container` holds the part (a child named `partName`) whose first child is its label.
    static void setText(vexel::DisplayGroup* container, const std::string& dialogKey,
                        const std::string& partName, const std::string& langKey, const std::string& value,
                        const std::string& mode);

    /// The text cut at "{", "|" and "}", the second piece replaced by the value (when `replace`),
    /// joined by a space at each seam that has none; a text without those characters gets the
    /// value after a space.
    static std::string fillPlaceholder(const std::string& text, const std::string& value,
                                       bool replace = true);
    /// Line breaks of the tips text (a count of 23 per character, a break at 650).
    static std::string wrapTips(const std::string& text);
};

}  // namespace nestora

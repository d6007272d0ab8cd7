/*
 * Finds a named part inside a container and changes its text. setText picks by mode where the text
 * comes from (a language table entry or the value itself) and whether the existing label is
 * updated in place or replaced by one newly built at a known size. Placeholder filling works on
 * text pieces cut at the marks, and the text reaches the label only after it is complete. No state
 * is kept between calls.
 */
#include "game/gui/dialogs/TextDialogCreater.h"

#include <cmath>
#include <vector>

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "protocol/Utf16.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/TextLabel.h"

namespace nestora {

namespace {

// Marks are dropped and empty pieces are kept: "Level {0}" gives "Level ", "0" and "", so the
// digit between the braces is piece 1.
std::vector<std::string> cut(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '{' || c == '|' || c == '}')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

bool hasPlaceholderMark(const std::string& text) {
    return text.find_first_of("{|}") != std::string::npos;
}

std::shared_ptr<vexel::DisplayNode> newLabel(const std::string& text, const std::string& styleName,
                                             const std::string& dialogKey, int width, int height) {
    std::shared_ptr<vexel::DisplayNode> label;
    if (ScreenSources::language() == FontManager::JP)
        label = FontManager::getJpText(text, styleName, dialogKey, width, height);
    else
        label = FontManager::createLabelForDialogs(text, styleName, dialogKey, width, height);
    label->setPivotX(std::floor(width / 2.0));
    label->setPivotY(std::floor(height / 2.0));
    return label;
}

void pulse(vexel::DisplayNode& label) {
    auto node = label.shared_from_this();
    std::weak_ptr<vexel::DisplayNode> weak = node;
    vexel::Animator::shared()
        .tween(node, 200, vexel::Transition::EaseInOutQuad)
        ->scaleTo(1.15)
        .onComplete([weak] {
            if (auto l = weak.lock()) l->setScale(1);
        });
}

void setLabelText(vexel::DisplayNode& label, const std::string& partName, std::string text) {
    if (partName == "TEXT_TIPS") text = TextDialogCreater::wrapTips(text);
    if (auto* bitmap = dynamic_cast<vexel::TextLabel*>(&label))
        bitmap->setText(text);
    else if (auto* raster = dynamic_cast<RasterText*>(&label))
        raster->setText(text);
    else
        return;
    if (partName == "TEXT_TUCHA" || partName == "TEXT_SCORE_NUM_INGAME" ||
        partName == "TEXT_INGAME_MOVES_NUM" || partName == "TEXT_BIRDS_PANEL")
        pulse(label);
}

// Puts a new label over the part and lets the old one go.
void replaceLabel(vexel::DisplayGroup& part, std::shared_ptr<vexel::DisplayNode> label) {
    // Taken before the new label goes in; if it was the only child, its removal moves the new one
    // up to index 0, where setText looks for the label.
    auto old = part.getChildAt(0);
    part.addChild(std::move(label));
    if (old) {
        part.removeChild(old.get());
        old->dispose();
    }
}

}  // namespace

std::string TextDialogCreater::fillPlaceholder(const std::string& text, const std::string& value,
                                               bool replace) {
    // "Level{0}" with 5 becomes "Level", "5", "" and joins to "Level 5 ": the empty last piece
    // still gets its space.
    auto pieces = cut(text);
    if (replace) {
        if (pieces.size() < 2)
            pieces.push_back(value);
        else
            pieces[1] = value;
    }
    // A space at each seam keeps the value off the words of a text written tight around its
    // placeholder ("Level{0}"); a seam that has one already (the table's "Level {0}") takes
    // no second.
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool spaced =
            (!joined.empty() && joined.back() == ' ') || (!pieces[i].empty() && pieces[i].front() == ' ');
        if (i && !spaced) joined += ' ';
        joined += pieces[i];
    }
    return joined;
}

std::string TextDialogCreater::wrapTips(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if (c == ' ')
            words.emplace_back();
        else
            words.back() += c;
    }
    // Spaces are not counted. A word of 29 units (29 * 23 = 667), or a run of words adding up to
    // that, passes the limit, while 28 units (644) do not.
    int64_t count = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // Characters as the text's 16-bit units count them, not bytes: a Cyrillic letter is one.
        count += 23 * static_cast<int64_t>(protocol::toUtf16(words[i]).size());
        if (count >= 650) {
            // The break goes after the word before the one that passed the limit, and that word's
            // own length is not carried into the new count. A first word that is too long gets no
            // break before it.
            if (i > 0) words[i - 1] += '\n';
            count = 0;
        }
    }
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) joined += ' ';
        joined += words[i];
    }
    return joined;
}

void TextDialogCreater::setText(vexel::DisplayGroup* container, const std::string& dialogKey,
                                const std::string& partName, const std::string& langKey,
                                const std::string& value, const std::string& mode) {
    if (!container) return;
    auto found = std::dynamic_pointer_cast<vexel::DisplayGroup>(container->getChildByName(partName));
    if (!found) return;
    auto label = found->getChildAt(0);
    if (mode == SET_ZERO || mode == SET_THIS || mode == UPDATE) {
        if (!label) return;
        // The text key differs by mode: SET_ZERO looks up the part's own name, UPDATE looks up the
        // value, and SET_THIS shows the value as given.
        std::string text = mode == SET_ZERO   ? fillPlaceholder(ScreenSources::text(partName), value)
                           : mode == SET_THIS ? value
                                              : ScreenSources::text(value);
        setLabelText(*label, partName, text);
    } else if (mode == SET_THIS_AS) {
        // Sized by the part, so this mode does not need an old label to measure.
        int w = static_cast<int>(found->width()), h = static_cast<int>(found->height());
        replaceLabel(*found, newLabel(ScreenSources::text(value), partName, dialogKey, w, h));
    } else if (mode == SET_ZERO_AS) {
        if (!label) return;
        std::string text = ScreenSources::text(langKey);
        // An empty value leaves the placeholder's digit, cut out and spaced like a value.
        text = fillPlaceholder(text, value, !value.empty());
        int w = static_cast<int>(label->width()), h = static_cast<int>(label->height());
        replaceLabel(*found, newLabel(text, partName, dialogKey, w, h));
    } else if (mode == JEL_SET_TEXT) {
        if (!label) return;
        std::string text = ScreenSources::text(langKey);
        // Checked first because fillPlaceholder would append the value, or a bare space, to a text
        // without marks.
        if (hasPlaceholderMark(text)) text = fillPlaceholder(text, value);
        if (auto& fn = ScreenSources::get().setTextTileData) fn(*label, text);
    } else if (mode == JIL_ADD) {
        // Here langKey serves as the style name, the label is added beside what the part holds,
        // and the part stops taking touches.
        found->addChild(
            newLabel(value, langKey, dialogKey, FontManager::DEFAULT_SIZE, FontManager::DEFAULT_SIZE));
        found->setTouchable(false);
    }
}

}  // namespace nestora

/*
 * Keeps text as code points and turns it into lines, caret places and line textures on demand.
 * Changes that affect the layout go through invalidate(), and readers call ensureLayout() first,
 * so several changes in a row cost one rebuild. Keys go to the edit handler, then to the movement
 * handler, while typed characters arrive separately as text and are filtered by insertTyped.
 * Drawing, hit testing and scrolling share the same line, alignment and scroll arithmetic, so they
 * have to be changed together.
 */
#include "vexel/native/NativeTextField.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "vexel/native/NativeShape.h"
#include "vexel/services/SystemServices.h"
#include "vexel/text/Utf8.h"

namespace vexel {

namespace {

constexpr uint32_t kSelectionRgb = 0x99C9FF;
constexpr char32_t kMask = U'*';

std::u32string decode(const std::string& utf8) {
    const auto cps = decodeUtf8(utf8);
    return {cps.begin(), cps.end()};
}

bool sameKey(const std::string& key, const char* name) {
    size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i >= key.size()) return false;
        if (std::tolower(static_cast<unsigned char>(key[i])) !=
            std::tolower(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    // The length test rejects keys that merely begin with the name. The casts above matter because
    // tolower is undefined for negative char values, which UTF-8 bytes can be.
    return i == key.size();
}

bool shortcut(uint32_t modifiers) {
    return (modifiers & (NativeKeys::Ctrl | NativeKeys::Meta)) != 0;
}

// Keys a focused editable field leaves to the application.
bool passesThrough(const std::string& key) {
    if (sameKey(key, "Escape") || sameKey(key, "Tab") || sameKey(key, "AC Back")) return true;
    // A digit after the F marks a function key such as "F5"; a lone "F" is a letter being typed
    // and stays with the field.
    return key.size() >= 2 && (key[0] == 'F' || key[0] == 'f') &&
           std::isdigit(static_cast<unsigned char>(key[1]));
}

}  // namespace

NativeTextField::NativeTextField(double width, double height) : width_(width), height_(height) {}

void NativeTextField::setText(const std::string& utf8) {
    text_ = decode(utf8);
    // Dropping carriage returns first makes "\r\n" a single break, which a single-line field then
    // shows as one space.
    std::erase(text_, U'\r');
    if (!multiline_) std::replace(text_.begin(), text_.end(), U'\n', U' ');
    anchor_ = caret_ = text_.size();
    // The view returns to the start although the caret is at the end, so a long text shows its
    // beginning until the caret is next moved or the text edited.
    scrollX_ = scrollY_ = 0;
    invalidate();
}

std::string NativeTextField::text() const {
    return nativeUtf8(text_);
}

void NativeTextField::appendText(const std::string& utf8) {
    auto added = decode(utf8);
    std::erase(added, U'\r');
    if (!multiline_) std::replace(added.begin(), added.end(), U'\n', U' ');
    // Growth at the end leaves anchor, caret and scroll valid, so they stay where the user had
    // them.
    text_ += added;
    invalidate();
}

void NativeTextField::setStyle(const NativeTextStyle& style) {
    // The colour is a tint of the drawn lines: only the other settings need new drawings.
    NativeTextStyle uncoloured = style;
    uncoloured.colour = style_.colour;
    const bool redraw = !(uncoloured == style_);
    style_ = style;
    if (redraw) invalidate();
}

void NativeTextField::setSize(double width, double height) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
    invalidate();
}

double NativeTextField::width() const {
    // With word wrap the width is an input of the layout, so it cannot be derived from the lines.
    if (!autoSize_ || wordWrap_) return width_;
    ensureLayout();
    return std::ceil(contentWidth_) + 2 * kPadding;
}

double NativeTextField::height() const {
    if (!autoSize_) return height_;
    ensureLayout();
    return static_cast<double>(lines_.size()) * lineHeight_ + 2 * kPadding;
}

void NativeTextField::setAutoSize(bool on) {
    autoSize_ = on;
    invalidate();
}

void NativeTextField::setMultiline(bool on) {
    multiline_ = on;
    // One character replaces one, so caret and anchor stay valid. Switching multiline on again
    // does not bring the breaks back.
    if (!on) std::replace(text_.begin(), text_.end(), U'\n', U' ');
    invalidate();
}

void NativeTextField::setWordWrap(bool on) {
    wordWrap_ = on;
    invalidate();
}

void NativeTextField::setSelectable(bool on) {
    selectable_ = on;
}

void NativeTextField::setEditable(bool on) {
    editable_ = on;
}

void NativeTextField::setPassword(bool on) {
    password_ = on;
    invalidate();
}

void NativeTextField::setRestrict(const std::string& pattern) {
    restrict_.clear();
    const auto cps = decode(pattern);
    bool excluded = false;
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c == U'^') {
            excluded = !excluded;
            continue;
        }
        if (c == U'\\' && i + 1 < cps.size()) c = cps[++i];
        char32_t to = c;
        if (i + 2 < cps.size() && cps[i + 1] == U'-') {
            i += 2;
            to = cps[i];
            if (to == U'\\' && i + 1 < cps.size()) to = cps[++i];
        }
        restrict_.push_back({std::min(c, to), std::max(c, to), excluded});
    }
}

bool NativeTextField::allowed(char32_t c) const {
    if (restrict_.empty()) return true;
    // Without an included range first, everything not excluded is allowed.
    bool ok = restrict_.front().excluded;
    // The last matching range wins. With "a-z^q", "q" is first accepted by a..z and then refused.
    // With "^q" the start value is true, so "x" passes without matching anything.
    for (const Range& r : restrict_) {
        if (c >= r.from && c <= r.to) ok = !r.excluded;
    }
    return ok;
}

void NativeTextField::setSelection(size_t anchor, size_t caret) {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
    blinkMs_ = 0;
    keepCaretVisible();
}

void NativeTextField::selectAll() {
    setSelection(0, text_.size());
}

std::string NativeTextField::selectedText() const {
    return nativeUtf8(std::u32string_view(text_).substr(selectionBegin(), selectionEnd() - selectionBegin()));
}

bool NativeTextField::copySelection() {
    if (password_ || selectionBegin() == selectionEnd()) return false;
    return SystemServices::instance().setClipboardText(selectedText());
}

bool NativeTextField::replaceSelection(const std::string& utf8) {
    return insertTyped(decode(utf8));
}

bool NativeTextField::insertTyped(const std::u32string& typed) {
    std::u32string kept;
    for (char32_t c : typed) {
        // The conditional covers the whole || expression: a line break is judged by multiline_
        // alone, other control characters, tab included, are dropped. Line breaks also skip the
        // restrict test below.
        if (c == U'\n' ? !multiline_ : c < 0x20 || c == 0x7F) continue;
        if (c != U'\n' && !allowed(c)) continue;
        kept.push_back(c);
    }
    const size_t begin = selectionBegin(), end = selectionEnd();
    if (maxChars_ > 0) {
        // The selection is about to go, so it does not count against the limit: with a limit of
        // 10, 9 characters and 3 of them selected, 4 may come in. A text already over the limit
        // gives room 0 instead of wrapping below zero.
        const size_t others = text_.size() - (end - begin);
        const size_t room = maxChars_ > others ? maxChars_ - others : 0;
        if (kept.size() > room) kept.resize(room);
    }
    // Typing that is refused altogether leaves the selection as it was.
    if (kept.empty() && (begin == end || !typed.empty())) return false;
    // Nothing kept gets this far only when the input itself was empty and a selection exists; the
    // replacement then deletes the selection.
    text_.replace(begin, end - begin, kept);
    anchor_ = caret_ = begin + kept.size();
    // Must come before keepCaretVisible, which would otherwise look the new caret up in the old
    // lines.
    invalidate();
    keepCaretVisible();
    return true;
}

void NativeTextField::eraseRange(size_t begin, size_t end) {
    text_.erase(begin, end - begin);
    anchor_ = caret_ = begin;
    invalidate();
    keepCaretVisible();
}

bool NativeTextField::caretShown() const {
    if (!focused_ || !editable_ || anchor_ != caret_) return false;
    // At 1250 ms the remainder is 250 and the caret shows; at 1700 ms it is 700 and the caret is
    // hidden.
    return std::fmod(blinkMs_, 2 * kBlinkHalfMs) < kBlinkHalfMs;
}

// lines_ and shown_ keep their old contents while the per-line caches are emptied, so the caches
// must not be indexed before ensureLayout has sized them again.
void NativeTextField::invalidate() {
    layoutValid_ = false;
    drawn_.clear();
    drawnValid_.clear();
    positions_.clear();
}

void NativeTextField::ensureLayout() const {
    if (layoutValid_) return;
    auto& engine = NativeTextEngine::instance();
    // The mask has one character per code point, so indices into shown_ and text_ stay
    // interchangeable.
    shown_ = password_ ? std::u32string(text_.size(), kMask) : text_;
    // A width of 0 is passed for no wrapping, so a very narrow wrapping field is held at 1: a
    // width of 3 would give -1.
    const double wrap = wordWrap_ ? std::max(1.0, width_ - 2 * kPadding) : 0.0;
    lines_ = layoutNativeText(shown_, style_, multiline_, wrap, engine);
    // Negative leading could bring the height to zero or below, and indexAtPoint divides by it.
    lineHeight_ = std::max(1.0, engine.lineHeight(style_) + style_.leading);
    contentWidth_ = 0;
    for (const auto& line : lines_) contentWidth_ = std::max(contentWidth_, line.width);
    drawn_.assign(lines_.size(), nullptr);
    drawnValid_.assign(lines_.size(), false);
    positions_.assign(lines_.size(), {});
    layoutValid_ = true;
}

double NativeTextField::lineHeight() const {
    ensureLayout();
    return lineHeight_;
}

const std::vector<NativeTextLine>& NativeTextField::lines() {
    ensureLayout();
    return lines_;
}

double NativeTextField::alignOffset(const NativeTextLine& line) const {
    // In a field 100 wide the inner width is 96, so a line of 40 starts at 28 when centred and at
    // 56 when right-aligned. Lines wider than that start at 0, where scrolling can still reach
    // their beginning.
    const double inner = (autoSize_ && !wordWrap_) ? contentWidth_ : width_ - 2 * kPadding;
    switch (style_.align) {
        case HAlign::Left:
            break;
        case HAlign::Center:
            return std::max(0.0, (inner - line.width) / 2);
        case HAlign::Right:
            return std::max(0.0, inner - line.width);
    }
    return 0;
}

double NativeTextField::lineLeft(const NativeTextLine& line) const {
    return kPadding + alignOffset(line) - scrollX_;
}

// Positions are relative to the line's own start, without padding, alignment or scroll, so
// scrolling does not make them stale. The reference lasts until the next invalidate(); filling
// another line's entry does not disturb it.
const std::vector<double>& NativeTextField::positionsOf(size_t lineIndex) {
    ensureLayout();
    auto& cached = positions_.at(lineIndex);
    if (cached.empty()) {
        cached = nativeCaretPositions(shown_, lines_[lineIndex], style_, NativeTextEngine::instance());
    }
    return cached;
}

std::vector<double> NativeTextField::caretXPositions(size_t lineIndex) {
    ensureLayout();
    if (lineIndex >= lines_.size()) return {};
    std::vector<double> out = positionsOf(lineIndex);
    const double left = lineLeft(lines_[lineIndex]);
    for (double& x : out) x += left;
    return out;
}

size_t NativeTextField::lineOfIndex(size_t index) {
    ensureLayout();
    for (size_t i = lines_.size(); i-- > 0;) {
        if (lines_[i].begin <= index) return i;
    }
    return 0;
}

size_t NativeTextField::indexAtPoint(Point local) {
    ensureLayout();
    const double row = std::floor((local.y - kPadding + scrollY_) / lineHeight_);
    // Clamping happens before the cast because a negative double cannot be converted to size_t.
    // The layout must hold at least one line, even for empty text, or size() - 1 wraps round.
    const auto line = static_cast<size_t>(std::clamp(row, 0.0, static_cast<double>(lines_.size() - 1)));
    return nativeNearestCaret(positionsOf(line), lines_[line], local.x - lineLeft(lines_[line]));
}

void NativeTextField::keepCaretVisible() {
    if (autoSize_) return;
    ensureLayout();
    const size_t line = lineOfIndex(caret_);
    const auto& positions = positionsOf(line);
    const double x =
        alignOffset(lines_[line]) + positions[std::min(caret_ - lines_[line].begin, positions.size() - 1)];
    const double innerW = width_ - 2 * kPadding, innerH = height_ - 2 * kPadding;
    // With 96 pixels inside and the caret at 150, the scroll becomes 54; moving back to 20 then
    // pulls it to 20. The vertical tests work alike, and the top edge is tested last so that it
    // wins when a line is taller than the box.
    if (x - scrollX_ > innerW) scrollX_ = x - innerW;
    if (x < scrollX_) scrollX_ = x;
    const double top = static_cast<double>(line) * lineHeight_;
    if (top + lineHeight_ - scrollY_ > innerH) scrollY_ = top + lineHeight_ - innerH;
    if (top < scrollY_) scrollY_ = top;
    scrollX_ = std::max(0.0, scrollX_);
    scrollY_ = std::max(0.0, scrollY_);
}

void NativeTextField::moveCaret(size_t index, bool extend) {
    // The clamp lets callers pass caret_ + 1 at the end of the text. Left has to guard zero
    // itself, since an unsigned index would wrap.
    caret_ = std::min(index, text_.size());
    if (!extend) anchor_ = caret_;
    blinkMs_ = 0;
    keepCaretVisible();
}

// Reached from keys and typed text; setText, appendText and replaceSelection change the text
// without calling onChange.
void NativeTextField::userEdited() {
    blinkMs_ = 0;
    if (onChange) onChange();
}

Rect NativeTextField::localBounds() const {
    return {0, 0, width(), height()};
}

bool NativeTextField::beginPress(Point local, uint32_t modifiers) {
    if (!selectable()) return false;
    // A plain press sets anchor and caret together; with Shift the anchor stays, so the selection
    // stretches to the point. pressMoved extends from that same anchor.
    moveCaret(indexAtPoint(local), (modifiers & NativeKeys::Shift) != 0);
    return true;
}

void NativeTextField::pressMoved(Point local) {
    moveCaret(indexAtPoint(local), true);
}

void NativeTextField::focusChanged(bool focused) {
    focused_ = focused;
    blinkMs_ = 0;
}

void NativeTextField::timePassed(double ms) {
    if (focused_) blinkMs_ += std::max(0.0, ms);
}

bool NativeTextField::handleMoveKey(const std::string& key, uint32_t modifiers) {
    const bool extend = (modifiers & NativeKeys::Shift) != 0;
    // With 3 to 7 selected, plain Left goes to 3 and plain Right to 7 instead of stepping from the
    // caret.
    const bool collapse = !extend && anchor_ != caret_;
    ensureLayout();
    const size_t line = lineOfIndex(caret_);
    if (sameKey(key, "Left")) {
        moveCaret(collapse ? selectionBegin() : (caret_ > 0 ? caret_ - 1 : 0), extend);
    } else if (sameKey(key, "Right")) {
        moveCaret(collapse ? selectionEnd() : caret_ + 1, extend);
    } else if (sameKey(key, "Home")) {
        moveCaret(shortcut(modifiers) ? 0 : lines_[line].begin, extend);
    } else if (sameKey(key, "End")) {
        size_t end = lines_[line].end;
        // On a wrapped line the last place is before the space that hangs at its end.
        if (line + 1 < lines_.size() && lines_[line + 1].begin == end && end > lines_[line].begin) --end;
        moveCaret(shortcut(modifiers) ? text_.size() : end, extend);
    } else if (sameKey(key, "Up") || sameKey(key, "Down")) {
        const bool up = sameKey(key, "Up");
        if (up ? line == 0 : line + 1 >= lines_.size()) {
            moveCaret(up ? 0 : text_.size(), extend);
        } else {
            // The x includes the alignment offset of this line and loses that of the next, so the
            // caret keeps its visual column between centred lines. It is taken afresh from the
            // caret on each press, so passing through a short line changes the column.
            const auto& here = positionsOf(line);
            const double x =
                here[std::min(caret_ - lines_[line].begin, here.size() - 1)] + alignOffset(lines_[line]);
            const size_t next = up ? line - 1 : line + 1;
            moveCaret(nativeNearestCaret(positionsOf(next), lines_[next], x - alignOffset(lines_[next])),
                      extend);
        }
    } else if (shortcut(modifiers) && sameKey(key, "A")) {
        selectAll();
    } else if (shortcut(modifiers) && sameKey(key, "C")) {
        copySelection();
    } else {
        return false;
    }
    return true;
}

bool NativeTextField::handleEditKey(const std::string& key, uint32_t modifiers) {
    const size_t begin = selectionBegin(), end = selectionEnd();
    if (sameKey(key, "Backspace")) {
        if (begin != end) {
            eraseRange(begin, end);
        } else if (caret_ > 0) {
            eraseRange(caret_ - 1, caret_);
        } else {
            // Nothing to erase: the key still counts as used, but onChange is not called.
            return true;
        }
    } else if (sameKey(key, "Delete")) {
        if (begin != end) {
            eraseRange(begin, end);
        } else if (caret_ < text_.size()) {
            eraseRange(caret_, caret_ + 1);
        } else {
            return true;
        }
    } else if (shortcut(modifiers) && sameKey(key, "X")) {
        // Erasing only after a successful copy keeps text that did not reach the clipboard,
        // password text included.
        if (!copySelection()) return true;
        eraseRange(begin, end);
    } else if (shortcut(modifiers) && sameKey(key, "V")) {
        if (!insertTyped(decode(SystemServices::instance().clipboardText()))) return true;
    } else if (multiline_ &&
               (sameKey(key, "Return") || sameKey(key, "Enter") || sameKey(key, "Keypad Enter"))) {
        if (!insertTyped(U"\n")) return true;
    } else {
        return false;
    }
    userEdited();
    return true;
}

bool NativeTextField::keyPressed(const std::string& key, uint32_t modifiers) {
    if (!focused_ || !selectable()) return false;
    // Edit keys come first and need an editable field; a read-only one can still move, select and
    // copy, and reports other keys as unused.
    if (editable_ && handleEditKey(key, modifiers)) return true;
    if (handleMoveKey(key, modifiers)) return true;
    // Typing reaches the field as text; its keys must not reach the game as well.
    return editable_ && !passesThrough(key) && (modifiers & NativeKeys::Alt) == 0;
}

bool NativeTextField::textEntered(const std::string& utf8) {
    if (!focused_ || !editable_) return false;
    if (insertTyped(decode(utf8))) userEdited();
    // Refused characters count as taken too, so they do not travel on to the application.
    return true;
}

void NativeTextField::draw(Painter& painter, const Matrix& toStage, double alpha) {
    // The helpers below index lines_ and the caches directly and rely on this call. Their order
    // puts the selection behind the text and the caret on top.
    ensureLayout();
    const Rect box{0, 0, width(), height()};
    if (background_) nativedraw::fillRect(painter, toStage, box, *background_, alpha);
    if (border_) nativedraw::strokeRect(painter, toStage, box, 1, *border_, alpha);
    const double contentH = static_cast<double>(lines_.size()) * lineHeight_;
    const bool overflows = scrollX_ > 0 || scrollY_ > 0 || contentWidth_ > box.width - 2 * kPadding + 0.5 ||
                           contentH > box.height - 2 * kPadding + 0.5;
    if (overflows) painter.pushClip(toStage.applyToRect(box));
    drawSelection(painter, toStage, alpha);
    drawLines(painter, toStage, alpha);
    drawCaret(painter, toStage, alpha);
    if (overflows) painter.popClip();
}

void NativeTextField::drawSelection(Painter& painter, const Matrix& toStage, double alpha) {
    const size_t begin = selectionBegin(), end = selectionEnd();
    if (!focused_ || begin == end) return;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto& line = lines_[i];
        if (line.end < begin || line.begin > end) continue;
        const size_t from = std::max(begin, line.begin), to = std::min(end, line.end);
        const auto& positions = positionsOf(i);
        double x0 = positions[from - line.begin], x1 = positions[to - line.begin];
        // A selected line break shows as a little room after the line.
        if (end > line.end && to == line.end) x1 += std::max(4.0, style_.size / 3.0);
        if (x1 <= x0) continue;
        const double left = lineLeft(line);
        const double y = kPadding + static_cast<double>(i) * lineHeight_ - scrollY_;
        nativedraw::fillRect(painter, toStage, {left + x0, y, x1 - x0, lineHeight_}, kSelectionRgb, alpha);
    }
}

void NativeTextField::drawLines(Painter& painter, const Matrix& toStage, double alpha) {
    const double h = height();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto& line = lines_[i];
        const double y = kPadding + static_cast<double>(i) * lineHeight_ - scrollY_;
        // Lines outside the box are skipped before rendering, so a long text gets textures just
        // for the lines that have been in view.
        if (y + lineHeight_ <= 0 || y >= h || line.begin == line.end) continue;
        if (!drawnValid_[i]) {
            drawn_[i] = NativeTextEngine::instance().renderLine(
                nativeUtf8(std::u32string_view(shown_).substr(line.begin, line.end - line.begin)), style_);
            // Set even when the result is null, so a line that failed to render is not tried again
            // on each frame.
            drawnValid_[i] = true;
        }
        const auto& texture = drawn_[i];
        if (!texture) continue;
        painter.drawRect(Matrix::translation(lineLeft(line), y).then(toStage),
                         {0, 0, texture->width(), texture->height()}, texture.get(), style_.colour, alpha);
    }
}

void NativeTextField::drawCaret(Painter& painter, const Matrix& toStage, double alpha) {
    if (!caretShown()) return;
    const size_t i = lineOfIndex(caret_);
    const auto& positions = positionsOf(i);
    // The index is held to the line's last position in case the caret lies beyond it.
    const double x =
        lineLeft(lines_[i]) + positions[std::min(caret_ - lines_[i].begin, positions.size() - 1)];
    const double y = kPadding + static_cast<double>(i) * lineHeight_ - scrollY_;
    nativedraw::fillRect(painter, toStage, {std::floor(x), y, 1, lineHeight_}, style_.colour, alpha);
}

}  // namespace vexel

#pragma once
// A styled text field of the native stage: shows text, and lets the user select, copy and edit it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/native/NativeElement.h"
#include "vexel/native/NativeTextLayout.h"

namespace vexel {

/// A text box with its own style. Selectable fields take the focus on a press and copy their
/// selection; editable ones take typed text at the caret. The drawn lines are kept until the
/// text, the style or the size changes. Positions are code-point indices.
class NativeTextField : public NativeElement {
public:
    explicit NativeTextField(double width = 100, double height = 20);

    /// Replaces the text (limits of user entry do not apply; a single-line field shows line
    /// breaks as spaces); the caret goes to the end.
    void setText(const std::string& utf8);
    std::string text() const;
    /// Number of characters (code points).
    size_t length() const { return text_.size(); }
    /// Adds text at the end (as setText, no limits of user entry apply).
    void appendText(const std::string& utf8);

    void setStyle(const NativeTextStyle& style);
    const NativeTextStyle& style() const { return style_; }
    void setSize(double width, double height);
    double width() const;
    double height() const;
    /// The field takes the size of its text (the height always, the width unless it wraps).
    void setAutoSize(bool on);
    void setBackground(std::optional<uint32_t> rgb) { background_ = rgb; }
    void setBorder(std::optional<uint32_t> rgb) { border_ = rgb; }
    void setMultiline(bool on);
    void setWordWrap(bool on);
    void setSelectable(bool on);
    /// Editable fields are selectable too.
    void setEditable(bool on);
    bool editable() const { return editable_; }
    bool selectable() const { return selectable_ || editable_; }
    /// At most this many characters can be typed in (0: no limit).
    void setMaxChars(size_t count) { maxChars_ = count; }
    /// The characters that can be typed in: single characters and ranges "a-z"; "^" excludes
    /// what follows it; "\" takes the next character as it is. Empty: every character.
    void setRestrict(const std::string& pattern);
    /// Shows every character as "*" and refuses to copy.
    void setPassword(bool on);

    size_t caretIndex() const { return caret_; }
    size_t selectionBegin() const { return std::min(anchor_, caret_); }
    size_t selectionEnd() const { return std::max(anchor_, caret_); }
    /// Selects [anchor, caret) (clamped); the caret stands at `caret`.
    void setSelection(size_t anchor, size_t caret);
    void selectAll();
    std::string selectedText() const;
    /// Replaces the selection with text as typed: restricted characters are dropped, line
    /// breaks too in a single-line field, and the text is cut to the character limit.
    /// False when nothing changed.
    bool replaceSelection(const std::string& utf8);
    /// Puts the selection on the clipboard; false when empty or a password field.
    bool copySelection();

    /// The caret is drawn now (focused, editable, within the shown half of its blink).
    bool caretShown() const;
    bool focused() const { return focused_; }
    /// Called after every change made by the user.
    std::function<void()> onChange;

    /// The lines as laid out now.
    const std::vector<NativeTextLine>& lines();
    /// Caret x positions of one line in the field's coordinates (size: characters + 1).
    std::vector<double> caretXPositions(size_t lineIndex);
    /// The caret place nearest a point of the field's coordinates.
    size_t indexAtPoint(Point local);
    /// The line of a caret place.
    size_t lineOfIndex(size_t index);

    Rect localBounds() const override;
    void draw(Painter& painter, const Matrix& toStage, double alpha) override;
    bool beginPress(Point local, uint32_t modifiers) override;
    void pressMoved(Point local) override;
    bool acceptsFocus() const override { return selectable(); }
    void focusChanged(bool focused) override;
    bool keyPressed(const std::string& key, uint32_t modifiers) override;
    bool textEntered(const std::string& utf8) override;
    void timePassed(double ms) override;

    /// Space between the border and the text, in pixels.
    static constexpr double kPadding = 2;
    /// One half of the caret's blink, in milliseconds.
    static constexpr double kBlinkHalfMs = 500;

private:
    struct Range {
        char32_t from, to;
        bool excluded;
    };
    void invalidate();
    void ensureLayout() const;
    double lineHeight() const;
    double alignOffset(const NativeTextLine& line) const;
    double lineLeft(const NativeTextLine& line) const;
    const std::vector<double>& positionsOf(size_t lineIndex);
    void keepCaretVisible();
    bool allowed(char32_t c) const;
    bool insertTyped(const std::u32string& typed);
    void eraseRange(size_t begin, size_t end);
    void moveCaret(size_t index, bool extend);
    void userEdited();
    bool handleEditKey(const std::string& key, uint32_t modifiers);
    bool handleMoveKey(const std::string& key, uint32_t modifiers);
    void drawSelection(Painter& painter, const Matrix& toStage, double alpha);
    void drawLines(Painter& painter, const Matrix& toStage, double alpha);
    void drawCaret(Painter& painter, const Matrix& toStage, double alpha);

    std::u32string text_;
    NativeTextStyle style_;
    double width_, height_;
    bool autoSize_ = false;
    std::optional<uint32_t> background_, border_;
    bool multiline_ = false, wordWrap_ = false, selectable_ = true, editable_ = false, password_ = false;
    size_t maxChars_ = 0;
    std::vector<Range> restrict_;
    size_t anchor_ = 0, caret_ = 0;
    bool focused_ = false;
    double blinkMs_ = 0;
    double scrollX_ = 0, scrollY_ = 0;

    // Kept until the text, the style or the size changes.
    mutable bool layoutValid_ = false;
    mutable std::u32string shown_;
    mutable std::vector<NativeTextLine> lines_;
    mutable double lineHeight_ = 0;
    mutable double contentWidth_ = 0;
    mutable std::vector<std::shared_ptr<Texture>> drawn_;
    mutable std::vector<bool> drawnValid_;
    mutable std::vector<std::vector<double>> positions_;
};

}  // namespace vexel

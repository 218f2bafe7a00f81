#pragma once
// A text label. With richText on (the default) it understands these tags, and shows anything else as
// written (a tag it does not know, a colour it cannot read, a '<' without '>'):
//   <color=#41db35> <color=#41db35ff> <color="red"> ... </color>   colour of what follows (nested)
//   <alpha=#00> ... <alpha=#FF>   alpha of what follows, until the next alpha tag; a typing effect
//                                 hides the untyped rest this way
//   <b> <i> <u> <s> <size=N> and their closing tags   kept for a renderer
// Runs() is the text cut into pieces of one style; PlainText() is the text without tags, hidden pieces
// included; VisibleText() leaves out what an alpha of 0 hides. Tests read these, a renderer the runs.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace Platform::UI {

// In rows of three, top row first: layout groups read the column and the row from the order.
enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's colour
    std::optional<float> alpha;  // none: the colour's alpha
    bool bold = false, italic = false, underline = false, strikethrough = false;
    std::optional<float> size;  // none: the label's font size
};

// The runs of a rich text (exposed for tests and for screens that measure tags).
std::vector<TextRun> ParseRichText(const std::string& text);

// What a renderer does with text wider or taller than the label's rectangle: break lines at spaces or
// run on past the edge; leave out the lines that do not fit (the first always shows) or draw them.
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    std::string TypeName() const override { return "Text"; }

    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    const std::vector<TextRun>& Runs() const;
    std::string PlainText() const;
    std::string VisibleText() const;
    // The colour a run is drawn in.
    Color RunColor(const TextRun& run) const;

private:
    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable bool parsed_ = false;
    mutable bool parsedRich_ = true;
};

}  // namespace Platform::UI

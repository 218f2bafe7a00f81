/*
 * Cuts tagged text into runs of one style and answers questions about them. ParseRichText walks
 * the string once, carrying a Style that ApplyTag changes at each tag and Append copies into the
 * runs. Text parses lazily: SetText only marks the cache stale, and the first read through Runs()
 * rebuilds it. PlainText and VisibleText are both joined from those runs.
 */
#include "platform/ui/Text.h"

#include <charconv>
#include <string_view>

namespace Platform::UI {
namespace {

// The style in force at the reading position. Colours and sizes are stacks, so a closing tag
// brings back the enclosing value; alpha and the flags hold one value and do not nest.
struct Style {
    std::vector<Color> colors;  // the open colour tags, innermost last
    std::optional<float> alpha;
    bool bold = false, italic = false, underline = false, strikethrough = false;
    std::vector<float> sizes;
};

std::string_view Unquote(std::string_view v) {
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseNumber(std::string_view v) {
    float f = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole value must be a number, so "24px" is refused. Writing !(f > 0) refuses not a
    // number along with zero and negatives.
    if (ec != std::errc() || end != v.data() + v.size() || !(f > 0))
        return std::nullopt;
    return f;
}

// Applies one tag (the text between '<' and '>') to the style; false when it is not a tag we know, or
// its value does not read, so the caller shows it as text.
bool ApplyTag(std::string_view tag, Style& s) {
    std::string_view name = tag, value;
    if (auto eq = tag.find('='); eq != std::string_view::npos) {
        name = tag.substr(0, eq);
        value = Unquote(tag.substr(eq + 1));
    }
    if (name == "color") {
        auto c = ParseHtmlColor(value);
        if (!c)
            return false;
        s.colors.push_back(*c);
        return true;
    }
    if (name == "alpha") {
        // Only "#xx": two hex digits.
        auto c = value.size() == 3 ? ParseHtmlColor(std::string("#000000") + std::string(value.substr(1)))
                                   : std::nullopt;
        // c is set only when the value has three characters, so front() is never called on an
        // empty value. For "#80" the text parsed is "#00000080", of which only the alpha is used.
        if (!c || value.front() != '#')
            return false;
        s.alpha = c->a;
        return true;
    }
    if (name == "size") {
        auto f = ParseNumber(value);
        if (!f)
            return false;
        s.sizes.push_back(*f);
        return true;
    }
    // The remaining tags take no value, so "<b=1>" is shown as text.
    if (!value.empty())
        return false;
    struct Flag {
        std::string_view open, close;
        bool Style::*member;
    };
    static constexpr Flag kFlags[] = {{"b", "/b", &Style::bold},
                                      {"i", "/i", &Style::italic},
                                      {"u", "/u", &Style::underline},
                                      {"s", "/s", &Style::strikethrough}};
    for (const Flag& f : kFlags) {
        if (name == f.open || name == f.close) {
            // A plain switch, not a count: in "<b><b>x</b>y" the y is already not bold.
            s.*(f.member) = name == f.open;
            return true;
        }
    }
    if (name == "/color") {
        // A closing tag with nothing open is still consumed as a tag; it just changes nothing.
        if (!s.colors.empty())
            s.colors.pop_back();
        return true;
    }
    if (name == "/size") {
        if (!s.sizes.empty())
            s.sizes.pop_back();
        return true;
    }
    return false;
}

TextRun RunOf(const Style& s) {
    TextRun r;
    if (!s.colors.empty())
        r.color = s.colors.back();
    r.alpha = s.alpha;
    r.bold = s.bold;
    r.italic = s.italic;
    r.underline = s.underline;
    r.strikethrough = s.strikethrough;
    if (!s.sizes.empty())
        r.size = s.sizes.back();
    return r;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.color == b.color && a.alpha == b.alpha && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.strikethrough == b.strikethrough && a.size == b.size;
}

// Extends the last run when the style is unchanged, so neighbouring runs always differ in style.
// "a < b" arrives as "a ", "<" and " b" and ends up as one run.
void Append(std::vector<TextRun>& runs, const Style& s, std::string_view text) {
    if (text.empty())
        return;
    TextRun run = RunOf(s);
    if (!runs.empty() && SameStyle(runs.back(), run)) {
        runs.back().text += text;
        return;
    }
    run.text = text;
    runs.push_back(std::move(run));
}

}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text) {
    std::vector<TextRun> runs;
    Style style;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto open = rest.find('<');
        if (open == std::string_view::npos) {
            Append(runs, style, rest);
            break;
        }
        Append(runs, style, rest.substr(0, open));
        rest.remove_prefix(open);
        const auto close = rest.find('>');
        const auto nextOpen = rest.find('<', 1);
        // Another '<' before the '>' means this one opens no tag. In "< b <b>c" the next '<' is at
        // 4 and the '>' at 6, so the first '<' becomes text and "<b>" is still read as a tag.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close) ||
            !ApplyTag(rest.substr(1, close - 1), style)) {
            // Not a tag: the '<' is text, and reading goes on right after it.
            Append(runs, style, rest.substr(0, 1));
            // Dropping at least this one character is what makes the loop advance when no tag was
            // applied.
            rest.remove_prefix(1);
            continue;
        }
        rest.remove_prefix(close + 1);
    }
    return runs;
}

void Text::SetText(std::string text) {
    text_ = std::move(text);
    parsed_ = false;
}

const std::vector<TextRun>& Text::Runs() const {
    // richText is a public field that can change without notice, so the mode used for the last
    // parse is compared as well. The returned reference is to the cache, whose contents are
    // replaced by the next rebuild.
    if (!parsed_ || parsedRich_ != richText) {
        if (richText) {
            runs_ = ParseRichText(text_);
        } else {
            runs_.clear();
            if (!text_.empty()) {
                TextRun run;
                run.text = text_;
                runs_.push_back(std::move(run));
            }
        }
        parsed_ = true;
        parsedRich_ = richText;
    }
    return runs_;
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& r : Runs())
        out += r.text;
    return out;
}

// For "He<alpha=#00>llo" this gives "He" while PlainText() gives "Hello". A label colour or colour
// tag with zero alpha hides text in the same way.
std::string Text::VisibleText() const {
    std::string out;
    for (const TextRun& r : Runs())
        if (RunColor(r).a > 0.0f)
            out += r.text;
    return out;
}

Color Text::RunColor(const TextRun& run) const {
    Color c = run.color.value_or(color);
    // Applied last, so an alpha tag overrides the alpha of the run's colour, whichever tag came
    // first.
    if (run.alpha)
        c.a = *run.alpha;
    return c;
}

}  // namespace Platform::UI

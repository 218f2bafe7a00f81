/*
 * Draws styled text in two steps: LayOut turns the runs into lines of placed words, then Draw
 * positions each line by the alignment and sends the word textures to the surface. The words live
 * in a cache where each use stamps the current frame number; EndFrame advances that number and
 * frees entries stamped too long ago. Placed and recorded words are pointers into the cache: they
 * survive its growth, since unordered_map does not move its elements, but not the erasing of their
 * entry.
 */
#include "platform/render/TextPainter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Utf8.h"

namespace Platform::Render {
namespace {

// About two seconds at the frame rates the client runs at.
constexpr std::uint64_t kKeepFrames = 120;

// Words, runs of spaces and line breaks, each kept whole.
enum class TokenKind { Word, Space, Break };
struct Token {
    TokenKind kind;
    std::string_view text;
};

// The tokens are views into text, which must outlive them. Only the space and the line feed
// separate: a tab stays part of its word, and two line feeds in a row give two breaks.
std::vector<Token> Tokens(std::string_view text) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            out.push_back({TokenKind::Break, text.substr(i, 1)});
            ++i;
            continue;
        }
        const bool space = text[i] == ' ';
        std::size_t j = i;
        while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == space)
            ++j;
        out.push_back({space ? TokenKind::Space : TokenKind::Word, text.substr(i, j - i)});
        i = j;
    }
    return out;
}

}  // namespace

// The renderer must still exist here, because SDL frees a renderer's textures together with it.
TextPainter::~TextPainter() {
    for (auto& [key, word] : words_)
        if (word.texture)
            SDL_DestroyTexture(word.texture);
}

const TextPainter::Word& TextPainter::WordFor(std::string_view text, int pixelSize, FontStyle style) {
    // The slashes keep the numbers apart (size 1 with style 12, size 11 with style 2), and the
    // text comes last, so a slash inside it cannot be mistaken for a separator.
    std::string key = fmt::format("{}/{}/", pixelSize, style);
    key += text;
    auto [it, fresh] = words_.try_emplace(std::move(key));
    Word& word = it->second;
    word.usedAt = frame_;
    // Only an immediate repeat is skipped. A word may still be listed twice, which costs Keep a
    // second stamp and nothing more.
    if (record_ && (record_->empty() || record_->back() != &word))
        record_->push_back(&word);
    if (!fresh)
        return word;
    TTF_Font* font = fonts_.Get(pixelSize, style);
    // Without a font the entry has no width and no texture: it takes no room in the line and Draw
    // passes over it.
    if (!font)
        return word;
    // The view may be a slice of a longer text with no terminator behind it, which the C string
    // calls below need.
    const std::string s(text);
    if (SDL_Surface* pixels = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255})) {
        word.texture = SDL_CreateTextureFromSurface(surface_.Sdl(), pixels);
        word.width = pixels->w;
        word.height = pixels->h;
        SDL_FreeSurface(pixels);
    } else {
        // A run of spaces renders nothing on some versions, but still takes its width.
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        word.width = w;
        word.height = h;
    }
    return word;
}

std::vector<TextPainter::Line> TextPainter::LayOut(const TextBlock& block) {
    // Starting with one line keeps lines.back() valid and gives an empty text a line of its own.
    std::vector<Line> lines(1);
    auto newLine = [&] {
        Line& done = lines.back();
        // Spaces at the end of a broken line take no room for the alignment.
        while (!done.words.empty() && done.words.back().space)
            done.words.pop_back();
        done.width =
            done.words.empty() ? 0 : done.words.back().x + static_cast<float>(done.words.back().word->width);
        // Comes last because growing the vector can invalidate the reference done.
        lines.emplace_back();
    };
    auto grow = [&](Line& line, TTF_Font* font) {
        if (!font)
            return;
        line.height = std::max(line.height, static_cast<float>(TTF_FontLineSkip(font)));
        line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(font)));
    };
    float x = 0;
    for (const StyledRun& run : block.runs) {
        const std::string text = Utf8::ValidUtf8(run.text);
        TTF_Font* font = fonts_.Get(run.pixelSize, run.style);
        for (const Token& token : Tokens(text)) {
            if (token.kind == TokenKind::Break) {
                // The ending line takes the font's height first, so a blank line between two
                // breaks still has one.
                grow(lines.back(), font);
                newLine();
                x = 0;
                continue;
            }
            const Word& word = WordFor(token.text, run.pixelSize, run.style);
            const float w = static_cast<float>(word.width);
            // In a width of 100, a 30 pixel word at x 80 would end at 110 and moves down. The test
            // x > 0 lets a word wider than the block stay at the start of its line and run over,
            // instead of leaving an empty line above it.
            if (block.wrap && x > 0 && x + w > block.rect.width && token.kind == TokenKind::Word) {
                newLine();
                x = 0;
            }
            if (token.kind == TokenKind::Space && x == 0 && lines.size() > 1 && block.wrap)
                continue;  // a wrapped line does not start with the space it broke at
            grow(lines.back(), font);
            lines.back().words.push_back({&word, x, font ? static_cast<float>(TTF_FontAscent(font)) : 0.0f,
                                          run.color, token.kind == TokenKind::Space});
            x += w;
        }
    }
    Line& last = lines.back();
    // Unlike a broken line, the last one keeps its trailing spaces in its width, so the end that
    // Draw returns lies after them.
    last.width = x;
    if (last.height == 0)
        grow(last, fonts_.Get(block.emptyLinePixelSize, 0));
    if (block.truncate) {
        // Lines that do not fit are left out, but the first always shows: a label sized to its font
        // without the leading must not come out blank.
        float used = 0;
        std::size_t keep = 0;
        for (const Line& line : lines) {
            // The half pixel absorbs fractions: two lines of 15 fit a box 29.6 high.
            if (keep > 0 && used + line.height > block.rect.height + 0.5f)
                break;
            used += line.height;
            ++keep;
        }
        lines.resize(keep);
    }
    return lines;
}

TextEnd TextPainter::Draw(const TextBlock& block) {
    const std::vector<Line> lines = LayOut(block);
    float total = 0;
    for (const Line& line : lines)
        total += line.height;
    // The value counts row by row, three to a row: 5 gives column 2 and row 1, so right and
    // middle.
    const int column = static_cast<int>(block.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(block.alignment) / 3;     // 0 top, 1 middle, 2 bottom
    const Rect& r = block.rect;
    float top = r.y + r.height;  // y up: lines go down from here
    // For y 100, height 50 and a total of 20 the top is 135, leaving 15 pixels above and below.
    // Text taller than the box runs over equally on both sides.
    if (row == 1)
        top = r.y + (r.height + total) / 2;
    else if (row == 2)
        top = r.y + total;
    TextEnd end;
    for (const Line& line : lines) {
        float left = r.x;
        if (column == 1)
            left = r.x + (r.width - line.width) / 2;
        else if (column == 2)
            left = r.x + r.width - line.width;
        // The line's largest ascent sets one baseline for all its words: beside a word of ascent
        // 20, one of ascent 12 starts 8 pixels lower.
        const float baseline = top - line.ascent;
        for (const Placed& p : line.words) {
            if (!p.word->texture || p.space)
                continue;
            // Each word's box has its own ascent above its baseline; boxes are drawn whole pixels.
            const float wordTop = std::round(baseline + p.ascent);
            const Rect dst{std::round(left + p.x), wordTop - static_cast<float>(p.word->height),
                           static_cast<float>(p.word->width), static_cast<float>(p.word->height)};
            surface_.DrawTexture(p.word->texture, std::nullopt, dst, p.color);
        }
        // Overwritten by each line, so the end of the last line laid out is what remains.
        end.baselineLeft = {left + line.width, top - line.height};
        end.lineHeight = line.height;
        top -= line.height;
    }
    return end;
}

void TextPainter::Keep(const std::vector<Word*>& words) {
    for (Word* w : words)
        w->usedAt = frame_;
}

void TextPainter::EndFrame() {
    ++frame_;
    // Unused words go at the first sweep that finds them over the limit: one stamped in frame 1 is
    // 119 old at frame 120 and is freed at frame 150.
    if (frame_ % 30 != 0)
        return;
    fonts_.Trim(64);
    for (auto it = words_.begin(); it != words_.end();) {
        if (frame_ - it->second.usedAt > kKeepFrames) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = words_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform::Render

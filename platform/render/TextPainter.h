#pragma once
// Lays out and draws styled text: runs cut into words, lines broken at spaces where the block wraps,
// lines left out where it truncates, each line placed by the alignment, every word drawn from a
// texture rendered once in white and tinted, so a colour change or a typing effect costs no new
// texture. Word textures unused for a while are released; a frame that keeps a text on screen without
// drawing it again (Repaint.h) says so with Keep, with the words recorded when it was drawn.
//
// Text that is not valid UTF-8 (a server text, a broken file) is drawn without the invalid bytes
// (Utf8::ValidUtf8).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Fonts.h"
#include "platform/render/Surface.h"
#include "platform/ui/Text.h"

namespace Platform::Render {

struct StyledRun {
    std::string text;
    UI::Color color = UI::Colors::White;
    int pixelSize = 14;
    FontStyle style = 0;
};

struct TextBlock {
    std::vector<StyledRun> runs;
    Rect rect;  // screen pixels
    UI::TextAlignment alignment = UI::TextAlignment::TopLeft;
    bool wrap = true;
    bool truncate = true;
    int emptyLinePixelSize = 14;  // the height of a line with nothing on it (an empty field's caret)
};

// Where the text ended: the caret's place after the last character.
struct TextEnd {
    glm::vec2 baselineLeft{0.0f};  // x after the last character, y at the bottom of its line
    float lineHeight = 0;
};

class TextPainter {
public:
    // One word's texture, at a size and a style.
    struct Word {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t usedAt = 0;
    };

    TextPainter(Surface& surface, Fonts& fonts) : surface_(surface), fonts_(fonts) {}
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    TextEnd Draw(const TextBlock& block);
    // Once a frame: releases word textures neither drawn nor kept in the last few seconds' worth of
    // frames.
    void EndFrame();
    std::size_t CachedWords() const { return words_.size(); }

    // The words that Draw uses from here on are added to *into (nullptr: none recorded).
    void Record(std::vector<Word*>* into) { record_ = into; }
    // These words are still on screen. Each must have been drawn or kept in every frame since it was
    // recorded, so none of them has been released.
    void Keep(const std::vector<Word*>& words);

private:
    struct Placed {
        const Word* word;
        float x;  // from the line's start
        float ascent;
        UI::Color color;
        bool space;
    };
    struct Line {
        std::vector<Placed> words;
        float width = 0, height = 0, ascent = 0;
    };
    const Word& WordFor(std::string_view text, int pixelSize, FontStyle style);
    std::vector<Line> LayOut(const TextBlock& block);

    Surface& surface_;
    Fonts& fonts_;
    std::unordered_map<std::string, Word> words_;
    std::uint64_t frame_ = 0;
    std::vector<Word*>* record_ = nullptr;
};

}  // namespace Platform::Render

#pragma once
// The entry points every text of the game is drawn and measured through.
// Pixel entry points take UI pixels (the text's position is the left end of
// the bottom edge of its first line); the others take screen units.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "gui/text/TextPasses.h"
#include "gui/text/TextStyle.h"

// ---- UI pixels
void DrawTextAt(const std::string& text, const Vec2& position, TextStyle style);
void DrawTextCentred(const std::string& text, const Vec2& position, TextStyle style);
void DrawTextRight(const std::string& text, const Vec2& position, TextStyle style);
// Reads upwards and ends at the position (used with rotation -90).
void DrawTextRotatedUp(const std::string& text, const Vec2& position, TextStyle style);
void DrawTextWrapped(const std::string& text, const Vec2& position, TextStyle style, int width);
// With the wrap height limit in force for the call.
void DrawTextWrappedSpaced(const std::string& text, const Vec2& position, TextStyle style, int width, int height);
void DrawDebugText(const Vec2& position, uint32_t colour, const char* text);

// ---- screen units
// 0 when nothing ran (no font texture yet, or an empty text).
int DrawTextBlock(const std::string& text, const Vec2& position, const TextStyle& style);
void DrawTextBlockCentred(const std::string& text, const Vec2& position, const TextStyle& style);
void DrawTextBlockRight(const std::string& text, const Vec2& position, const TextStyle& style);
float MeasureTextWidth(const std::string& text, const TextStyle& style);
// One block centred on (0, 0) of the current world matrix in a font at a
// size in UI pixels, with pixel snapping off for the call: the text of the
// labels the 3D scene places at world positions.
void DrawTextCentredAtOrigin(const char* text, int font, float sizePixels);
void DrawWrappedText(const std::string& text, const Vec2& position, const TextStyle& style, float width,
                     const TextLineCallback& callback);
void DrawWrappedTextAt(const std::string& text, const Vec2& position, const TextStyle& style, float width);
int DrawWrappedLine(const std::string& line, Vec2& position, const TextStyle& style);

// ---- the glyph batch
void BindFontBatch();
void FlushGlyphs();
// Render state of the outermost render pass (nested passes only count).
void BeginTextRender(const Vec2& start, int rotation);
void EndTextRender();

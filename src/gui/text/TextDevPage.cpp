/*
 * Offers stateless helpers for tag metrics and text checks, and draws a sample page through the
 * wrapped and single-line entry points of TextDraw.
 */
#include "gui/text/TextDevPage.h"

#include "core/math/Vec3.h"
#include "gui/text/TextDraw.h"

void GetSmallTagMetrics(int& size, int& shift, int& gap, int& drop) {
  size = 26;
  shift = 7;
  gap = 2;
  drop = 3;
}

int CountOccurrences(const std::string& text, const std::string& of) {
  // An empty pattern is found at the position where the search starts, so the loop below would not
  // move on.
  if (of.empty()) return 0;
  int n = 0;
  for (size_t at = text.find(of); at != std::string::npos; at = text.find(of, at + of.size())) ++n;
  return n;
}

bool TagTextHasOne(const std::string& tagText) { return tagText.size() > 1 && tagText[1] == '1'; }

void DrawTextTestPage() {
  static const char* const kWords[] = {"alpha", "storm", "lander", "crew", "bunker", "signal", "drift", "hull"};
  std::string text;
  for (int i = 1; i <= 100; ++i) {
    text += kWords[i % 8];
    // A blank line after every 20th word makes five paragraphs.
    text += i % 20 == 0 ? "\n\n" : " ";
  }
  const TextStyle style(3, 0);
  DrawTextWrapped(text, Vec2{40, 60}, style, 200);
  DrawTextAt("Test Multiline", Vec2{300, 60}, style);
  DrawTextAt("Testing Multiline", Vec2{300, 90}, style);
  DrawTextAt("<#f00>Testing Red<#> Testing Colour", Vec2{300, 120}, style);
}

#pragma once
// The small widgets the crew, status and build pages place in their areas:
// the crew member's statistics panel (level and experience, health and the
// three attributes), the nine base status tiles, the panel that swaps the
// statistics for an item report, the crew container panel, the automatic
// equipment switch, the quantity buttons of the build and recycle grids and
// a rect that hands its drawing to its page. They read the selected crew
// member and the player's base totals every frame and keep no game state.

#include <cstdint>
#include <functional>

#include "gui/tree/UIPanel.h"

// Fits the panel to its parent less its four insets.
void FitToParent(UIPanel& panel);

// ---- the crew member's statistics
// Level and experience of the selected crew member.
class XPBar : public UIRect {
 public:
  void Draw(const Vec2& position) override;
};

// One stat of the selected crew member as a label, its value and a bar of
// twenty segments: stat 0 (health) or one of the attributes 5, 6, 7.
class StatBar : public UIRect {
 public:
  explicit StatBar(int stat) : mStat(stat) {}
  void Draw(const Vec2& position) override;
  int mStat;
};

// The segments of a stat bar: the filled count n and the limit L (Draw's
// colours: n and below within L full, between n and L dim, from L empty).
struct StatBarFill {
  int filled = 0;
  int limit = 0;
};
StatBarFill StatBarSegments(int stat, float value, float maxHealth, const float (&attributes)[3]);

// The job chooser, then the XP row and the four stat rows.
class StatusStats : public UIPanel {
 public:
  explicit StatusStats(const UIInsets& insets);
  void Draw(const Vec2& position) override;
};

// The empty container the status page fills with the status tiles.
class CrewStats : public UIPanel {
 public:
  CrewStats();
  void Draw(const Vec2& position) override;
};

// ---- the base status tiles
// Tile 0 active crew, 1 crew capacity, 2 food, 3 morale %, 4 average health
// %, 5 crew in cryo sleep or reserve, 6..8 a department's employed workforce
// (its workspace capacity in second); any other tile 0.
int StatusTileValue(int tile, int* second = nullptr);

class StatusWidget : public UIPanel {
 public:
  explicit StatusWidget(int tile);
  void Draw(const Vec2& position) override;
  int mTile;
};

// ---- swapper, auto switch, quantity buttons, dummy
// Shows one of its two children (a StatusStats, then an item report), the
// one its chooser names, and titles the page's info area to match.
class UISwapper : public UIPanel {
 public:
  UISwapper(UIRect* stats, UIRect* report, std::function<int()> chooser);
  void Draw(const Vec2& position) override;
  std::function<int()> mChooser;
};

// The selected crew member's automatic-equipment switch.
class UIAutoButton : public UIPanel {
 public:
  UIAutoButton();
  void Draw(const Vec2& position) override;
};

// A quantity multiplier button of the build and recycle grids (0: the
// "Quantity:" caption with the mouse hints).
class UIQuantButton : public UIPanel {
 public:
  explicit UIQuantButton(int multiplier);
  void Draw(const Vec2& position) override;
  // The caption's mouse hints: the recycle page's, else the build page's.
  static void DrawMouseHints(const Vec2& topLeft, bool recycle);
  int mMultiplier;
};

// Calls its function with its grandparent (the page) and its position, so a
// page draws at the dummy's place in its element tree.
class UIDummy : public UIRect {
 public:
  explicit UIDummy(std::function<void(UIRect* page, const Vec2& position)> draw) : mDraw(std::move(draw)) {}
  void Draw(const Vec2& position) override;
  std::function<void(UIRect*, const Vec2&)> mDraw;
};

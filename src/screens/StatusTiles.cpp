// The nine base status tiles of the status page and the values they show.

#include <algorithm>
#include <string>

#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "screens/PageWidgets.h"
#include "screens/Ratings.h"
#include "screens/StatusCharts.h"
#include "screens/StatusTips.h"
#include "strategy/base/Player.h"

namespace {

constexpr int kTileIcons[9] = {102, 867, 844, 40, 41, 804, 846, 103, 104};
constexpr int kHealthGauge = 41;

// The factor 100.1 lifts products that would land just under a whole number before truncation:
// 0.29 gives 29.03 and so 29. A full 1.0 gives 100.1, which truncates to 100.
int Percent(float ratio) { return std::clamp(static_cast<int>(ratio * 100.1f), 0, 100); }

void Icon(int icon, float x, float y, float size, uint32_t colour) {
  Gfx::SetColour(colour);
  HudAtlas::Draw(icon, Vec2{x, y}, Vec2{size, size});
}

// Tile t's place in the CREW STATUS area.
void PlaceTile(UIRect& tile, int t) {
  static const float kColumnX[3] = {21, 113, 205};
  // Columns start 92 apart and tiles are 90 wide, leaving gaps of 2. Tile 3 spans two columns (90
  // + 2 + 90 = 182), and tiles 4 and 5 stacked match its height (47 + 2 + 47 = 96).
  if (t < 3) tile.SetRect(kColumnX[t], 60, 90, 39);
  else if (t == 3) tile.SetRect(21, 101, 182, 96);
  else if (t == 4) tile.SetRect(205, 101, 90, 47);
  else if (t == 5) tile.SetRect(205, 150, 90, 47);
  else tile.SetRect(kColumnX[t - 6], 199, 90, 55);
}

}  // namespace

// Only tiles 6 to 8 write second, so a caller that reads it for other tiles must initialise it;
// null is accepted.
int StatusTileValue(int tile, int* second) {
  const BaseStats& s = CPlayer::Get().mStats;
  switch (tile) {
    case 0: return s.mAwake;
    case 1: return s.mHousing;
    case 2: return s.mFood;
    case 3: return Percent(s.mMorale);
    case 4: return Percent(s.mAverageHealth);
    case 5: return s.mInCryo;
    case 6: case 7: case 8:
      if (second) *second = s.mStaffCapacity[tile - 6];
      return s.mStaffCount[tile - 6];
    default: return 0;
  }
}

// The index must be 0 to 8, because PlaceTile uses it to look up the column. It also goes into the
// tooltip command.
StatusWidget::StatusWidget(int tile) : UIPanel(tile == 6 ? "ResBk" : "ResBkSquare", UIInsets{}), mTile(tile) {
  mTooltip = Command{35, tile};
  hitTestable = true;
  mStyleBits = 0x43;
  mColour1 = 0xFFBBFFDDu;
  mColour2 = 0xFFAA6633u;
  PlaceTile(*this, tile);
}

void StatusWidget::Draw(const Vec2& position) {
  UIPanel::Draw(position);
  const int t = mTile;
  int second = 0;
  const int v = StatusTileValue(t, &second);
  const float row = static_cast<float>(t / 3);
  // Integer division gave the row, 0 to 2. The contents of the top row move up 4 and those of the
  // bottom row down 4, while the panel behind them is already drawn in place.
  const float x = position.x, y = position.y + (row == 0 ? -4.0f : row == 2 ? 4.0f : 0.0f);
  const float right = x + width - 8;
  const uint32_t text = GetUIColour(v == 0 ? 6 : 5), tileColour = StatusTileColour(t);
  const TextStyle big(4, 34.0f), small(4, 17.0f), font3(3, 16.0f);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  switch (t) {
    case 0: case 1: case 2:
      Icon(kTileIcons[t], x + 4, y + 4, 36, tileColour);
      Gfx::SetColour(text);
      DrawTextRight(std::to_string(v), Vec2{right, y + 36}, big);
      break;
    case 3: {
      Gfx::SetColour(GetUIColour(3));
      DrawTextAt("Morale: " + MakeColourTag(tileColour) + RatingWord(v) + "<#>", Vec2{x + 8, y + 18}, font3);
      Gfx::SetColour(tileColour);
      DrawTextRight(std::to_string(v) + "%", Vec2{right, y + 18}, font3);
      // On the 182 by 96 tile the chart measures 166 by 68, below the text line and with 6 left
      // under it.
      DrawMoraleChart(Vec2{x + 8, y + 22}, Vec2{width - 16, height - 28});
      break;
    }
    case 4: {
      const float h = CPlayer::Get().mStats.mAverageHealth;
      // The black copy sits 2 pixels lower and is drawn first, so it shows as a shadow under the
      // coloured gauge.
      Icon(kHealthGauge, x + 4, y + 4, 42, 0xFF000000u);
      Icon(kHealthGauge, x + 4, y + 2, 42, tileColour);
      // Maps health 0..1 to the filled share of the sprite's height, about 0.12 to 0.94. At health
      // 0.5, f is about 0.532, so the top 0.468 is painted over in palette colour 6. The unrounded
      // ratio is used rather than the percentage v.
      const float f = 0.12284483f * (1 - h) + 0.94181037f * h;
      Gfx::SetColour(GetUIColour(6));
      DrawSpriteTopFraction(kHealthGauge, Vec2{x + 4, y + 2}, Vec2{42, 42}, 1 - f);
      Gfx::SetColour(tileColour);
      DrawTextRight(std::to_string(v) + "%", Vec2{right, y + 40}, small);
      break;
    }
    case 5: {
      const uint32_t c3 = GetUIColour(3);
      Icon(101, x + 2, y + 4, 36, c3);
      Icon(804, x + 36, y + 4, 21, c3);
      Icon(995, x + 36, y + 25, 21, c3);
      Gfx::SetColour(text);
      DrawTextRight(std::to_string(v), Vec2{right, y + 17}, small);
      // The lower figure is the mDead count, whatever the local name suggests.
      const int decoys = CPlayer::Get().mStats.mDead;
      Gfx::SetColour(GetUIColour(decoys == 0 ? 6 : 3));
      DrawTextRight(std::to_string(decoys), Vec2{right, y + 38}, small);
      break;
    }
    default: {
      // Both sizes share one centre, 22 from the corner: -4 + 52 / 2 and 4 + 36 / 2.
      if (kTileIcons[t] == 846) Icon(846, x - 4, y - 4, 52, GetUIColour(3));
      else Icon(kTileIcons[t], x + 4, y + 4, 36, GetUIColour(3));
      Gfx::SetColour(text);
      DrawTextRight(std::to_string(v), Vec2{right, y + 24}, big);
      // The staff capacity fetched into second is shown only once player flag 12 is set; the count
      // above it appears either way.
      if (CPlayer::Get().IsFlag(12)) {
        Gfx::SetColour(tileColour);
        DrawTextRight("/" + std::to_string(second), Vec2{right, y + 40}, small);
      }
      break;
    }
  }
}

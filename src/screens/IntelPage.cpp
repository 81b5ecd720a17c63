/*
 * Works out which encounter the lander faces, loads it into the scan arena and shows its units
 * without fighting. OnOpen gets a request from IntelScanRequest, makes it the scan arena's battle,
 * loads the encounter and poses the enemies, then makes arena 0 current again. Draw and DrawOver
 * only read the results: the scan arena's simulation flag and the trial's histogram and text. The
 * other helpers turn that histogram into a smooth chart.
 */
#include "screens/IntelPage.h"

#include <algorithm>

#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RMotor.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "app/clock/GameClock.h"
#include "core/math/Random.h"
#include "devtools/trials/SimulationTrial.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/PageSelection.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIPanel.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "screens/IntelRows.h"
#include "screens/ListGroups.h"
#include "screens/ListSources.h"
#include "screens/MissionPanels.h"
#include "screens/TextSources.h"
#include "screens/UIView.h"
#include "screens/UnitPages.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/difficulty/Difficulty.h"
#include "worldmap/Lander.h"
#include "worldmap/MapCell.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {

constexpr int kBuckets = 21;
constexpr float kChartWidth = 240.0f, kChartHeight = 64.0f;

// The larger of the site's encounter's stored threat and the threat the map
// computed for it.
float SiteThreatOf(int site) {
  // A site outside the list counts as no threat, and the negative test comes first because the
  // cast would turn -1 into a huge index.
  if (site < 0 || size_t(site) >= SiteList().size()) return 0.0f;
  const EncImp* e = EncTable::Get().At(GetSite(site).FindEncounter());
  return e ? std::max(e->mThreat, e->mDisplayThreat) : 0.0f;
}

// Weights 1-2-1 over each inner value, read from v so that no smoothed value feeds the next. Both
// ends and the middle stay exact: {0, 8, 0, 4, 0} becomes {0, 4, 0, 2, 0}.
std::vector<float> Smooth(const std::vector<float>& v) {
  std::vector<float> out = v;
  const size_t n = v.size(), middle = n / 2;
  for (size_t i = 1; i + 1 < n; ++i)
    if (i != middle) out[i] = 0.25f * v[i - 1] + 0.5f * v[i] + 0.25f * v[i + 1];
  return out;
}

std::vector<float> Double(const std::vector<float>& v) {
  const int n = int(v.size());
  // For an empty input 2 * n - 1 would be -1, a huge size once cast.
  if (n < 2) return v;
  std::vector<float> out(size_t(2 * n - 1));
  // Past either end the end value repeats, so the first and last gaps also have four neighbours.
  auto at = [&](int k) { return v[size_t(std::clamp(k, 0, n - 1))]; };
  for (int k = 0; k < n; ++k) out[size_t(2 * k)] = v[size_t(k)];
  for (int k = 0; k + 1 < n; ++k) {
    const float a = at(k) + at(k + 1), b = at(k - 1) + at(k + 2);
    // Both weightings keep a flat curve flat; the first is larger where the near pair a exceeds
    // the outer pair b, which keeps peaks sharp. {0, 4, 0} gives 2.6 on both sides of the 4, not
    // 2.25. The outer floor stops a dip from going below zero.
    out[size_t(2 * k + 1)] = std::max(0.0f, std::max(0.65f * a - 0.15f * b, 0.5625f * a - 0.0625f * b));
  }
  return out;
}

// The mask drops the bit each channel would pass to the next one down; alpha stays. 0xFF804020
// becomes 0xFF402010.
uint32_t HalfBright(uint32_t argb) { return (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu); }

// A vertex at a point in UI pixels in the colour.
void Corner(float x, float y, uint32_t colour) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::SetColour(colour);
  Gfx::Vertex2(s.x, s.y);
}

// A quad in UI pixels: the top corners in one colour, the bottom ones in another.
void Quad(float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  // Needs an open GFX_QUADS batch. The corners go round the outline; swapping two would cross the
  // quad.
  Corner(x0, y0, top);
  Corner(x1, y0, top);
  Corner(x1, y1, bottom);
  Corner(x0, y1, bottom);
}

}  // namespace

// A forced encounter comes before an intercept, and an intercept before the target cell. Only the
// last case changes the map's selected cell.
RBattle IntelScanRequest() {
  RBattle request;
  const Lander& lander = Lander::Live();
  if (lander.mForcedEnc >= 0) {
    request.mFlags = BF_RAID;
    request.mEncounter = lander.mForcedEnc;
  } else if (lander.IsIntercepted()) {
    request.mFlags = BF_INTERCEPT;
  } else {
    const int cell = lander.mState != LANDER_HOME ? lander.mTargetCell : -1;
    const EncImp* e = EncTable::Get().At(cell >= 0 ? GetEncounterAtCell(cell) : -1);
    // Has to precede the strength below, which is worked out from the selected cell's site.
    if (cell >= 0) SelectCell(cell);
    request.mCell = cell;
    request.mEncounter = e ? e->mEncID : -1;
    // The strength offset of the scanned battle: a third of the site's threat on the difficulty's curve.
    request.mStrength = DifficultyThreatCurve(0.333f * SiteThreatOf(GetSelectedCellSite()));
  }
  return request;
}

// The sizes go 21, 41, 81. Bucket 10 moves to 20 and then 40, the middle each time, so smoothing
// never alters it.
std::vector<float> RefineHistogram(const std::vector<float>& buckets) {
  return Double(Smooth(Double(Smooth(buckets))));
}

void DrawSimulationChart(const std::vector<float>& buckets, const std::string& result) {
  // The size test also keeps max_element away from an empty vector.
  if (result.empty() || buckets.size() != size_t(kBuckets)) return;
  const std::vector<float> v = RefineHistogram(buckets);
  // The highest value fills the 64 pixels, so a peak of 32 gives a scale of 2. The floor of 1
  // avoids dividing by zero when the buckets are all zero.
  const float scale = kChartHeight / std::max(1.0f, *std::max_element(v.begin(), v.end()));
  const float left = float(UIScreenSize.w) - 280.0f, base = float(UIScreenSize.h) - 64.0f;
  TechniqueScope technique("UITexMaskedFlat");
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::Begin(Gfx::GFX_QUADS);
  // The middle marker, fading upwards.
  Quad(left + 119, base - kChartHeight, left + 121, base, 0x00000000u, 0x88000000u);
  const uint32_t tick = HalfBright(GetUIColour(2));
  for (int i = 0; i < kBuckets; ++i) {
    // 21 ticks at 80/7 (about 11.43) pixels span the 240 of the chart, with a gap of one pixel
    // after each.
    const float x = left + float(i) * 80.0f / 7.0f;
    Quad(x, base, x + 10.43f, base + 4, tick, tick);
  }
  const int count = int(v.size());
  const float step = kChartWidth / float(count);
  // Segment i joins values i - 1 and i, hence the start at 1. With 81 values, segments 1 to 40
  // take colour 9 and 41 to 80 colour 10, so the colour changes at the middle value.
  for (int i = 1; i < count; ++i) {
    const uint32_t colour = GetUIColour(i <= count / 2 ? 9 : 10);
    const float x = left + float(i) * step;
    Corner(x, base - v[size_t(i - 1)] * scale, colour);
    Corner(x + step, base - v[size_t(i)] * scale, colour);
    Corner(x + step, base, HalfBright(colour));
    Corner(x, base, HalfBright(colour));
  }
  Gfx::End();
  Gfx::SetColour(GetUIColour(5));
  DrawTextWrapped(result, Vec2{left, float(UIScreenSize.h) - 160.0f}, TextStyle(4, -1.0f), 280);
}

UIIntel::UIIntel() {
  mPageId = kPageId;
  AddScroll(0, &GetHostilesList(), "HOSTILES");
  AddScroll(2, &GetIntelSrc(), "INTEL");
  mCentreTitle->mLabel = "SCAN";
  auto* back = new UIPanel("MainPortraitBack", UIInsets{19, 52, 16, 22});
  back->mColour1 = back->mColour2 = 0xFF000000u;
  mPortraitTint = new UIPanel("MainPortraitBack", UIInsets{22, 55, 19, 25});
  // One colour keeps the RGB with zero alpha, the other the alpha over black, so the panel runs
  // from clear to dark.
  mPortraitTint->mColour1 = GetUIColour(3) & 0x00FFFFFFu;
  mPortraitTint->mColour2 = GetUIColour(3) & 0xFF000000u;
  mView = new UIView("MainPortrait", UIInsets{22, 55, 19, 25});
  mView->hitTestable = true;
  mView->mColour1 = mView->mColour2 = 0xFFFF0000u;
  for (UIPanel* panel : {back, mPortraitTint, static_cast<UIPanel*>(mView)}) {
    panel->mStyleBits = 3;
    mCentreArea->AddChild(panel);
  }
  // Draw sets its label, place and visibility each time.
  mSimulate = new UIOption;
  mSimulate->mEvent = {SIMULATION_TRIALS, -1};
  mRightArea->AddChild(mSimulate);
  AddCrewInfoSwapper(*mInfoArea);
}

// With these tests passed, the target cell case of IntelScanRequest has a valid cell.
bool UIIntel::IsAvailable() {
  const CPlayer& player = CPlayer::Get();
  const Lander& lander = Lander::Live();
  return player.IsFlag(12) && player.IsFlag(8) && lander.mState != LANDER_HOME && lander.mTargetCell >= 0;
}

void UIIntel::OnOpen() {
  AutoEquip::Get().Run(false, true);
  // RArena::Get() below must return the scan arena; SetCurrent(0) further down has to undo this,
  // or later code would work on the scan.
  RArena::SetCurrent(kScanArena);
  PageSelection& selection = GetPageSelection();
  selection.mKind = SEL_NONE;
  // The index counts into the unit list that this scan replaces.
  selection.mIndex[SEL_INTEL_UNIT] = -1;
  selection.mChanged = true;
  const RBattle request = IntelScanRequest();
  if (RArena* arena = RArena::Get()) {
    // The arena's battle is its request, so that the battlefield's start
    // populates it with the encounter's units; its state stays -1, so it
    // never runs.
    arena->mRequest = request;
    // Points at the arena's own copy, since the local request ends with this method.
    arena->mBattle = &arena->mRequest;
    arena->mRequest.LoadEncounter();
    // The scanned enemies in varied poses.
    const float step = GameClock::GameDelta();
    for (int round = 0; round < 20; ++round)
      for (RActor* unit : arena->mField.List(0)) {
        // Each unit draws its own steps, so poses drift apart; 20 rounds add up to between 1 and
        // 10 of game time. The clock gets the same step as UpdatePose.
        const float dt = RandGameRange(0.05f, 0.5f);
        GameClock::SetGameDelta(dt);
        if (unit && unit->mMotor) unit->mMotor->UpdatePose(dt);
      }
    // Otherwise the rest of the frame would run on the last random step.
    GameClock::SetGameDelta(step);
  }
  RArena::SetCurrent(0);
  GetViewGlobals().mFrameDelay = 1;
  // The enemy that was under the pointer went with the old scan.
  GetViewGlobals().mHovered = nullptr;
  OpenIntelGroups();
  // The previous simulation's result goes.
  SimulationTrial::Clear();
}

void UIIntel::Draw(const Vec2& position) {
  UILayoutFullscreenQuad::Draw(position);
  // Fetched by number, because the scan arena is current only during OnOpen.
  const RArena* scan = RArena::GetAt(kScanArena);
  mSimulate->mLabel = scan && scan->mSimulationFlag ? "STOP" : "Run Simulation";
  mSimulate->SetRect(24, mRightArea->height - 56, mRightArea->width - 60, 28);
  mSimulate->visible = !GetPageSelection().mIntelDetail;
}

void UIIntel::DrawOver() {
  // The chart of the simulation trial's outcomes.
  DrawSimulationChart(SimulationTrial::HistogramCopy(), SimulationTrial::ResultText());
  UILayoutFullscreenQuad::DrawOver();
}

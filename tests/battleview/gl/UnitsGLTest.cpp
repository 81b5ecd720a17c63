// Battle units as the battle camera sees them, drawn on the OpenGL device
// at 1280 x 720 with the shipped effect over a generated Desert ground:
// units of distinct models and states (aiming, firing, walking, a
// wobbling critter, a hovering flyer, a turret, one unit bleeding as it
// falls and one burning away), the focused one ringed. The image goes to
// $ORMHOLD_TEST_OUTPUT/battle/Units.png for a person to look at; each
// unit must change the picture where it stands.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "battle/TacticalInput.h"
#include "battle/view/BattleOverlays.h"
#include "battle/view/UnitPass.h"
#include "battle/view/UnitRenderOps.h"
#include "core/data/CSLibrary.h"
#include "core/data/DebugOpts.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXTypes.h"
#include "hud/HudAtlas.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "BattleDeviceTest.h"
#include "support/GLContext.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/TerrainDraw.h"
#include "terrain/view/Water.h"

namespace {

namespace fs = std::filesystem;

constexpr int kImageW = 1280, kImageH = 720;

RTerrain* Shown() { return &RArena::Get()->mMap; }

struct Placed {
  const char* name;
  RActor* unit;
};

class UnitsGL : public BattleDeviceTest {
 protected:
  // The view from 10 units up at the origin towards (10, 10), where the
  // tests put their units.
  static void LookFromAboveAtTheUnits() {
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::LoadMatrix(xm::LookAtLH({0, 0, 10}, {10, 10, 0}, {0, 0, 1}));
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::LoadMatrix(xm::PerspectiveFovLH(1.0f, 16.0f / 9.0f, 0.5f, 200.0f));
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
  }
  static void SetUpTestSuite() { testsupport::OpenGLContext("units test", kImageW, kImageH); }

  void SetUp() override {
    OpenDevice(kImageW, kImageH, true);
    ASSERT_FALSE(HasFatalFailure());
    // The shipped tables: the items the units hold, the classes' flags.
    mNames = std::make_unique<NamePool>();
    mLibrary = std::make_unique<CSLibrary>();
    mResearch = std::make_unique<RResearch>();
    CritterClass::LoadAll();
    mEffect = Gfx::GetEffect();
    ASSERT_NE(mEffect, nullptr);
    InitNoise();
    RTerrain::SetGetter(Shown);
    EnvPresets::Init();
    UseArena(0);
  }
  // The arena the frame shows; arena 1 draws its units through walls too.
  void UseArena(int index) {
    if (mArena) mArena->mField.ClearActors();
    RArena::SetCurrent(index);
    mArena = RArena::GetAt(index);
    mArena->mField.ClearActors();
    RActor::SetFocused(nullptr, true);
  }
  void TearDown() override {
    RActor::SetFocused(nullptr, true);
    mArena->mField.ClearActors();
    // The ground's buffers belong to the device closed below: the next
    // test's ground is built afresh, even for the same location.
    GenCtx open;
    open.Terrain = false;
    mArena->mMap.Setup(&open);
    mArena->mTerrainFlag = 0;
    RArena::SetCurrent(0);
    EnvPresets::Shutdown();
    RTerrain::SetGetter(nullptr);
    CWater::Get().ReleaseMesh();
    Foliage::Get().Clear();
    mResearch.reset();
    mLibrary.reset();
    mNames.reset();
    CloseDevice();
  }

  static int LocationOf(const std::string& look) {
    for (int i = 0; i < 212; ++i) {
      GenCtx ctx;
      ctx.Randomise(i, true);
      if (ctx.Config.RigMode == look) return i;
    }
    return -1;
  }

  Vec3 Ground(float x, float y) const { return Vec3(x, y, mArena->GroundHeightAt(Vec3(x, y, 0))); }

  RActor* Add(int cls, uint32_t motor, Vec3 at, int state, CUnit* crew = nullptr) {
    auto* unit = new RActor(cls, crew);
    unit->mKindFlags = motor;
    unit->CreateMotor(motor);
    unit->mMotor->Teleport(at);
    unit->mMotor->SetFacing(Vec3(-0.5f, -1.0f, 0.0f));
    unit->mBrain->mState = state;
    unit->mGroupRole = 0;
    mArena->mField.AddActor(unit);
    return unit;
  }

  // The ground generated for the first location of the look; the focus
  // is the player's entrance.
  Vec3 SetUpGround(const char* look) {
    const int location = LocationOf(look);
    EXPECT_GE(location, 0) << look;
    GenCtx ctx;
    ctx.Seed = location;
    mArena->mTerrainFlag = 1;
    mArena->mMap.Setup(&ctx);
    const Vec3& main = *mArena->mMap.Site().playerMain;
    return Ground(main.x, main.y);
  }

  // Frames at the normal game speed, so the clips and gaits have run.
  gfx::ReadbackImage RunFrames(const Vec3& focus, int count, const std::function<void()>& before = {}) {
    const int level = GameClock::StoredLevel();
    GameClock::SetSpeedLevel(3);
    GameClock::SetGameDelta(0.1f);
    gfx::ReadbackImage img;
    for (int frame = 0; frame < count; ++frame) img = Frame(focus, true, before);
    GameClock::SetGameDelta(0.0f);
    GameClock::SetSpeedLevel(level);
    return img;
  }

  static void Save(const gfx::ReadbackImage& img, const std::string& name) {
    const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng(std::string(out ? out : ".") + "/battle/" + name + ".png", img);
  }

  gfx::ReadbackImage Frame(const Vec3& focus, bool units, const std::function<void()>& before = {}) {
    const xm::Matrix camera = xm::RotationX(2.0420351f) * xm::RotationZ(1.0471976f);
    const xm::Vector3 look = {camera(2, 0), camera(2, 1), camera(2, 2)};
    const xm::Vector3 eye = xm::Subtract(focus, xm::Scale(look, 16.0f));
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kImageW, kImageH, 0, 1});
    const auto fog = Env::Colour(kEnvFogCol);
    const uint32_t clear = 0xFF000000u | uint32_t(fog[0] * 255) << 16 | uint32_t(fog[1] * 255) << 8 |
                           uint32_t(fog[2] * 255);
    mDevice->Clear(gfx::CLEAR_TARGET, clear, 1, 0);
    ClearDepth();
    LoadView(eye, focus, 1.0f, float(kImageW) / float(kImageH), 700.0f);
    TerrainDraw::Battleground(mArena->mMap, 12.0f);
    if (before) before();
    if (units) {
      SetEyeConstant();
      SetDesatTint(DesatTintNormal);
      DrawBattleUnits();
      if (RenderQueue* queue = RenderQueue::Current()) queue->Render();
      SetDesatTint(DesatTintAfterUnits);
      if (mAfterUnits) mAfterUnits();
    }
    return EndAndReadBack();
  }

  std::unique_ptr<NamePool> mNames;
  std::unique_ptr<CSLibrary> mLibrary;
  std::unique_ptr<RResearch> mResearch;
  gfx::Effect* mEffect = nullptr;
  RArena* mArena = nullptr;
  // What a frame draws after its unit pass.
  std::function<void()> mAfterUnits;
};

}  // namespace

TEST_F(UnitsGL, UnitsOfDistinctModelsAndStatesStandOnTheBattlefield) {
  ASSERT_EQ(DebugOptValue(DBG_RENDER_ACTORS), 1);
  const Vec3 focus = SetUpGround("Desert");
  // Places `ahead` units away from the camera and `right` across the view.
  auto at = [&](float ahead, float right) {
    return Ground(focus.x + 0.866f * ahead + 0.5f * right, focus.y - 0.5f * ahead + 0.866f * right);
  };

  CUnit crew(0, -1);
  std::vector<Placed> units = {
      {"crew aiming, focused", Add(33, AMK_WALK, at(0, 0), 1, &crew)},
      {"midsoldier firing", Add(6, AMK_WALK, at(1.5f, 3), 2)},
      {"troll walking", Add(10, AMK_WALK, at(2, -3.5f), 4)},
      {"critter wobbling", Add(0, AMK_WALK, at(-2, -2), 0)},
      {"acolyte aiming", Add(24, AMK_WALK, at(-2, 2.5f), 1)},
      {"eagle hovering", Add(3, AMK_FLY, at(4, 1), 6)},
      {"turret", Add(34, AMK_TURRET, at(7, -2), 1)},
      {"goblin bleeding", Add(5, AMK_WALK, at(-1, 5), 0)},
      {"templar burning away", Add(14, AMK_WALK, at(0.5f, -6), 0)},
  };
  RActor::SetFocused(units[0].unit, true);
  // The crew member and the soldier hold weapons of the item table.
  const int rifle = FindTechIndex("Rifle"), pistol = FindTechIndex("Pistol");
  ASSERT_GE(pistol, 0);
  units[0].unit->mBrain->mDeeds->AddWeapon(rifle >= 0 ? rifle : pistol, 0);
  units[1].unit->mBrain->mDeeds->AddWeapon(pistol, 0);
  units[7].unit->mAlive = false;
  units[7].unit->mVisual->mDeathClock = 0.3f;
  units[8].unit->mAlive = false;
  units[8].unit->mVisual->mDeathClock = 1.3f;

  const gfx::ReadbackImage ground = Frame(focus, false);
  const gfx::ReadbackImage img = RunFrames(focus, 30);
  Save(img, "Units");

  // Every unit changes the picture around its body.
  for (const Placed& p : units) {
    Vec3 foot;
    p.unit->mVisual->GetDrawPosition(foot);
    const Vec3 s = Gfx::ProjectToScreen(Vec3(foot.x, foot.y, foot.z + 0.8f));
    const int cx = int(s.x * kImageW), cy = int(s.y * kImageH);
    int changed = 0;
    for (int y = std::max(cy - 30, 0); y < std::min(cy + 30, kImageH); ++y)
      for (int x = std::max(cx - 30, 0); x < std::min(cx + 30, kImageW); ++x) {
        const testsupport::Rgba a = testsupport::At(img, x, y), b = testsupport::At(ground, x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
      }
    EXPECT_GT(changed, 60) << p.name << " at " << cx << ", " << cy;
  }
  // The head points of the standing units are about a figure's height
  // above their feet.
  for (size_t i = 0; i < 5; ++i) {
    Vec3 foot;
    units[i].unit->mVisual->GetDrawPosition(foot);
    const float rise = units[i].unit->mVisual->mHeadMatrix[14] - foot.z;
    EXPECT_GT(rise, 1.5f) << units[i].name;
    EXPECT_LT(rise, 3.0f) << units[i].name;
  }
}

namespace {

// An opaque grey wall standing across the view, centred on the point.
void Wall(const Vec3& c) {
  const Vec3 r(0.5f * 1.8f, 0.866f * 1.8f, 0.0f);
  Gfx::BindTexture(0, -1);
  Gfx::Disable(Gfx::GFX_CULL_FACE);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::SetColour(0xFF808080u);
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::Vertex3(c.x - r.x, c.y - r.y, c.z - 0.5f);
  Gfx::Vertex3(c.x + r.x, c.y + r.y, c.z - 0.5f);
  Gfx::Vertex3(c.x + r.x, c.y + r.y, c.z + 3.0f);
  Gfx::Vertex3(c.x - r.x, c.y - r.y, c.z + 3.0f);
  Gfx::End();
}

// Blue-tinted pixels within 30 pixels of the point's projection.
int BluePixelsNear(const gfx::ReadbackImage& img, const Vec3& p) {
  const Vec3 s = Gfx::ProjectToScreen(p);
  const int cx = int(s.x * kImageW), cy = int(s.y * kImageH);
  int n = 0;
  for (int y = std::max(cy - 30, 0); y < std::min(cy + 30, kImageH); ++y)
    for (int x = std::max(cx - 30, 0); x < std::min(cx + 30, kImageW); ++x) {
      const testsupport::Rgba c = testsupport::At(img, x, y);
      if (c.b > c.r + 40) ++n;
    }
  return n;
}

}  // namespace

// In arena 1 every unit is drawn twice: first through walls in the x-ray
// tint without its weapon, then normally with it; a unit behind a wall
// shows through it, one in the open looks as in the live battle.
TEST_F(UnitsGL, ArenaOneShowsUnitsThroughWalls) {
  UseArena(1);
  const Vec3 focus = SetUpGround("Desert");
  auto at = [&](float ahead, float right) {
    return Ground(focus.x + 0.866f * ahead + 0.5f * right, focus.y - 0.5f * ahead + 0.866f * right);
  };
  RActor* hidden = Add(6, AMK_WALK, at(0, 0), 1);
  RActor* open = Add(24, AMK_WALK, at(0, 4), 2);
  const Vec3 wall = at(-1.5f, 0);
  const gfx::ReadbackImage img = RunFrames(focus, 10, [&] { Wall(wall); });
  Save(img, "UnitsXRay");
  Vec3 h, o;
  hidden->mVisual->GetDrawPosition(h);
  open->mVisual->GetDrawPosition(o);
  EXPECT_GT(BluePixelsNear(img, Vec3(h.x, h.y, h.z + 1.0f)), 60);
  EXPECT_LT(BluePixelsNear(img, Vec3(o.x, o.y, o.z + 1.0f)), 20);
}

// One pass with the weapon in the live battle; two with the weapon each
// time for the unit the unit view shows; in arena 1 two, the weapon only
// in the second. A unit with no weapon deed holds none.
TEST_F(UnitsGL, PassesAndWeaponsByArenaAndUnitView) {
  struct Row {
    const char* name;
    int arena;
    bool unitView;
    bool armed;
    int draws, weapons;
  };
  const Row rows[] = {
      {"live battle", 0, false, true, 1, 1},
      {"unit view", 0, true, true, 2, 2},
      {"arena 1", 1, false, true, 2, 1},
      {"unarmed", 0, false, false, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    UseArena(r.arena);
    mArena->mTerrainFlag = 0;  // no ground: no shadows
    RActor* unit = Add(6, AMK_WALK, Vec3(10, 10, 0), 1);
    if (r.armed) unit->mBrain->mDeeds->AddWeapon(FindTechIndex("Pistol"), 0);
    RenderQueue* queue = RenderQueue::Current();
    ASSERT_NE(queue, nullptr);
    queue->Render();
    mDevice->BeginScene();
    LookFromAboveAtTheUnits();
    const int before = mDevice->Counters().drawIndexedPrimitive;
    UnitPassOptions options;
    if (r.unitView) options.unitViewUnit = unit;
    DrawBattleUnits(options);
    EXPECT_EQ(mDevice->Counters().drawIndexedPrimitive - before, r.draws);
    EXPECT_EQ(queue->EntryCount(), r.weapons);
    queue->Render();
    mDevice->EndScene();
    mArena->mField.ClearActors();
  }
}

// The weapon shots belong to the live battle: the closing pass of arena 0
// draws them; the unit pass draws none, so a unit the unit view shows alone
// is drawn without the battle's shots, and the scan arena's view never
// shows them.
TEST_F(UnitsGL, OnlyTheLiveBattlesClosingPassDrawsTheShots) {
  FXMgr effects;  // the renderer core's, in the game
  mArena->mTerrainFlag = 0;
  RActor* unit = Add(6, AMK_WALK, Vec3(10, 10, 0), 1);
  struct Row {
    const char* name;
    int arena;
    bool solo;
    bool drawn;
  } rows[] = {
      {"live battle", 0, false, true},
      {"a unit shown alone", 0, true, false},
      {"scan arena", 1, false, false},
  };
  // The vertices of the unit pass and the closing pass, with a railgun's
  // bolt in flight across the view or without it.
  const auto vertices = [&](const Row& r, bool shot) {
    effects.ClearShots();
    if (shot) {
      const Vec3 from(4, 14, 2), to(16, 6, 2);
      effects.Fire(FX_RAILGUN, &from, &to, nullptr, 0);
      effects.Update(0.05f);
    }
    RArena::SetCurrent(r.arena);
    UnitView().selected = r.solo ? unit : nullptr;
    mDevice->BeginScene();
    LookFromAboveAtTheUnits();
    const long long before = mDevice->Counters().verticesDrawn;
    DrawBattleUnits();
    BattleOverlays::RenderClosing();
    const long long drawn = mDevice->Counters().verticesDrawn - before;
    if (RenderQueue* queue = RenderQueue::Current()) queue->Render();
    mDevice->EndScene();
    UnitView().selected = nullptr;
    RArena::SetCurrent(0);
    return drawn;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const long long with = vertices(r, true), without = vertices(r, false);
    EXPECT_EQ(with > without, r.drawn) << with << " vertices with the shot, " << without << " without";
    EXPECT_GE(with, without);
  }
  effects.ClearShots();
}

namespace {

// Pixels within r of the point's projection whose colour moved by more
// than 30 between the two pictures.
int ChangedNear(const gfx::ReadbackImage& a, const gfx::ReadbackImage& b, const Vec3& p, int r) {
  const Vec3 s = Gfx::ProjectToScreen(p);
  const int cx = int(s.x * kImageW), cy = int(s.y * kImageH);
  int n = 0;
  for (int y = std::max(cy - r, 0); y < std::min(cy + r, kImageH); ++y)
    for (int x = std::max(cx - r, 0); x < std::min(cx + r, kImageW); ++x) {
      const testsupport::Rgba u = testsupport::At(a, x, y), v = testsupport::At(b, x, y);
      if (std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) > 30) ++n;
    }
  return n;
}

}  // namespace

// The markers over a skirmish: rings under the units, the aim line from
// the focused crew member to the enemy it targets, the squad icons of the
// player's side over their anchors and a hit flash on a struck enemy.
TEST_F(UnitsGL, MarkersAimLinesSquadIconsAndHitFlashesOverTheUnits) {
  HudAtlas::Build();
  const Vec3 focus = SetUpGround("Desert");
  auto at = [&](float ahead, float right) {
    return Ground(focus.x + 0.866f * ahead + 0.5f * right, focus.y - 0.5f * ahead + 0.866f * right);
  };
  CUnit crew(0, -1);
  crew.mFireteam = 0;
  RActor* leader = Add(33, AMK_WALK, at(-1, -3), 1, &crew);
  RActor* critter = Add(6, AMK_WALK, at(-2, 3), 0);
  RActor* enemy = Add(10, AMK_WALK, at(5, 2), 2);
  enemy->mEnemy = true;
  leader->mBrain->mTarget = enemy;
  RActor::SetFocused(leader, true);
  BattleOverlays::Fades().showIcons = true;
  const xm::Matrix camera = xm::RotationX(2.0420351f) * xm::RotationZ(1.0471976f);
  const xm::Vector3 look = {camera(2, 0), camera(2, 1), camera(2, 2)};
  TacticalInput::Get().mEye = xm::Subtract(focus, xm::Scale(look, 16.0f));

  const gfx::ReadbackImage bare = RunFrames(focus, 10);
  enemy->mVisual->mFlash = 1.0f;
  enemy->mVisual->mFlashColour = 0xFFFF6622u;
  mAfterUnits = [] {
    BattleOverlays::RenderUnitMarkers();
    BattleOverlays::RenderHitFlashes();
  };
  // One frame of a 0.1 s step, so the flash is still strong as it is drawn.
  GameClock::SetGameDelta(0.1f);
  const gfx::ReadbackImage marked = Frame(focus, true);
  GameClock::SetGameDelta(0.0f);
  mAfterUnits = nullptr;
  Save(marked, "Overlays");
  BattleOverlays::Fades().showIcons = false;

  Vec3 l, e;
  leader->mVisual->GetDrawPosition(l);
  enemy->mVisual->GetDrawPosition(e);
  const Vec3 mid((l.x + e.x) * 0.5f, (l.y + e.y) * 0.5f, (l.z + e.z) * 0.5f + 1.0f);
  EXPECT_GT(ChangedNear(marked, bare, mid, 6), 4) << "the aim line between them";
  EXPECT_GT(ChangedNear(marked, bare, Vec3(e.x, e.y, e.z + 2.0f), 20), 100) << "the enemy's hit flash";
  for (const RActor* unit : {leader, critter}) {
    const Vec3& a = unit->mVisual->mDisplayAnchor;
    ASSERT_GT(a.x, -1000.0f) << "the unit pass set the anchor";
    EXPECT_GT(ChangedNear(marked, bare, Vec3(a.x, a.y, a.z + unit->mVisual->MarkerHeight()), 10), 20)
        << "the squad icon over the unit";
  }
  EXPECT_NEAR(enemy->mVisual->mFlash, 0.4f, 1e-5f) << "a 0.1 s step runs the flash down at 6 a second";
}

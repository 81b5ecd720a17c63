// The generated starter models as the game loads them (the renderer core
// reads the model table from the packed data), drawn on the OpenGL device
// with the shipped effect: every model in a row of cells, and a soldier and
// a beast at four frames of their walk. The images go to
// $ORMHOLD_TEST_OUTPUT/models/ for a person to look at; each cell must
// show its model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "models/StaticModel.h"
#include "models/anim/AnimTrack.h"
#include "models/rig/Rig.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/MeshBuffer.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"
#include "support/PackedDeviceTest.h"

namespace {


constexpr int kCellW = 200, kCellH = 240, kCells = 6;
constexpr uint32_t kBackground = 0xFF283038u;

struct Box3 {
  xm::Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  void Add(const xm::Vector3& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  xm::Vector3 Centre() const { return xm::Scale(xm::Add(lo, hi), 0.5f); }
  float Radius() const { return 0.5f * xm::Length(xm::Subtract(hi, lo)); }
};

// The rigged mesh's bounds in the draw space the armature turns it into:
// the file's (x, y, z) becomes (x, z, -y).
Box3 RiggedBounds(RiggedMesh& m) {
  Box3 b;
  auto* v = static_cast<const SkinVertex*>(m.mesh->LockVertices(gfx::LOCK_READONLY));
  for (int i = 0; i < m.mesh->mVertexCount; ++i) b.Add({v[i].pos.x, v[i].pos.z, -v[i].pos.y});
  m.mesh->UnlockVertices();
  return b;
}

// A 3 x 5 pixel capital font for the cell labels, one bit a pixel, rows
// from the top.
struct Glyph {
  char c;
  uint16_t bits;
};
constexpr Glyph kGlyphs[] = {
    {'-', 0b000000111000000},
    {'0', 0b111101101101111},
    {'1', 0b010110010010111},
    {'2', 0b110001010100111},
    {'3', 0b110001010001110},
    {'4', 0b101101111001001},
    {'5', 0b111100110001110},
    {'6', 0b011100111101111},
    {'7', 0b111001010010010},
    {'8', 0b111101111101111},
    {'9', 0b111101111001110},
    {'A', 0b010101111101101},
    {'B', 0b110101110101110},
    {'C', 0b011100100100011},
    {'D', 0b110101101101110},
    {'E', 0b111100110100111},
    {'F', 0b111100110100100},
    {'G', 0b011100101101011},
    {'H', 0b101101111101101},
    {'I', 0b111010010010111},
    {'J', 0b001001001101010},
    {'K', 0b101101110101101},
    {'L', 0b100100100100111},
    {'M', 0b101111111101101},
    {'N', 0b110101101101101},
    {'O', 0b010101101101010},
    {'P', 0b110101110100100},
    {'Q', 0b010101101110011},
    {'R', 0b110101110101101},
    {'S', 0b011100010001110},
    {'T', 0b111010010010010},
    {'U', 0b101101101101111},
    {'V', 0b101101101101010},
    {'W', 0b101101111111101},
    {'X', 0b101101010101101},
    {'Y', 0b101101010010010},
    {'Z', 0b111001010100111},
    {'_', 0b000000000000111},
};

// Writes the text into the image at (x, y), each font pixel 2 x 2.
void Label(gfx::ReadbackImage& img, int x, int y, const std::string& text) {
  for (char ch : text) {
    const char up = ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch;
    for (const Glyph& g : kGlyphs) {
      if (g.c != up) continue;
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
          if (!((g.bits >> (14 - (r * 3 + c))) & 1)) continue;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              const int px = x + c * 2 + dx, py = y + r * 2 + dy;
              if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
              uint8_t* p = &img.rgba[size_t((py * img.width + px) * 4)];
              p[0] = 240, p[1] = 230, p[2] = 150, p[3] = 255;
            }
        }
    }
    x += 8;
  }
}

struct Cell {
  std::string name;
  std::function<void()> draw;
  Box3 bounds;
  xm::Vector3 up{0, 1, 0};
  xm::Vector3 look{0.45f, 0.35f, -1};  // from the front, a little from the side and above
};

class GeneratedModelsGL : public testsupport::PackedDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("models test", kCellW * kCells, kCellH); }

  // The renderer core brings the effect, the fonts and the model table.
  void SetUp() override {
    OpenDevice(kCellW * kCells, kCellH);
    ASSERT_FALSE(HasFatalFailure());
    mEffect = Gfx::GetEffect();
    mBlank = mHandler->GetTexture(LoadTexture("Models/BlankCol.BMP"));
    ASSERT_NE(mBlank, nullptr);
  }
  void TearDown() override { CloseDevice(); }

  void Lights(const xm::Vector3& eye, const xm::Vector3& up, const xm::Vector3& look) {
    // The sun from above and behind the camera, in the cell's own up.
    const xm::Vector3 toSun = xm::Normalise(xm::Add(up, xm::Scale(xm::Normalise(look), 0.9f)));
    const float sun[4] = {-toSun.x, -toSun.y, -toSun.z, 0};
    mEffect->SetVector("lhtDir", sun);
    const float e[4] = {eye.x, eye.y, eye.z, 1};
    mEffect->SetVector("g_vEye", e);
  }

  // Draws the cells in a row and returns the image; every cell must differ
  // from the background over a share of its area.
  gfx::ReadbackImage Row(const std::vector<Cell>& cells, const std::string& file) {
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kCellW * kCells, kCellH, 0, 1});
    mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, kBackground, 1, 0);
    mDevice->SetCull(gfx::Cull::None);
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      mDevice->SetViewport({int(i) * kCellW, 0, kCellW, kCellH, 0, 1});
      const xm::Vector3 centre = c.bounds.Centre();
      const float radius = std::max(c.bounds.Radius(), 0.1f);
      const xm::Vector3 eye = xm::Add(centre, xm::Scale(xm::Normalise(c.look), radius * 2.6f));
      Gfx::MatrixMode(Gfx::GFX_VIEW);
      Gfx::LoadMatrix(xm::LookAtLH(eye, centre, c.up));
      Gfx::MatrixMode(Gfx::GFX_PROJECTION);
      Gfx::LoadMatrix(xm::PerspectiveFovLH(0.75f, float(kCellW) / float(kCellH), radius * 0.2f, radius * 8));
      Gfx::MatrixMode(Gfx::GFX_WORLD);
      Gfx::LoadIdentity();
      Lights(eye, c.up, c.look);
      c.draw();
    }
    mDevice->EndScene();
    gfx::ReadbackImage img;
    EXPECT_TRUE(mDevice->ReadBack(img));
    // The ink check reads the image as drawn; the labels go on a copy.
    gfx::ReadbackImage labelled = img;
    for (size_t i = 0; i < cells.size(); ++i) Label(labelled, int(i) * kCellW + 6, kCellH - 16, cells[i].name);
    testsupport::WritePng(OutputFolder() + "/" + file + ".png", labelled);
    for (size_t i = 0; i < cells.size(); ++i) {
      int ink = 0;
      for (int y = 0; y < kCellH; ++y)
        for (int x = int(i) * kCellW; x < int(i + 1) * kCellW; ++x) {
          const testsupport::Rgba p = testsupport::At(img, x, y);
          if (std::abs(p.r - 0x28) + std::abs(p.g - 0x30) + std::abs(p.b - 0x38) > 24) ++ink;
        }
      EXPECT_GT(ink, kCellW * kCellH / 100) << cells[i].name << " in " << file;
    }
    return img;
  }

  static std::string OutputFolder() {
    const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
    return std::string(out ? out : ".") + "/models";
  }

  Cell RiggedCell(int slot, const std::string& name, const AnimClip& clip, float position) {
    RModels& t = RModels::Get();
    Cell c;
    c.name = name;
    c.bounds = RiggedBounds(t.meshes[size_t(slot)]);
    c.draw = [this, slot, clip, position] {
      RModels& table = RModels::Get();
      AnimTrack track;
      track.current = {clip.start, clip.end, position, 1};
      track.ApplyToRig(table.rigs[size_t(slot)]);
      mEffect->SetTexture("g_txScene", mBlank);
      table.meshes[size_t(slot)].Draw();
    };
    return c;
  }

  Cell StaticCell(int slot) {
    RModels& t = RModels::Get();
    CRenderSimple* item = t.statics[size_t(slot)];
    Cell c;
    c.name = StaticSlotNames()[size_t(slot)];
    c.up = {0, 0, 1};
    c.look = {0.5f, -1, 0.4f};
    c.bounds.Add(item->mModel->mBoundsMin);
    c.bounds.Add(item->mModel->mBoundsMax);
    c.draw = [this, item] {
      mEffect->SetTechnique("RenderActor");
      Gfx::SetColour(0xFFFFFFFFu);
      SetEffectParameters();
      gfx::Texture* tex = item->mMaterial ? mHandler->GetTexture(item->mMaterial->mColourTexture) : nullptr;
      mEffect->SetTexture("g_txScene", tex ? tex : mBlank);
      item->mModel->Draw();
    };
    return c;
  }

  gfx::Effect* mEffect = nullptr;
  gfx::Texture* mBlank = nullptr;
};

std::string Join(const std::vector<Cell>& cells) {
  std::string s;
  for (const Cell& c : cells) s += (s.empty() ? "" : "_") + c.name;
  for (char& ch : s)
    if (ch == ' ') ch = '-';
  return s;
}

}  // namespace

TEST_F(GeneratedModelsGL, EveryRiggedSlotDrawsItsModel) {
  RModels& t = RModels::Get();
  std::vector<Cell> row;
  int rowIndex = 0;
  auto flush = [&] {
    if (row.empty()) return;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "rigged%02d_", rowIndex++);
    Row(row, prefix + Join(row));
    row.clear();
  };
  for (const RiggedSlotRow& r : RiggedLoadOrder()) {
    ASSERT_TRUE(t.meshes[size_t(r.slot)].HasMesh()) << r.name;
    // Actors stand in their first idle frame; everything else as built.
    row.push_back(RiggedCell(r.slot, r.name, AnimClip{0, 12, 0, 0}, 0));
    if (row.size() == size_t(kCells)) flush();
  }
  flush();
}

TEST_F(GeneratedModelsGL, EveryStaticSlotDrawsItsModel) {
  RModels& t = RModels::Get();
  std::vector<Cell> row;
  int rowIndex = 0;
  for (int slot = 0; slot < kStaticSlots; ++slot) {
    ASSERT_NE(t.statics[size_t(slot)], nullptr);
    ASSERT_TRUE(t.statics[size_t(slot)]->mModel->HasMesh()) << StaticSlotNames()[size_t(slot)];
    row.push_back(StaticCell(slot));
    if (row.size() == size_t(kCells) || slot + 1 == kStaticSlots) {
      char prefix[32];
      std::snprintf(prefix, sizeof prefix, "static%02d_", rowIndex++);
      Row(row, prefix + Join(row));
      row.clear();
    }
  }
}

TEST_F(GeneratedModelsGL, SoldierAndBeastWalk) {
  const AnimClip walk{12, 18, 0, 0};
  for (auto [slot, name] : {std::pair{0, "SoldierRun1"}, std::pair{4, "Black"}}) {
    std::vector<Cell> cells;
    const Box3 bounds = RiggedBounds(RModels::Get().meshes[size_t(slot)]);
    for (int f = 0; f < 4; ++f) {
      Cell c = RiggedCell(slot, std::string(name) + "-walk" + std::to_string(f), walk, 1.5f * float(f));
      c.look = {1, 0.15f, -0.1f};  // from the side
      c.bounds = bounds;
      cells.push_back(c);
    }
    Row(cells, std::string("walk_") + name);
  }
}

// The generated skeletons sort into the bone numbers the gait, the aim pose
// and the bending chain index, carry a 48-frame take, and skin every vertex
// with weights summing to one.
TEST_F(GeneratedModelsGL, SkeletonsMeetTheBoneMaps) {
  RModels& t = RModels::Get();
  const char* walker[] = {"Model::Armature", "Model::Body", "Model::Hips", "Model::Chest", "Model::Leg_L",
                          "Model::Leg_R",    "Model::Calf_L", "Model::Calf_R"};
  for (int slot : {0, 2, 4, 6, 7, 20}) {
    const Rig& rig = t.rigs[size_t(slot)];
    SCOPED_TRACE(slot);
    ASSERT_GE(rig.bones.size(), 21u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rig.bones[size_t(i)].name, walker[i]);
    EXPECT_EQ(rig.bones[13].name, "Model::Foot_L");
    EXPECT_EQ(rig.bones[14].name, "Model::Foot_R");
    EXPECT_EQ(rig.bones[2].translationKeys.size(), 48u);
    EXPECT_EQ(rig.bones[4].rotationKeys.size(), 48u);
  }
  EXPECT_EQ(t.rigs[0].bones[size_t(t.rigs[0].weaponBone)].name, "Model::Weapon");
  EXPECT_EQ(t.rigs[5].weaponBone, -1);
  const Rig& turret = t.rigs[14];
  ASSERT_GE(turret.bones.size(), 5u);
  EXPECT_EQ(turret.bones[2].name, "Model::Base");
  EXPECT_EQ(turret.bones[3].name, "Model::Mount");
  EXPECT_EQ(turret.bones[4].name, "Model::Barrel");
  // The winged figures have the bones the bending chain turns.
  for (int slot : {1, 11, 12}) EXPECT_GE(t.rigs[size_t(slot)].bones.size(), 25u) << slot;
  for (int slot : {0, 1, 3, 13, 14, 56}) {
    RiggedMesh& mesh = t.meshes[size_t(slot)];
    auto* v = static_cast<const SkinVertex*>(mesh.mesh->LockVertices(gfx::LOCK_READONLY));
    for (int i = 0; i < mesh.mesh->mVertexCount; ++i)
      ASSERT_NEAR(v[i].tex2[0] + v[i].tex2[1] + v[i].tex2[2] + v[i].tex2[3], 1.0f, 1e-5f) << slot << " " << i;
    mesh.mesh->UnlockVertices();
  }
}

// The floating city is drawn at scale 3 about the city point: the inner
// ring's modules stand 6 x 1.594828 out along their angle, 60 degrees
// apart; the outer ring's and the turret mounts 9 further, the modules 30
// degrees apart with a mount 10 degrees from a module; the mounts stand
// 6 x 0.2155173 + 2 below the city point. The generated hub, modules and
// ring decks must fit those places (the module's outward axis is -y).
TEST_F(GeneratedModelsGL, TheFloatingCityFitsItsRingsAndMounts) {
  RModels& t = RModels::Get();
  // The draw space is y up; the city's own is z up, its depth on y.
  auto cityBounds = [&t](int slot) {
    const Box3 d = RiggedBounds(t.meshes[size_t(slot)]);
    Box3 b;
    b.Add({d.lo.x, -d.hi.z, d.lo.y});
    b.Add({d.hi.x, -d.lo.z, d.hi.y});
    return b;
  };
  constexpr float kScale = 3.0f, kDeg = 3.14159265f / 180.0f;
  const float inner = 6.0f * 1.594828f, outer = inner + 9.0f, mountZ = -(6.0f * 0.2155173f + 2.0f);
  auto reach = [](float lo, float hi) { return kScale * std::max(std::fabs(lo), std::fabs(hi)); };

  float hub = 0.0f;
  for (int slot : {45, 47, 48, 49, 54}) {
    const Box3 b = cityBounds(slot);
    hub = std::max(hub, std::max(reach(b.lo.x, b.hi.x), reach(b.lo.y, b.hi.y)));
  }
  for (int slot = 56; slot <= 73; ++slot) {
    SCOPED_TRACE(slot);
    const Box3 b = cityBounds(slot);
    const float halfWidth = reach(b.lo.x, b.hi.x), halfDepth = reach(b.lo.y, b.hi.y);
    EXPECT_GT(inner - halfDepth, hub) << "a module on the inner ring reaches into the hub";
    EXPECT_LT(halfWidth / (inner - halfDepth), std::tan(30.0f * kDeg)) << "neighbours on the inner ring overlap";
    EXPECT_LT(inner + halfDepth, outer - halfDepth) << "the rings' modules overlap";
    EXPECT_LT(halfWidth, outer * std::sin(10.0f * kDeg)) << "an outer module covers the turret mount beside it";
    EXPECT_GT(halfWidth, 1.0f) << "the module shrank to a speck";
  }
  EXPECT_GT(hub, 3.0f) << "the hub shrank to a speck";
  // The construction site stands on the deck after the table's quarter turn.
  const Box3 site = cityBounds(68);
  EXPECT_NEAR(site.lo.z, 0.0f, 0.05f);
  EXPECT_GT(site.hi.z - site.lo.z, site.hi.x - site.lo.x) << "the site lies on its side";

  // The ring decks: the inner one under the inner ring's modules, the
  // outer one under the outer ring's with the turrets standing on its top.
  const Box3 ring0 = cityBounds(52), ring1 = cityBounds(53);
  EXPECT_LT(kScale * ring0.hi.z, 0.0f);
  EXPECT_NEAR(reach(ring0.lo.x, ring0.hi.x), inner, 1.5f);
  EXPECT_NEAR(kScale * ring1.hi.z, mountZ, 0.1f);
  EXPECT_NEAR(reach(ring1.lo.x, ring1.hi.x), outer, 1.5f);
}

// The dock is mirrored across x = 0 and then given a quarter turn about y
// through z = -0.3 as it loads: after both it must lie level, its deck and
// hull facing up and down rather than sideways, and stand centred on the
// module's place like the construction site it keeps company.
TEST_F(GeneratedModelsGL, TheDockLiesLevelAfterItsMirrorAndQuarterTurn) {
  RModels& t = RModels::Get();
  RiggedMesh& dock = t.meshes[67];
  ASSERT_TRUE(dock.HasMesh());
  const MeshBuffer& buffer = *dock.mesh;
  auto* v = static_cast<const SkinVertex*>(dock.mesh->LockVertices(gfx::LOCK_READONLY));
  auto* idx = static_cast<const uint32_t*>(dock.mesh->LockIndices(gfx::LOCK_READONLY));
  ASSERT_NE(v, nullptr);
  ASSERT_NE(idx, nullptr);
  // Surface area by the axis its triangles face, in the model's own space
  // (z up, as the city draws it).
  float facing[3] = {0, 0, 0};
  Box3 bounds;
  for (int i = 0; i + 2 < buffer.mIndexCount; i += 3) {
    const xm::Vector3 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
    const xm::Vector3 n = xm::Cross(xm::Subtract(b, a), xm::Subtract(c, a));
    const float twice = xm::Length(n);
    if (twice <= 0) continue;
    const float along[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    for (int k = 0; k < 3; ++k)
      if (along[k] > 0.9f * twice) facing[k] += 0.5f * twice;
  }
  for (int i = 0; i < buffer.mVertexCount; ++i) bounds.Add(v[i].pos);
  dock.mesh->UnlockIndices();
  dock.mesh->UnlockVertices();
  EXPECT_GT(facing[2], 1.5f * facing[0]) << "the dock's deck stands on its side";
  EXPECT_GT(facing[2], 1.5f * facing[1]) << "the dock's deck stands on its end";
  EXPECT_NEAR(bounds.lo.x + bounds.hi.x, 0.0f, 0.05f) << "the dock is off its place across the ring";
  EXPECT_NEAR(bounds.lo.y + bounds.hi.y, 0.0f, 0.05f) << "the dock is off its place along the ring";
  EXPECT_GT(bounds.hi.x - bounds.lo.x, bounds.hi.z - bounds.lo.z) << "the dock is taller than it is wide";
}

// The lander's hull of each ship tier is drawn from rigged slots 19, 16, 17
// and 18 (the starting hull first): each is a craft lying along its length
// with its wings spread, not a thing standing up like a tree.
TEST_F(GeneratedModelsGL, TheLanderHullOfEveryShipTierLiesLikeACraft) {
  RModels& t = RModels::Get();
  for (int slot : {19, 16, 17, 18}) {
    SCOPED_TRACE(slot);
    RiggedMesh& hull = t.meshes[size_t(slot)];
    ASSERT_TRUE(hull.HasMesh());
    Box3 b;
    auto* v = static_cast<const SkinVertex*>(hull.mesh->LockVertices(gfx::LOCK_READONLY));
    for (int i = 0; i < hull.mesh->mVertexCount; ++i) b.Add(v[i].pos);
    hull.mesh->UnlockVertices();
    const float across = b.hi.x - b.lo.x, length = b.hi.y - b.lo.y, height = b.hi.z - b.lo.z;
    EXPECT_GT(length, 1.5f * height) << "the hull stands up";
    EXPECT_GT(across, height) << "the hull has no wings";
  }
}

// The rock set stands a crag on every open wall cell (1 unit), scaled 0.4
// to 1 with its foot sunk about 2 below the wall's ground: each crag is a
// cell or two across and rises a couple of units, not a tower.
TEST_F(GeneratedModelsGL, TheRockAndTheCragsAreACellOrTwoAcross) {
  RModels& t = RModels::Get();
  for (int slot : {71, 72, 73, 74}) {
    SCOPED_TRACE(StaticSlotNames()[size_t(slot)]);
    const CSModel& model = *t.statics[size_t(slot)]->mModel;
    const float across = std::max(model.mBoundsMax.x - model.mBoundsMin.x, model.mBoundsMax.y - model.mBoundsMin.y);
    EXPECT_GE(across, 1.2f);
    EXPECT_LE(across, 2.5f);
    EXPECT_GT(model.mBoundsMax.z, 2.0f);
    EXPECT_LE(model.mBoundsMax.z, 4.5f);
  }
}

// The arena binds the rock colour and normal textures of the map's rock
// kind for the cliff rocks; they ship with the models.
TEST_F(GeneratedModelsGL, TheCliffRockTexturesTheArenaBindsShip) {
  for (const char* path : {"Models/HiRes/RockBlob_Col.png", "Models/HiRes/RockBlob_bent_normals.png",
                           "Models/HiRes/CragBlob_Col.png", "Models/HiRes/CragBlob_bent_normals.png"}) {
    FILE* f = PakFOpen(path, "rb");
    EXPECT_NE(f, nullptr) << path;
    if (f) PakFClose(f);
  }
}

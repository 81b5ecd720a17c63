// The skinned panels on the null device: look-up, bounds, stretching into a
// rectangle, the list file's bytes and its refusals, the panel image steps and
// the slice rebuild.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "NullScreen.h"
#include "core/files/PakFile.h"
#include "core/files/SArc.h"
#include "core/math/ScreenCoords.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/panels/PanelImage.h"
#include "gui/panels/PanelRebuild.h"
#include "gui/tree/UIPanel.h"
#include "imaging/BmpFile.h"
#include "support/ScratchFolder.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

std::vector<Gfx::Vertex> gCaught;
int CatchEnd() {
  gCaught.insert(gCaught.end(), Gfx::GetBatch(), Gfx::GetBatch() + Gfx::GetBatchCount());
  return 0;
}

class PanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mScreen.Open();
    Gfx::SetInFrame(true);
    Gfx::SetEndHook(&CatchEnd);
    gCaught.clear();
    GUIRenderer::Get().Release();
  }
  void TearDown() override {
    GUIRenderer::Get().Release();
    Gfx::SetEndHook(nullptr);
    Gfx::SetInFrame(false);
    mScreen.Close();
  }
  static GuiPanel* Add(const char* name, std::vector<PanelPoint> points) {
    GuiPanel* p = GUIRenderer::Get().AddPanel();
    p->name = name;
    p->points = std::move(points);
    return p;
  }
  static std::vector<uint8_t> SaveToBytes() {
    std::vector<uint8_t> buffer(1 << 16);
    SArc arc(false, buffer.data(), buffer.size());
    EXPECT_TRUE(GUIRenderer::Get().Serialise(arc));
    buffer.resize(arc.Cursor());
    return buffer;
  }
  static bool LoadFromBytes(std::vector<uint8_t> bytes) {
    SArc arc(true, bytes.data(), bytes.size());
    return GUIRenderer::Get().Serialise(arc);
  }
  NullScreen mScreen;
};

// Screen units back to UI pixels.
Vec2 Px(const Gfx::Vertex& v) {
  Vec2 p;
  ScreenToPixel(p, Vec2{v.x, v.y});
  return p;
}

}  // namespace

TEST_F(PanelsTest, PanelsAreFoundByTheirWholeNameInItsOwnCaseFirstOneFirst) {
  Add("TabActive", {});
  Add("Tab", {});
  Add("Tab", {});
  GUIRenderer& gui = GUIRenderer::Get();
  EXPECT_EQ(gui.FindPanel("Tab"), 1);
  EXPECT_EQ(gui.FindPanel("TabActive"), 0);
  EXPECT_EQ(gui.FindPanel("TabAct"), -1);
  EXPECT_EQ(gui.FindPanel("tab"), -1);
  EXPECT_EQ(gui.FindPanel(""), -1);
}

TEST_F(PanelsTest, BoundsCoverGroupMembersAndRestartWhileTheirXIsZero) {
  GuiPanel* group = Add("Group", {});
  GuiPanel* a = Add("A", {{10, 20, 0}, {50, 60, 0}});
  GuiPanel* b = Add("B", {{-5, 100, 0}, {30, 30, 0}});
  GuiPanel* zero = Add("Z", {{0, 5, 0}, {0, 9, 0}, {0, 7, 0}});
  a->parent = b->parent = group;
  GUIRenderer::Get().UpdateBounds();
  EXPECT_EQ(std::vector<int>(group->bounds, group->bounds + 4), (std::vector<int>{-5, 20, 50, 100}));
  EXPECT_EQ(std::vector<int>(b->bounds, b->bounds + 4), (std::vector<int>{-5, 30, 30, 100}));
  // An all-zero x counts as an empty box, so each point starts it again.
  EXPECT_EQ(std::vector<int>(zero->bounds, zero->bounds + 4), (std::vector<int>{0, 7, 0, 7}));
}

TEST_F(PanelsTest, SlicesStretchIntoTheRectangleAboutTheBoundsCentre) {
  GuiPanel* p = Add("P", {{100, 100, 0}, {200, 100, 0}, {200, 150, 0}, {100, 150, 0}});
  GUIRenderer& gui = GUIRenderer::Get();
  gui.UpdateBounds();  // 100 x 50
  auto slice = std::make_unique<PanelSlice>();
  slice->minX = 110, slice->minY = 40, slice->maxX = 130, slice->maxY = 60;  // right of and below the centre
  slice->atlasX = 10, slice->atlasY = 20, slice->atlasWidth = 20, slice->atlasHeight = 1;
  auto left = std::make_unique<PanelSlice>(*slice);
  left->minX = 0, left->maxX = 40;  // left of the centre
  struct Case {
    float w, h;
    uint32_t style;
    float x0, y0, x1, y1, leftX0;  // the first slice's pixels, the second's left edge
  } cases[] = {
      // Exactly bounds + (2, 1): the authored size, offset by (-31, -32).
      {102, 51, 0x3, 279, 208, 299, 228, 169},
      // 100 pixels wider: edges right of the centre move 100 right.
      {202, 51, 0x3, 379, 208, 399, 228, 169},
      // Only vertical stretching: x stays, and only the edge below the centre moves.
      {202, 91, 0x2, 279, 208, 299, 268, 169},
      // Smaller than the bounds: a negative extra moves them left.
      {52, 51, 0x1, 229, 208, 249, 228, 169},
      // Uniform growth by the smaller extra (40, 10): 10 both ways, then 15 more right.
      {142, 61, 0x100, 304, 208, 324, 238, 184},
  };
  for (const Case& c : cases) {
    gCaught.clear();
    Gfx::Begin(Gfx::GFX_QUADS);
    gui.DrawSliceInRect(*p, *slice, Vec2{200, 200}, Vec2{200 + c.w, 200 + c.h}, c.style);
    gui.DrawSliceInRect(*p, *left, Vec2{200, 200}, Vec2{200 + c.w, 200 + c.h}, c.style);
    Gfx::End();
    ASSERT_EQ(gCaught.size(), 12u);  // each quad as two triangles (0, 1, 2) and (0, 2, 3)
    const Vec2 a = Px(gCaught[0]), b = Px(gCaught[2]);
    EXPECT_NEAR(a.x, c.x0, 1e-3) << c.w;
    EXPECT_NEAR(a.y, c.y0, 1e-3) << c.w;
    EXPECT_NEAR(b.x, c.x1, 1e-3) << c.w;
    EXPECT_NEAR(b.y, c.y1, 1e-3) << c.w;
    EXPECT_NEAR(Px(gCaught[6]).x, c.leftX0, 1e-3) << c.w;
  }
  // The texel rectangle: a one-texel row samples its centre.
  EXPECT_FLOAT_EQ(gCaught[0].u, 10.0f / 512);
  EXPECT_FLOAT_EQ(gCaught[2].u, 30.0f / 512);
  EXPECT_FLOAT_EQ(gCaught[0].v, 20.5f / 512);
  EXPECT_FLOAT_EQ(gCaught[2].v, 20.5f / 512);
}

TEST_F(PanelsTest, AnElementShadesTheSkinDownItsRectangle) {
  GuiPanel* p = Add("P", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}});
  GUIRenderer& gui = GUIRenderer::Get();
  auto s = std::make_unique<PanelSlice>();
  s->minX = 31, s->minY = 32, s->maxX = 131, s->maxY = 82, s->atlasX = 1, s->atlasY = 1, s->atlasWidth = 100,
  s->atlasHeight = 50;
  p->slices.push_back(std::move(s));
  UIPanel element(nullptr, UIInsets{});
  element.mColour1 = 0xFFFFFFFF, element.mColour2 = 0xFF000000;
  gui.DrawPanel(0, &element, Vec2{100, 100}, Vec2{102, 51});
  ASSERT_EQ(gCaught.size(), 6u);
  EXPECT_EQ(gCaught[0].colour, 0xFFFFFFFFu);  // top: colour 1
  EXPECT_EQ(gCaught[1].colour, 0xFFFFFFFFu);
  // bottom at 50 / 51 of the height: c = 250, 255 + floor(-255 x 250 / 256) = 5
  EXPECT_EQ(gCaught[2].colour, 0xFF050505u);
  EXPECT_EQ(gCaught[5].colour, 0xFF050505u);
}

TEST_F(PanelsTest, TheListFileHasItsByteLayoutAndRoundTripsGroupsInAnyOrder) {
  Add("A", {{1, 2, 0}, {3, 4, 1}});
  EXPECT_EQ(SaveToBytes().size(), 89u);  // version, count, points, slices, fields, text, name, parent

  GUIRenderer::Get().Release();
  GuiPanel* member = Add("Member", {{10, 10, 2}, {90, 10, 3}, {90, 40, 1}});
  member->flags = PANEL_DROP_SHADOW | PANEL_CENTRE;
  member->text = "Crew";
  member->type = PANEL_TEXT;
  auto s = std::make_unique<PanelSlice>();
  s->minX = 1, s->minY = 2, s->maxX = 3, s->maxY = 4, s->kind = 2, s->atlasX = 5, s->atlasY = 6, s->atlasWidth = 1,
  s->atlasHeight = 7;
  member->slices.push_back(std::move(s));
  GuiPanel* group = Add("Group", {});
  Add("Early", {{0, 0, 0}})->parent = group;
  member->parent = group;
  const std::vector<uint8_t> bytes = SaveToBytes();
  // The first record starts after the version (2) and the count (3).
  int32_t head[3];
  std::memcpy(head, bytes.data(), 12);
  EXPECT_EQ(head[0], 2);
  EXPECT_EQ(head[1], 3);
  EXPECT_EQ(head[2], 3);  // the first panel's point count

  GUIRenderer::Get().Release();
  Add("Old", {});
  ASSERT_TRUE(LoadFromBytes(bytes));
  GUIRenderer& gui = GUIRenderer::Get();
  ASSERT_EQ(gui.PanelCount(), 3);
  const GuiPanel& m = *gui.Panel(0);
  EXPECT_EQ(m.name, "Member");
  EXPECT_EQ(m.text, "Crew");
  EXPECT_EQ(m.flags, uint32_t(PANEL_DROP_SHADOW | PANEL_CENTRE));
  EXPECT_EQ(m.points[1].corner, 3);
  ASSERT_EQ(m.slices.size(), 1u);
  EXPECT_EQ(m.slices[0]->atlasHeight, 7);
  EXPECT_EQ(m.parent, gui.Panel(1));
  EXPECT_EQ(gui.Panel(2)->parent, gui.Panel(1));
  EXPECT_EQ(std::vector<int>(gui.Panel(1)->bounds, gui.Panel(1)->bounds + 4), (std::vector<int>{0, 0, 90, 40}));
  EXPECT_FALSE(m.image.HasPixels());
}

TEST_F(PanelsTest, AListWithACycleOrMoreThanItHoldsIsRefusedWhole) {
  Add("A", {{0, 0, 0}});
  Add("B", {{0, 0, 0}});
  GUIRenderer& gui = GUIRenderer::Get();
  gui.Panel(0)->parent = gui.Panel(1);
  gui.Panel(1)->parent = gui.Panel(0);
  const std::vector<uint8_t> cycle = SaveToBytes();
  gui.Panel(1)->parent = nullptr;
  const std::vector<uint8_t> good = SaveToBytes();

  gui.Release();
  Add("Kept", {});
  EXPECT_FALSE(LoadFromBytes(cycle));
  ASSERT_EQ(gui.PanelCount(), 1);
  EXPECT_EQ(gui.Panel(0)->name, "Kept");

  // Claims: 1000 panels in a file of two; a point count beyond the bytes;
  // the file cut short; a corner kind that does not exist; a point off the
  // canvas.
  std::vector<uint8_t> many = good;
  const int32_t thousand = 1000;
  std::memcpy(many.data() + 4, &thousand, 4);
  std::vector<uint8_t> points = good;
  const int32_t lots = 60000;
  std::memcpy(points.data() + 8, &lots, 4);
  std::vector<uint8_t> shortFile(good.begin(), good.end() - 3);
  std::vector<uint8_t> corner = good;
  const int32_t nine = 9;
  std::memcpy(corner.data() + 20, &nine, 4);
  // A point far off the canvas, where the outline's scaling would overflow.
  std::vector<uint8_t> far = good;
  const int32_t huge = 1 << 30;
  std::memcpy(far.data() + 12, &huge, 4);
  for (const auto& bad : {many, points, shortFile, corner, far}) {
    EXPECT_FALSE(LoadFromBytes(bad));
    ASSERT_EQ(gui.PanelCount(), 1);
    EXPECT_EQ(gui.Panel(0)->name, "Kept");
  }
  EXPECT_TRUE(LoadFromBytes(good));
  EXPECT_EQ(gui.PanelCount(), 2);
}

// A list file that is there but refused is named once, however often it is
// loaded; a missing file says nothing, and the list stays as it was.
TEST_F(PanelsTest, ARefusedListFileIsNamedOnce) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("panel-list"));
  Add("A", {{0, 0, 0}});
  const std::vector<uint8_t> good = SaveToBytes();
  std::filesystem::create_directories("GUIRenderer");
  {
    std::FILE* f = std::fopen("GUIRenderer/Cut.spf", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(good.data(), 1, good.size() - 3, f);
    std::fclose(f);
  }
  GUIRenderer& gui = GUIRenderer::Get();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(gui.Load("GUIRenderer/Cut.spf"));
    EXPECT_FALSE(gui.Load("GUIRenderer/Gone.spf"));
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read GUIRenderer/Cut.spf: the panel list is refused: it is shorter than it claims\n");
  ASSERT_EQ(gui.PanelCount(), 1);
  EXPECT_EQ(gui.Panel(0)->name, "A");
  scratch.Remove();
}

TEST_F(PanelsTest, OutlinesCutAndRoundTheirCorners) {
  GuiPanel p;
  p.points = {{100, 200, 0}, {100, 100, CORNER_BEVEL}, {200, 100, 0}};
  PanelOutline bevel = BuildPanelOutline(p, 1);
  ASSERT_EQ(bevel.size(), 4u);
  { EXPECT_EQ(bevel[1].x, 100); EXPECT_EQ(bevel[1].y, 108); }
  { EXPECT_EQ(bevel[2].x, 108); EXPECT_EQ(bevel[2].y, 100); }

  p.points[1].corner = CORNER_ROUND_SML;
  PanelOutline round = BuildPanelOutline(p, 1);
  ASSERT_EQ(round.size(), 27u);
  { EXPECT_EQ(round[1].x, 100); EXPECT_EQ(round[1].y, 104); }
  { EXPECT_EQ(round[25].x, 104); EXPECT_EQ(round[25].y, 100); }
  for (size_t i = 2; i < 25; ++i) {  // the curve stays inside the corner's square
    EXPECT_GE(round[i].x, 100);
    EXPECT_GE(round[i].y, 100);
    EXPECT_LE(round[i].x + round[i].y, 208);
  }
  // At scale 3, a nearly vertical edge meets a round corner with its x.
  p.points = {{101, 200, 0}, {100, 100, CORNER_ROUND}, {200, 100, 0}};
  EXPECT_EQ(BuildPanelOutline(p, 3)[1].x, 300);
}

TEST_F(PanelsTest, ASquareAlignsAndFillsItsMaskRowsBelowTheTopEdge) {
  GuiPanel p;
  p.points = {{100, 100, 0}, {200, 100, 0}, {200, 200, 0}, {100, 200, 0}};
  PanelOutline o = BuildPanelOutline(p, 1);
  const int offsets[4] = {0, 0, 2, 2};
  AlignOutline(o, 1, offsets);
  const int want[4][2] = {{99, 100}, {200, 100}, {200, 201}, {99, 201}};
  for (int i = 0; i < 4; ++i) { EXPECT_EQ(o[size_t(i)].x, want[i][0]); EXPECT_EQ(o[size_t(i)].y, want[i][1]); }
  CImageRGB mask;
  int32_t x0 = 0, y0 = 0;
  RasterisePolygon(o, 32, 1, mask, x0, y0);
  EXPECT_EQ(x0, 67);
  EXPECT_EQ(y0, 68);
  EXPECT_EQ(mask.mWidth, 165);
  EXPECT_EQ(mask.mHeight, 165);
  auto inside = [&](int x, int y) { return mask.PixelAt(x - x0, y - y0)[2] == 255; };
  EXPECT_TRUE(inside(99, 101));
  EXPECT_TRUE(inside(199, 201));
  EXPECT_FALSE(inside(99, 100));   // the top row of the outline is not filled
  EXPECT_FALSE(inside(200, 150));  // nor the right column
  EXPECT_FALSE(inside(98, 150));
  EXPECT_FALSE(inside(150, 202));
}

TEST_F(PanelsTest, ShadingBlendsTheGradientAtTheOutlineAndTheShadowFallsBelowRight) {
  GradientRows g;
  g.width = 8;
  for (int i = 0; i < 8; ++i) {  // bytes blue, green, red
    const uint8_t a[3] = {uint8_t(i * 30), 0, 0}, c[3] = {uint8_t(200 - i * 10), uint8_t(i * 20), uint8_t(i * 25)};
    g.alpha.insert(g.alpha.end(), a, a + 3);
    g.colour.insert(g.colour.end(), c, c + 3);
  }
  CImageRGB mask;
  mask.Resize(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      std::memcpy(mask.PixelAt(x, y), x >= 10 && x < 25 && y >= 10 && y < 25 ? kMaskInside : kMaskOutside, 3);
  CImageRGBA out;
  ShadePanelImage(out, mask, g, 1);
  // Just inside the left edge the distance is 0.5: g' = 4 + 0.5 - 0.5 = 4 exactly.
  EXPECT_EQ(out.PixelAt(10, 17)[3], uint8_t((255 * 120) >> 8));
  EXPECT_EQ(out.PixelAt(10, 17)[0], uint8_t((255 * 100) >> 8));  // red of column 4
  // Far inside: the last column; far outside: the first.
  EXPECT_EQ(out.PixelAt(17, 17)[3], uint8_t((255 * 210) >> 8));
  EXPECT_EQ(out.PixelAt(0, 0)[3], 0);
  EXPECT_EQ(out.PixelAt(0, 0)[2], uint8_t((255 * 200) >> 8));  // blue of column 0
  const uint8_t before = out.PixelAt(27, 28)[3];
  const uint8_t aboveLeft = out.PixelAt(5, 5)[3];
  AddDropShadow(out, mask, 1);
  EXPECT_GT(out.PixelAt(27, 28)[3], before);  // below and right of the panel
  EXPECT_EQ(out.PixelAt(5, 5)[3], aboveLeft);
  ReduceImage(out, 2);
  EXPECT_EQ(out.mWidth, 20);
}

TEST_F(PanelsTest, TheUniformCentreShrinksByThreeAndCutsNineSlices) {
  CImageRGBA im;
  im.Resize(100, 60);
  FillImage(im, 0xFF000000u);
  const uint8_t centre[4] = {10, 20, 30, 255};
  FillImageRect(im, 20, 15, 60, 30, centre);
  const CentreRect c = FindUniformCentre(im);
  EXPECT_EQ(c.x, 23);
  EXPECT_EQ(c.y, 18);
  EXPECT_EQ(c.w, 53);
  EXPECT_EQ(c.h, 23);

  GuiPanel p;
  p.bounds[0] = 0, p.bounds[2] = 60, p.bounds[1] = 0, p.bounds[3] = 60;
  SlicePanelImage(im, p);
  ASSERT_GE(p.slices.size(), 9u);
  // Column edges 0, 23, 77, 100 and row edges 0, 18, 42, 60, row by row.
  EXPECT_EQ(p.slices[0]->maxX, 23);
  EXPECT_EQ(p.slices[1]->minX, 23);
  EXPECT_EQ(p.slices[1]->maxX, 77);
  EXPECT_EQ(p.slices[4]->kind, SLICE_STRETCH_BOTH);
  EXPECT_EQ(p.slices[4]->minY, 18);
  EXPECT_EQ(p.slices[4]->maxY, 42);
  EXPECT_EQ(p.slices[3]->kind, SLICE_STRETCH_Y);
}

TEST_F(PanelsTest, ASmallBarBecomesRunsAlongItsLengthAndTrimsToItsInk) {
  CImageRGBA im;
  im.Resize(40, 10);
  FillImage(im, 0);
  const uint8_t ink[4] = {200, 200, 200, 255}, tip[4] = {255, 0, 0, 255};
  FillImageRect(im, 2, 3, 36, 4, ink);
  FillImageRect(im, 2, 3, 3, 4, tip);
  FillImageRect(im, 35, 3, 3, 4, tip);
  GuiPanel p;  // bounds under 48: one stretching slice
  SlicePanelImage(im, p);
  // Trimmed to columns 2..37 and rows 3..6, then runs: the tip's two equal
  // columns, the non-uniform stretch until the fourth uniform column, the
  // long grey run, and the far tip (its last column meets the clear border).
  ASSERT_EQ(p.slices.size(), 4u);
  const int want[4][3] = {{2, 4, SLICE_STRETCH_X}, {4, 8, SLICE_FIXED}, {8, 34, SLICE_STRETCH_X}, {34, 38, SLICE_FIXED}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.slices[size_t(i)]->minX, want[i][0]) << i;
    EXPECT_EQ(p.slices[size_t(i)]->maxX, want[i][1]) << i;
    EXPECT_EQ(p.slices[size_t(i)]->kind, want[i][2]) << i;
    EXPECT_EQ(p.slices[size_t(i)]->minY, 3);
    EXPECT_EQ(p.slices[size_t(i)]->maxY, 7);
  }
}

TEST_F(PanelsTest, CompositingCopiesOntoClearPixelsAndBlendsOverInk) {
  CImageRGBA d, s;
  d.Resize(2, 1);
  s.Resize(2, 1);
  const uint32_t under = 0xFF0000C8u;  // red 200, alpha 255 (bytes r, g, b, a)
  std::memcpy(d.PixelAt(1, 0), &under, 4);
  std::memset(d.PixelAt(0, 0), 0, 4);
  const uint8_t over[4] = {0, 100, 0, 128};
  FillImageRect(s, 0, 0, 2, 1, over);
  CompositeImage(d, s, 0, 0);
  EXPECT_EQ(d.PixelAt(0, 0)[1], 100);  // copied
  EXPECT_EQ(d.PixelAt(0, 0)[3], 128);
  EXPECT_EQ(d.PixelAt(1, 0)[0], (200 * 127) >> 8);
  EXPECT_EQ(d.PixelAt(1, 0)[1], (100 * 128) >> 8);
  EXPECT_EQ(d.PixelAt(1, 0)[3], (255 * 127 + 255 * 128) >> 8);
}

TEST_F(PanelsTest, UploadsFillEveryMipFromTheTwoByTwoSums) {
  CImageRGBA im;
  im.Resize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t px[4] = {uint8_t(x * 40), uint8_t(y * 40), 7, uint8_t(100 + x)};
      std::memcpy(im.PixelAt(x, y), px, 4);
    }
  std::unique_ptr<gfx::Texture> tex = mScreen.Device().CreateTexture(4, 4, 0);
  UploadImage(im, tex.get());
  ASSERT_EQ(tex->Levels(), 3);
  gfx::LockedRect l0 = tex->Lock(0, gfx::LOCK_READONLY);
  EXPECT_EQ(l0.bits[(1 * 4 + 2) * 4 + 0], 7);    // blue first in the texture
  EXPECT_EQ(l0.bits[(1 * 4 + 2) * 4 + 2], 80);   // red of column 2
  tex->Unlock(0);
  gfx::LockedRect l1 = tex->Lock(1, gfx::LOCK_READONLY);
  EXPECT_EQ(l1.bits[2], (0 + 40 + 0 + 40) >> 2);  // red of block (0, 0)
  EXPECT_EQ(l1.bits[3], (100 + 101 + 100 + 101) >> 2);
  tex->Unlock(1);
  gfx::LockedRect l2 = tex->Lock(2, gfx::LOCK_READONLY);
  EXPECT_EQ(l2.bits[1], 60);  // green: rows 0..3 average
  tex->Unlock(2);
}

// The slice rebuild in a scratch folder: a two-row gradient picture, a large
// framed panel, a thin bar and a hidden panel.
TEST_F(PanelsTest, TheSliceRebuildPacksEverySliceWithItsGutterAndSavesBoth) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("rebuild"));
  std::filesystem::create_directories("GUIRenderer/Panels");
  PakManager::sDiskFallback = true;
  {
    // Gradient 0: alpha 0 outside, 255 inside; colour dark red outside,
    // grey rising over the first inside columns, then flat.
    BmpFile bmp;
    bmp.Allocate(16, 3);
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 16; ++c) {
        uint8_t* px = bmp.mPixels + (2 - row) * bmp.mRowBytes + c * 3;
        const uint8_t v = row == 0 ? (c >= 8 ? 255 : 0) : uint8_t(c < 8 ? 40 : std::min(200, 60 + (c - 8) * 40));
        px[0] = v, px[1] = row == 0 ? 0 : v, px[2] = row == 0 ? 0 : uint8_t(v + 20);
      }
    ASSERT_TRUE(bmp.Save("GUIRenderer/Gradients.BMP"));
  }
  GUIRenderer& gui = GUIRenderer::Get();
  Add("Frame", {{100, 100, CORNER_BEVEL}, {220, 100, 0}, {220, 180, CORNER_ROUND}, {100, 180, 0}});
  Add("Bar", {{100, 300, 0}, {200, 300, 0}, {200, 304, 0}, {100, 304, 0}});
  GuiPanel* hidden = Add("Hidden", {{0, 0, 0}, {60, 0, 0}, {60, 60, 0}});
  hidden->flags = PANEL_HIDDEN;
  hidden->slices.push_back(std::make_unique<PanelSlice>());
  gui.mUpscale = 1;
  gui.Rebuild(1);
  gui.mUpscale = 3;

  const GuiPanel& frame = *gui.Panel(0);
  // 120 x 80 bounds: nine slices, the edges split where the corners' shading
  // reaches into them; the centre stays the fifth.
  EXPECT_GE(frame.slices.size(), 9u);
  EXPECT_EQ(frame.slices[4]->kind, SLICE_STRETCH_BOTH);
  EXPECT_EQ(frame.slices[4]->atlasWidth, 1);
  EXPECT_EQ(frame.slices[4]->atlasHeight, 1);
  EXPECT_GE(gui.Panel(1)->slices.size(), 1u);
  EXPECT_TRUE(hidden->slices.empty()) << "a hidden panel loses its slices";
  // Every slice placed, its texel holding the image pixel one in from its
  // min corner, its gutter the pixels around it.
  const CImageRGBA& atlas = gui.AtlasImage();
  ASSERT_EQ(atlas.mWidth, 512);
  for (int p = 0; p < 2; ++p) {
    const GuiPanel& panel = *gui.Panel(p);
    for (const auto& s : panel.slices) {
      ASSERT_GE(s->atlasX, 1);
      if (s->maxX - s->minX < 2 || s->maxY - s->minY < 2) continue;
      EXPECT_EQ(std::memcmp(atlas.PixelAt(s->atlasX, s->atlasY), panel.image.PixelAt(s->minX + 1, s->minY + 1), 4), 0);
      EXPECT_EQ(std::memcmp(atlas.PixelAt(s->atlasX - 1, s->atlasY - 1), panel.image.PixelAt(s->minX, s->minY), 4), 0);
    }
  }
  // Outside the blocks the atlas keeps its opaque dark green.
  const uint8_t* corner = atlas.PixelAt(511, 511);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[1], 0x22);
  EXPECT_EQ(corner[2], 0);
  EXPECT_EQ(corner[3], 255);
  // Both files were written; the list reads back with the same slices.
  EXPECT_TRUE(std::filesystem::exists("GUIRenderer/PRect.png"));
  EXPECT_TRUE(std::filesystem::exists("GUIRenderer/Panels/Panel0.png"));
  EXPECT_FALSE(std::filesystem::exists("GUIRenderer/Panels/Panel2.png"));
  const size_t frameSlices = frame.slices.size();
  // The list is read back as the editor reads its own output: from the disk.
  ASSERT_TRUE(gui.Load("GUIRenderer/Panels.spf"));
  PakManager::sDiskFallback = false;
  EXPECT_EQ(gui.Panel(0)->slices.size(), frameSlices);
  EXPECT_FALSE(gui.Panel(0)->image.HasPixels());
}

TEST_F(PanelsTest, APanelDrawsItsSkinInsideItsParentByItsInsetsOrOverItself) {
  GuiPanel* p = Add("Plate", {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}});
  auto s = std::make_unique<PanelSlice>();
  s->minX = 31, s->minY = 32, s->maxX = 131, s->maxY = 82, s->atlasX = 1, s->atlasY = 1, s->atlasWidth = 100,
  s->atlasHeight = 50;
  p->slices.push_back(std::move(s));
  GUIRenderer::Get().UpdateBounds();
  UIRect parent;
  parent.SetRect(0, 0, 300, 200);
  auto* panel = new UIPanel("Plate", UIInsets{10, 20, 30, 40});
  panel->SetRect(5, 7, 50, 60);
  panel->mStyleBits = 0x3;  // stretch both ways
  parent.AddChild(panel);
  panel->Draw(Vec2{105, 207});
  EXPECT_EQ(panel->mSkinIndex, 0);
  ASSERT_EQ(gCaught.size(), 6u);
  // Into (115, 227) .. (115 + 260, 227 + 140): the far corner moves by the
  // extra (260 - 102, 140 - 51).
  EXPECT_NEAR(Px(gCaught[0]).x, 115, 1e-3);
  EXPECT_NEAR(Px(gCaught[0]).y, 227, 1e-3);
  EXPECT_NEAR(Px(gCaught[2]).x, 115 + 100 + 158, 1e-3);
  EXPECT_NEAR(Px(gCaught[2]).y, 227 + 50 + 89, 1e-3);

  gCaught.clear();
  panel->mStyleBits = 0x43;  // over its own rectangle
  panel->Draw(Vec2{105, 207});
  ASSERT_EQ(gCaught.size(), 6u);
  EXPECT_NEAR(Px(gCaught[0]).x, 105, 1e-3);
  EXPECT_NEAR(Px(gCaught[2]).x, 105 + 100 + (50 - 102), 1e-3);

  // Fitted into the parent by its insets.
  gCaught.clear();
  panel->mStyleBits = UIPanel::STYLE_WRAPPED | 0x40;
  panel->Draw(Vec2{105, 207});
  EXPECT_EQ(panel->x, 10);
  EXPECT_EQ(panel->y, 20);
  EXPECT_EQ(panel->width, 260);
  EXPECT_EQ(panel->height, 140);

  // The gradient: colour 1 along the top, colour 2 along the bottom.
  gCaught.clear();
  UIPanel plain(nullptr, UIInsets{});
  plain.SetRect(0, 0, 40, 20);
  plain.mStyleBits = UIPanel::STYLE_GRADIENT;
  plain.mColour1 = 0xFF112233u, plain.mColour2 = 0x80445566u;
  plain.Draw(Vec2{10, 10});
  ASSERT_EQ(gCaught.size(), 6u);
  EXPECT_EQ(gCaught[0].colour, 0xFF112233u);
  EXPECT_EQ(gCaught[1].colour, 0xFF112233u);
  EXPECT_EQ(gCaught[2].colour, 0x80445566u);
  EXPECT_NEAR(Px(gCaught[2]).y, 30, 1e-3);
}

// The face editor: its debug menu, mesh picking and dragging with the
// mouse, the morph links, and a picture of the editor's view under
// build/test-output/ (the portrait with the mesh lines the mode draws).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/math/ScreenCoords.h"
#include "imaging/PngFile.h"
#include "imaging/faces/ComposePortrait.h"
#include "imaging/faces/DistortMode.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/FaceWarp.h"
#include "imaging/faces/MorphFile.h"
#include "imaging/faces/WarpMesh.h"
#include "render/gfx/Gfx.h"
#include "support/RunFolder.h"

namespace {

// Drives the face editor without a window: input is handed over as a struct, then events, button
// calls or Step act on it. The editor is a shared object reached through Get(), and some switches
// are globals, so TearDown has to put back what a test changed or the next one would start from
// it.
class DistortModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOld = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOld.empty()) << "the packed starter data is missing";
    mFactory = std::make_unique<FaceFactory>();
    mMode.SetActive(true);
    Input(0, 0);
    mMode.Step();  // places the face: origin (384.5, 104.5) on a 1280 x 720 screen
  }
  void TearDown() override {
    mMode.SetActive(false);
    mMode.mDragging = false;
    gFaceDistort = true;
    mFactory.reset();
    // The folder is empty when SetUp found no data; setting an empty path as the current one would
    // throw.
    if (!mOld.empty()) std::filesystem::current_path(mOld);
  }
  // Each call replaces the whole input, so shift lapses unless it is passed again.
  void Input(float x, float y, bool shift = false) {
    FaceEditorInput in;
    in.mouse = {x, y};
    in.shift = shift;
    in.width = 1280;
    in.height = 720;
    mMode.SetInput(in);
  }
  // Looks up a mesh point by its place relative to the face, not the screen. The tolerance absorbs
  // rounding, as a grid step of 512 / 12 has no exact float value; -1 means that no point stands
  // there.
  int32_t PointAt(float x, float y) const {
    const PointList& p = mFactory->Warp().mCurrent;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::abs(p[i].x - x) < 0.01f && std::abs(p[i].y - y) < 0.01f) return int32_t(i);
    return -1;
  }

  std::filesystem::path mOld;
  std::unique_ptr<FaceFactory> mFactory;
  DistortMode& mMode = DistortMode::Get();
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(DistortModeTest, DebugMenuListsSwitchesButtonsAndTheMorphs) {
  // This event comes before the menu is read because the morph entries counted below depend on it.
  mMode.OnUIEvent(FACE_FILES, 0, 1);
  const std::string menu = mMode.DebugMenu();
  // Searching backwards from position 0 can match only at the start, so this tests the menu's
  // opening text.
  EXPECT_EQ(menu.rfind("\n</145>Distort [ON]<!>\n</147>Smooth [OFF]<!>\n</146>Show Lines [ON]<!>\n</148>Unrandom [OFF]<!>\n\n</156>Gen Master<!>", 0), 0u)
      << menu;
  EXPECT_NE(menu.find("\n</153>Save Face<!>\n</154>Load Face<!>\n</149>Reset<!>\n</150>Relax<!>\n</151>Update Files<!>\n\n</155>Random<!>\n"),
            std::string::npos);
  EXPECT_EQ(Count(menu, "</152,"), 21u);
  EXPECT_NE(menu.find("\n</152,0>M_BigMouth_<!>"), std::string::npos);
  EXPECT_NE(menu.find("\n</152,20>M_Wide_<!>"), std::string::npos);
  mMode.OnUIEvent(FACE_DISTORT, 0, 1);
  EXPECT_FALSE(gFaceDistort);
  mMode.SetActive(false);
  EXPECT_EQ(mMode.DebugMenu(), "");
  mMode.OnUIEvent(FACE_DISTORT, 0, 1);  // ignored while inactive
  // Had the inactive mode taken the event, the switch would have flipped back to true.
  EXPECT_FALSE(gFaceDistort);
}

TEST_F(DistortModeTest, MiddleDragMovesAGridPointWithItsSideNeighbours) {
  // This equals a 512-pixel face centred on the screen plus half a pixel: (1280 - 512) / 2 + 0.5
  // and (720 - 512) / 2 + 0.5.
  const float ox = 384.5f, oy = 104.5f;
  EXPECT_FLOAT_EQ(mMode.mFaceOrigin.x, ox);
  const float step = 512.0f / 12.0f;
  const int32_t centre = PointAt(6 * step, 6 * step), left = PointAt(5 * step, 6 * step), right = PointAt(7 * step, 6 * step),
                above = PointAt(6 * step, 5 * step);
  ASSERT_GE(centre, 0);
  ASSERT_GE(above, 0);
  // The menu strip and the left button take no press.
  Input(139, oy + 6 * step);
  // The second argument is false for a press and true for a release. At x = 139 the pointer is
  // still over the menu strip, so nothing is picked.
  EXPECT_FALSE(mMode.OnMouseButton(2, false));
  Input(ox + 6 * step, oy + 6 * step);
  EXPECT_FALSE(mMode.OnMouseButton(1, false));
  EXPECT_TRUE(mMode.OnMouseButton(2, false));
  // The pick takes the point and its neighbours on the same row; the one above stays out and must
  // not move.
  EXPECT_EQ(gWarpSelection, (std::set<int32_t>{centre, left, right}));
  Input(ox + 6 * step + 10, oy + 6 * step - 4);
  // No Step runs between press and release, so moving the pointer and letting go must be enough to
  // shift all three points by (10, -4).
  EXPECT_TRUE(mMode.OnMouseButton(2, true));
  EXPECT_FALSE(mMode.mDragging);
  const PointList& p = mFactory->Warp().mCurrent;
  EXPECT_NEAR(p[size_t(centre)].x, 6 * step + 10, 1e-3f);
  EXPECT_NEAR(p[size_t(left)].y, 6 * step - 4, 1e-3f);
  EXPECT_NEAR(p[size_t(right)].x, 7 * step + 10, 1e-3f);
  EXPECT_NEAR(p[size_t(above)].y, 5 * step, 1e-3f);
  // A press at x = 140 picks.
  Input(140, oy + 6 * step);
  // No release follows, which is one reason TearDown clears mDragging.
  EXPECT_TRUE(mMode.OnMouseButton(4, false));
}

TEST_F(DistortModeTest, MorphLinksAddSubtractAndReplace) {
  FaceWarp& warp = mFactory->Warp();
  mMode.OnUIEvent(FACE_FILES, 0, 1);
  // The list is sized to the bind mesh before loading, so that morph and mesh share point indices.
  PointList morph(warp.mBindMale.size());
  ASSERT_EQ(LoadMorphAbsolute(morph, "Randoms/Morphs/M_Wide_.dat"), 1);
  // A point well inside the face that the widening moves.
  size_t k = 0;
  // Takes the point with the largest sideways move, so that each change below stands well clear of
  // the tolerance.
  for (size_t i = 0; i < morph.size(); ++i)
    if (std::abs(morph[i].x - warp.mBindMale[i].x) > std::abs(morph[k].x - warp.mBindMale[k].x)) k = i;
  const float bind = warp.mBindMale[k].x, full = morph[k].x - bind;
  ASSERT_GT(std::abs(full), 1.0f);
  const int wide = 20;
  ASSERT_EQ(warp.mMorphNames[wide], "M_Wide_");
  mMode.OnUIEvent(FACE_FILE, wide, 1);
  EXPECT_NEAR(warp.mCurrent[k].x, bind + full, 1e-3f);
  // Button 1 adds the whole morph and button 2 a tenth of it, so the point now stands at 1.1 times
  // the full offset.
  mMode.OnUIEvent(FACE_FILE, wide, 2);
  EXPECT_NEAR(warp.mCurrent[k].x, bind + 1.1f * full, 1e-3f);
  Input(0, 0, true);
  // With shift the same buttons subtract: 1.1 - 1 - 0.1 leaves 0, the bind position.
  mMode.OnUIEvent(FACE_FILE, wide, 1);
  mMode.OnUIEvent(FACE_FILE, wide, 2);
  EXPECT_NEAR(warp.mCurrent[k].x, bind, 1e-3f);
  warp.mCurrent[k].x += 50.0f;
  // Button 4 replaces the shape instead of adding to it, so the stray 50 pixels vanish.
  mMode.OnUIEvent(FACE_FILE, wide, 4);
  EXPECT_FLOAT_EQ(warp.mCurrent[k].x, morph[k].x);
  // The morphs are numbered 0 to 20, so 21 is the first index past the end.
  mMode.OnUIEvent(FACE_FILE, 21, 1);  // not a morph: nothing
  EXPECT_FLOAT_EQ(warp.mCurrent[k].x, morph[k].x);
  gLastPortraitId = 5;
  mMode.OnUIEvent(FACE_RELAX, 0, 1);
  EXPECT_EQ(gLastPortraitId, -1);
  // One relax moves a point a tenth of the way to the bind shape: from 110 with bind 100 it goes
  // to 109.
  EXPECT_NEAR(warp.mCurrent[k].x, 0.9f * morph[k].x + 0.1f * warp.mBind[k].x, 1e-3f);
}

TEST_F(DistortModeTest, PictureOfTheEditorView) {
  FaceWarp& warp = mFactory->Warp();
  mMode.OnUIEvent(FACE_FILES, 0, 1);
  Input(0, 0);
  mMode.OnUIEvent(FACE_FILE, 5, 1);   // a full morph, so bind and current differ
  mMode.OnUIEvent(FACE_FILE, 17, 1);
  // The portrait the editor shows, composed with the edited shape.
  gFaceUnrandom = true;
  FaceImage portrait, scratch, palette;
  ComposePortrait(BlankCrewFace(), 12, portrait, scratch, palette);
  // The switch is global, so it is put back as soon as the portrait is composed.
  gFaceUnrandom = false;
  FaceImage view;
  ASSERT_TRUE(view.Resize(1280, 720));
  for (int32_t i = 0; i < view.mCount; ++i) view.mPixels[i] = 0xFF302820u;
  portrait.mX = int32_t(mMode.mFaceOrigin.x);
  portrait.mY = int32_t(mMode.mFaceOrigin.y);
  view.Composite(portrait);
  // The mode's own line batch: bind edges, current edges, current edge ends.
  UIScreenSize = {1280, 720};
  FaceEditorInput in;
  in.width = 1280;
  in.height = 720;
  in.selected = nullptr;
  mMode.SetInput(in);
  mMode.Step();
  Gfx::Begin(Gfx::GFX_LINES);
  DistortInternal::Get().DrawEdgesAt(warp.mBind, mMode.mFaceOrigin);
  // The count is taken between the two meshes, since it marks where the bind lines end and the
  // current ones begin.
  const int bindCount = Gfx::GetBatchCount();
  DistortInternal::Get().DrawEdgesAt(warp.mCurrent, mMode.mFaceOrigin);
  Gfx::End();
  const int count = Gfx::GetBatchCount();
  ASSERT_EQ(bindCount % 2, 0);
  // Both meshes draw the same edges, so the second adds exactly as many vertices as the first.
  ASSERT_EQ(count, 2 * bindCount);
  const Gfx::Vertex* v = Gfx::GetBatch();
  for (int i = 0; i + 1 < count; i += 2) {
    Vec2 a, b;
    // The batch holds screen coordinates, which must become pixels before they can be painted into
    // the picture.
    ScreenToPixel(a, Vec2{v[i].x, v[i].y});
    ScreenToPixel(b, Vec2{v[i + 1].x, v[i + 1].y});
    const uint32_t colour = i < bindCount ? 0xFF8080FFu : 0xFF30FFFFu;
    // One step more than the longer side keeps samples less than a pixel apart, and a line of no
    // length still gets 1, which avoids dividing by zero. A line of 10 by 4 pixels takes 11 steps.
    const int steps = int(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1;
    for (int s = 0; s <= steps; ++s) {
      const int x = int(a.x + (b.x - a.x) * float(s) / float(steps)), y = int(a.y + (b.y - a.y) * float(s) / float(steps));
      if (x >= 0 && y >= 0 && x < view.mWidth && y < view.mHeight) view.At(x, y) = colour;
    }
  }
  const std::filesystem::path out = testsupport::RunFolder() / "../test-output";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(SavePng((out / "face_editor.png").c_str(), view.mPixels, view.mWidth, view.mHeight));
}

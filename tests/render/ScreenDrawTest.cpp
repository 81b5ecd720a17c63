// Full-screen pictures, the fade, the loading mark and rays through pixels,
// on the null device.

#include "render/screen/ScreenDraw.h"

#include <cmath>
#include <string>
#include <vector>

#include "GfxFixture.h"
#include "core/math/ScreenCoords.h"
#include "render/screen/ScreenImage.h"
#include "render/screen/ScreenInputs.h"
#include "render/textures/Texturehandler.h"

using namespace Gfx;

namespace {

// Fixes the UI screen at 1280 x 720, the 16:9 shape the expected corners are worked out for, and
// puts the global size back afterwards. The texture handler is made after the base set-up and
// dropped before the base teardown, so it lives wholly inside the time the drawing layer is up.
class ScreenDrawTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    mOldScreen = UIScreenSize;
    UIScreenSize = {1280, 720};
    mHandler = std::make_unique<Texturehandler>();
  }
  void TearDown() override {
    mHandler.reset();
    UIScreenSize = mOldScreen;
    GfxTest::TearDown();
  }
  // The four corners of the last quad drawn.
  const Vertex* Corners() { return GetBatch(); }

  UIScreenSizeRecord mOldScreen{};
  std::unique_ptr<Texturehandler> mHandler;
};

// Half the screen's width in drawing units: y runs from -1 at the bottom to 1 at the top, x from
// -1.7778 to 1.7778.
constexpr float kWide = 16.0f / 9.0f;

// Rows that leave out the last fields of want take BackdropRect's own defaults for u0, u1 and
// greyed, and those are compared as well.
struct LayoutCase {
  const char* what;
  int layout;
  float aspect;
  int width, height;
  BackdropRect want;
};

}  // namespace

TEST(BackdropLayout, EachLayoutCoversItsRectangle) {
  // 1.77778 / 1.4143647 is about 1.25694, so layout 8 moves the square down by 0.25694 and its
  // lower edge comes to -2.0347.
  const float e = kWide / 1.4143647f;
  // Corners are x0, y0, x1, y1. The left panel is 2 units wide, from -0.8889 - 0.9 = -1.7889 to
  // 0.2111. Where the picture's shape counts, half the height is half the width times height /
  // width: 1024 x 512 at full width gives 0.8889. Covering with 800 x 600 gives 1.3333, past the
  // edge at 1, while 2048 x 512 keeps the height and reaches x = 4.
  const LayoutCase cases[] = {
      {"plain stretch", 0, kWide, 512, 512, {-1, -1, 1, 1}},
      {"unknown layout as plain", 5, kWide, 512, 512, {-1, -1, 1, 1}},
      {"left panel", 1, kWide, 512, 512, {-kWide / 2 - 0.9f, -1, 1.1f - kWide / 2, 1}},
      {"from the left edge", 2, kWide, 512, 512, {-kWide, -1, 2 - kWide, 1}},
      {"greyed left panel", 3, kWide, 512, 512, {-kWide / 2 - 0.9f, -1, 1.1f - kWide / 2, 1, 0, 1, true}},
      {"greyed mirror at the right edge", 4, kWide, 512, 512, {kWide - 2, -1, kWide, 1, 1, 0, true}},
      {"full width, its own aspect", 6, kWide, 1024, 512, {-kWide, -kWide / 2, kWide, kWide / 2}},
      {"drifting, one per cent larger", 7, kWide, 1024, 512,
       {-kWide * 1.01f, -kWide / 2 * 1.01f, kWide * 1.01f, kWide / 2 * 1.01f}},
      // A square picture on 16:9: layout 8 lowers it by A / 1.4143647 - 1.
      {"square lowered on a wide screen", 8, kWide, 512, 512, {-kWide, (1 - e) - kWide, kWide, (1 - e) + kWide}},
      {"square centred", 9, kWide, 512, 512, {-kWide, -kWide, kWide, kWide}},
      {"square on a narrow screen is never lowered", 8, 1.25f, 512, 512,
       {-1.4143647f, -1.4143647f, 1.4143647f, 1.4143647f}},
      // Layout 10 covers the screen: the full width on a screen wider than
      // the picture (top and bottom cropped), else the full height.
      {"cover, screen wider than the picture", 10, kWide, 800, 600, {-kWide, -kWide * 0.75f, kWide, kWide * 0.75f}},
      {"cover, screen narrower than the picture", 10, 4.0f / 3.0f, 2048, 512, {-4, -1, 4, 1}},
  };
  for (const LayoutCase& c : cases) {
    const BackdropRect r = LayoutBackdrop(c.layout, c.aspect, c.width, c.height);
    EXPECT_NEAR(r.x0, c.want.x0, 1e-5) << c.what;
    EXPECT_NEAR(r.y0, c.want.y0, 1e-5) << c.what;
    EXPECT_NEAR(r.x1, c.want.x1, 1e-5) << c.what;
    EXPECT_NEAR(r.y1, c.want.y1, 1e-5) << c.what;
    EXPECT_EQ(r.u0, c.want.u0) << c.what;
    EXPECT_EQ(r.u1, c.want.u1) << c.what;
    EXPECT_EQ(r.greyed, c.want.greyed) << c.what;
  }
  // Checks the shift against a plain number, so an error in e above cannot hide one in the layout.
  EXPECT_NEAR(LayoutBackdrop(8, kWide, 512, 512).y0 + kWide, -0.257, 1e-3);
}

TEST(BackdropLayout, APictureWithoutSizeIsLaidOutAsASquare) {
  // With 0 x 0 the ratio of the sides would be 0 / 0. Taken as a square, half the height equals
  // half the width, hence kWide below, and the covering layout has to stay finite too.
  const BackdropRect r = LayoutBackdrop(6, kWide, 0, 0);
  EXPECT_FLOAT_EQ(r.y1, kWide);
  EXPECT_TRUE(std::isfinite(LayoutBackdrop(10, kWide, 0, 0).y0));
}

TEST_F(ScreenDrawTest, BackdropDrawsTheLayoutRectangleInItsColourAtDepthOne) {
  DrawBackdrop("GUI/Missing.BMP", 4, 0xFF123456u);
  // The quad goes out as two triangles, six vertices. Indices 0, 1 and 2 are the bottom left,
  // bottom right and top right corners, which the checks in these tests rely on.
  ASSERT_EQ(GetBatchCount(), 6);
  const Vertex* v = Corners();
  EXPECT_FLOAT_EQ(v[0].x, kWide - 2);
  EXPECT_FLOAT_EQ(v[1].x, kWide);
  EXPECT_FLOAT_EQ(v[0].u, 1.0f);  // mirrored
  EXPECT_FLOAT_EQ(v[1].u, 0.0f);
  // A greyed layout puts its own grey in place of the caller's colour; the plain layout further
  // down passes the colour on.
  EXPECT_EQ(v[0].colour, 0xFF666666u);
  // Row 3 of the matrix holds the translation, so (3, 2) is the depth.
  EXPECT_FLOAT_EQ(GetWorldMatrix()(3, 2), 1.0f);

  DrawBackdrop("GUI/Missing.BMP", 0, 0xFF123456u);
  EXPECT_EQ(Corners()[0].colour, 0xFF123456u);
  // The first backdrop filled the recent set, and the picture went through it.
  EXPECT_EQ(mHandler->GetRecentSet().size(), size_t(kRecentTextureCount));
  EXPECT_EQ(mHandler->GetName(mHandler->GetRecentSet().back()), "GUI/Missing.BMP");
}

TEST_F(ScreenDrawTest, DriftingBackdropLeavesTheMatrixAsItFoundIt) {
  // An equal stack depth would not reveal a drift left in the top matrix, so its x offset is
  // checked as well. The depth of 1 is meant to stay after the call.
  const int depth = GetStackDepth(STACK_WORLD);
  DrawBackdrop("GUI/Missing.BMP", 7, 0xFFFFFFFFu);
  EXPECT_EQ(GetStackDepth(STACK_WORLD), depth);
  EXPECT_FLOAT_EQ(GetWorldMatrix()(3, 0), 0.0f);
  EXPECT_FLOAT_EQ(GetWorldMatrix()(3, 2), 1.0f);
}

TEST_F(ScreenDrawTest, ScreenFadeDrawsOpaqueBlackBeyondEveryEdgeAndNothingFromOne) {
  // The count is compared before and after because a fade of 1 or more must issue no draw at all,
  // not a transparent one.
  const int before = Counts().drawPrimitiveUP;
  DrawScreenFade(1.0f);
  DrawScreenFade(1.5f);
  EXPECT_EQ(Counts().drawPrimitiveUP, before);

  DrawScreenFade(0.0f);
  EXPECT_EQ(Counts().drawPrimitiveUP, before + 1);
  const Vertex* v = Corners();
  EXPECT_EQ(v[0].colour, 0xFF000000u);
  // Strictly past the sides, so no column of pixels at the border is left uncovered by rounding.
  EXPECT_LT(v[0].x, -kWide);
  EXPECT_LE(v[0].y, -1.0f);
  EXPECT_GT(v[2].x, kWide);
  EXPECT_GE(v[2].y, 1.0f);
  EXPECT_TRUE(IsBlendEnabled());

  DrawScreenFade(0.75f);
  // The value is how much of the picture remains: alpha is (1 - 0.75) * 255 = 63.75, cut down to
  // 63.
  EXPECT_EQ(Corners()[0].colour >> 24, 63u);
}

TEST_F(ScreenDrawTest, LoadingMarkSitsAtTheBottomRightThroughTheRecentSet) {
  DrawLoadingScreen();
  const Vertex* v = Corners();
  // The mark is 0.4 units square, stands on the bottom edge and keeps 0.1 clear of the right one:
  // x runs from 1.2778 to 1.6778.
  EXPECT_FLOAT_EQ(v[0].x, kWide - 0.5f);
  EXPECT_FLOAT_EQ(v[0].y, -1.0f);
  EXPECT_FLOAT_EQ(v[2].x, kWide - 0.1f);
  EXPECT_FLOAT_EQ(v[2].y, -0.6f);
  EXPECT_FLOAT_EQ(v[2].u, 1.0f);
  EXPECT_FLOAT_EQ(v[2].v, 1.0f);
  EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(mHandler->GetName(mHandler->GetRecentSet().back()), "GUI/Loading.BMP");
  EXPECT_EQ(Dev().GetSamplerState(0, gfx::SamplerState::MinFilter), uint32_t(gfx::Filter::Linear));
}

TEST_F(ScreenDrawTest, ViewDefaultsTakeTheLargerOfBackBufferAndUIScreen) {
  UIScreenSize = {800, 900};  // the null device's back buffer is 640 x 480
  ResetViewDefaults();
  // The drawing layer records the larger; the device refuses a viewport past
  // its back buffer and keeps the whole of it, so the UI scales onto it.
  int recorded[4] = {};
  // Filled as x, y, width, height. Each axis takes its own larger value: 800 over 640 and 900 over
  // 480.
  GetViewport(GFX_VIEWPORT, recorded);
  EXPECT_EQ(recorded[2], 800);
  EXPECT_EQ(recorded[3], 900);
  const gfx::Viewport vp = Dev().GetViewport();
  EXPECT_EQ(vp.width, 640);
  EXPECT_EQ(vp.height, 480);
  EXPECT_EQ(GetMatrixMode(), STACK_WORLD);
  EXPECT_EQ(RS(gfx::RenderState::CullMode), uint32_t(gfx::Cull::Clockwise));
  EXPECT_EQ(RS(gfx::RenderState::BlendEnable), 1u);
}

TEST_F(ScreenDrawTest, SceneBeginAndEndBalanceEveryStack) {
  const int world = GetStackDepth(STACK_WORLD), view = GetStackDepth(STACK_VIEW),
            projection = GetStackDepth(STACK_PROJECTION);
  // The kinds set up the scene differently, yet one EndScene3D has to undo whichever was chosen,
  // on all three stacks.
  for (int kind : {0, 1, 4}) {
    BeginScene3D();
    SetupSceneView(kind);
    if (kind == 4) {
      EXPECT_FLOAT_EQ(GetWorldMatrix()(3, 2), 6.0f);
    }
    EndScene3D();
    EXPECT_EQ(GetStackDepth(STACK_WORLD), world) << kind;
    EXPECT_EQ(GetStackDepth(STACK_VIEW), view) << kind;
    EXPECT_EQ(GetStackDepth(STACK_PROJECTION), projection) << kind;
  }
}

namespace {

// A named viewpoint for LookAtLH; up must not run parallel to the line from eye to at, or the view
// has no sideways axis.
struct Camera {
  const char* what;
  Vec3 eye, at, up;
};

// MatrixMode picks the stack that the loads after it write to, so the order matters. It ends on
// the world stack with the identity, which makes world and model space the same for the ray tests
// and leaves the mode there.
void LoadCamera(const Camera& c) {
  MatrixMode(GFX_VIEW);
  LoadMatrix(xm::LookAtLH(c.eye, c.at, c.up));
  MatrixMode(GFX_PROJECTION);
  LoadIdentity();
  SetGameFrustum(kWide);
  MatrixMode(GFX_WORLD_2);
  LoadIdentity();
}

}  // namespace

TEST_F(ScreenDrawTest, RayThroughTheCentreRunsAlongTheViewAxisFromBehindTheNearPlane) {
  // The second camera looks almost straight down. Its target is one unit off in y, so the view
  // direction (0, 1, -50) is not parallel to the up vector.
  const Camera cameras[] = {
      {"looking along +z", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {"looking down on the map", {40, 30, 50}, {40, 31, 0}, {0, 0, 1}},
      {"oblique", {-5, 8, 12}, {3, -2, 1}, {0, 0, 1}},
  };
  for (const Camera& c : cameras) {
    LoadCamera(c);
    Vec3 origin, direction;
    ScreenRay(origin, direction, 640, 360, 1280, 720);
    const Vec3 axis = xm::Normalise(xm::Subtract(c.at, c.eye));
    // Two unit vectors have a dot product of 1 just when they point the same way, so this also
    // rejects a reversed ray.
    EXPECT_NEAR(xm::Dot(direction, axis), 1.0f, 1e-4) << c.what;
    // The origin lies on the axis, 10 units behind the near point.
    const Vec3 fromEye = xm::Subtract(origin, c.eye);
    // The cross product with a unit axis has the length of the distance from that axis, so zero
    // puts the origin on it.
    EXPECT_NEAR(xm::Length(xm::Cross(fromEye, axis)), 0.0f, 1e-2) << c.what;
    // Ten units back from a near point less than one unit ahead of the eye lands below -9 on the
    // axis.
    EXPECT_LT(xm::Dot(fromEye, axis), -9.0f) << c.what;
  }
}

TEST_F(ScreenDrawTest, RayThroughAPixelHitsWhatProjectsThere) {
  LoadCamera({"", {10, -20, 30}, {0, 0, 0}, {0, 0, 1}});
  Vec3 origin, direction;
  ScreenRay(origin, direction, 1000, 200, 1280, 720);
  // The ray starts behind the near plane, so 40 units along it is well in front of the camera,
  // where the projection is valid.
  const Vec3 point = xm::Add(origin, xm::Scale(direction, 40));
  // The result is in fractions of the screen, hence the factors 1280 and 720; half a pixel of
  // error is allowed.
  const Vec3 screen = ProjectToScreen(point);
  EXPECT_NEAR(screen.x * 1280, 1000, 0.5);
  EXPECT_NEAR(screen.y * 720, 200, 0.5);
}

TEST_F(ScreenDrawTest, LocalRayUndoesTheWorldMatrixWithoutRenormalising) {
  MatrixMode(GFX_WORLD_2);
  LoadIdentity();
  // A local point is scaled first and moved second: world = 2 * local + (5, 0, 0). Undone, (7, 4,
  // 0) becomes (1, 2, 0). The direction loses the scale but not the offset, so z = 1 becomes 0.5;
  // left at that length, a distance along the local ray equals the one along the world ray.
  Translate(5, 0, 0);
  Scale(2, 2, 2);
  Vec3 origin, direction;
  ToLocalRay({7, 4, 0}, {0, 0, 1}, origin, direction);
  EXPECT_NEAR(origin.x, 1.0f, 1e-6);
  EXPECT_NEAR(origin.y, 2.0f, 1e-6);
  EXPECT_NEAR(direction.z, 0.5f, 1e-6);
}

TEST(ScreenImage, WarnsOnlyWhenDeletedInUse) {
  testing::internal::CaptureStdout();
  { Image idle(7, 0.25f, 0.5f, 0.125f, 0.0625f); }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // The message comes from the destructor, so the image sits in an inner block that closes before
  // the captured text is read.
  testing::internal::CaptureStdout();
  {
    Image used(7, 0.25f, 0.5f, 0.125f, 0.0625f);
    used.mUseCount = 1;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Image deleted while still in use:\nTexture ID:7\nX:0.25 Y:0.5 W:0.125 H:0.0625\n");

  Image whole(3);
  EXPECT_EQ(whole.mWidth, 1.0f);
  EXPECT_EQ(whole.mHeight, 1.0f);
  whole.mUseCount = 2;
  whole.Set(4, 0, 0, 0.5f, 0.5f);
  EXPECT_EQ(whole.mUseCount, 2);  // Set leaves the count
  // Back to zero so that the destructor at the end of the test prints no warning.
  whole.mUseCount = 0;
}

namespace {

// One call of the text hook, with the world position that was in force during the call.
struct LabelDraw {
  std::string text;
  int font;
  float size;
  Vec3 at;
};
// The hook is passed no data of the test's own, so the recording lambda reaches the test's list
// through this pointer. It is set just while that hook is installed.
std::vector<LabelDraw>* gLabels = nullptr;

}  // namespace

TEST_F(ScreenDrawTest, WorldLabelsDrawAtTheirPositionSizedByTheCameraDistance) {
  std::vector<LabelDraw> labels;
  gLabels = &labels;
  ScreenInputs& in = GetScreenInputs();
  const ScreenInputs saved = in;
  in.drawTextCentred = [](const char* text, int font, float size) {
    // Reads the matrix during the call, because DrawWorldLabel has put its translation back by the
    // time it returns.
    gLabels->push_back({text, font, size, GetWorldPosition()});
  };
  in.cameraEye = [](Vec3& eye) {
    eye = {0, 0, 80};
    return true;
  };
  MatrixMode(GFX_WORLD_2);
  LoadIdentity();
  const int depth = GetStackDepth(STACK_WORLD);
  DrawWorldLabel({3, 4, 0}, "fixed", false);
  DrawWorldLabel({0, 0, 0}, "far", true);   // 80 units away: twice the size
  DrawWorldLabel({0, 0, 60}, "near", true); // 20 units away: half
  EXPECT_EQ(GetStackDepth(STACK_WORLD), depth);
  EXPECT_FLOAT_EQ(GetWorldPosition().x, 0.0f);

  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].font, 8);
  // The unscaled size is 24 and the hook receives it times 20. With scaling on, it is multiplied
  // by distance / 40: 80 units give 48, 20 units give 12. This label has scaling off, so its
  // distance of about 80 has no effect.
  EXPECT_FLOAT_EQ(labels[0].size, 24 * 20);
  EXPECT_FLOAT_EQ(labels[0].at.x, 3);
  EXPECT_FLOAT_EQ(labels[0].at.y, 4);
  EXPECT_FLOAT_EQ(labels[1].size, 48 * 20);
  EXPECT_FLOAT_EQ(labels[2].size, 12 * 20);
  EXPECT_FLOAT_EQ(labels[2].at.z, 60);
  in = saved;
  // The list is local to this test. The pointer goes after the hooks are restored, so the
  // recording hook is never installed without a list.
  gLabels = nullptr;
}

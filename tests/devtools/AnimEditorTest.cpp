// The animation editor: its fields and menu, the ray-plane meeting, the
// weapon's place on a rig and its sliders, the frame page's key triggers,
// the edits of a rig and its skin (nearest bone, weight painting, the
// program's skinning, key turns and copies, rebinding), and the links the
// shell installs for the arena's drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/commands/UIEvents.h"
#include "battle/view/AnimEditorLinks.h"
#include "core/tweaks/Tweaks.h"
#include "devtools/animeditor/AnimEditOps.h"
#include "devtools/animeditor/AnimEditor.h"
#include "devtools/animeditor/SkinnedActor.h"
#include "events/EventCodes.h"
#include "models/table/RModels.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

void ExpectVec(const Vec3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4);
  EXPECT_NEAR(v.y, y, 1e-4);
  EXPECT_NEAR(v.z, z, 1e-4);
}

TEST(AnimEditorTest, ARayMeetsThePlaneAheadBehindOrNowhere) {
  struct Case {
    Vec3 point, normal, origin, direction, expected;
  };
  const Case cases[] = {
      // Straight down onto z = 3 (neither vector of unit length).
      {{1, 2, 3}, {0, 0, 2}, {4, 5, 10}, {0, 0, -3}, {4, 5, 3}},
      // Pointing away: the plane behind the origin is still met.
      {{1, 2, 3}, {0, 0, 2}, {4, 5, 10}, {0, 0, 5}, {4, 5, 3}},
      // Slanting.
      {{0, 0, 6}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}, {6, 7, 6}},
      // Along the plane: nowhere, the origin of coordinates.
      {{1, 2, 3}, {0, 0, 1}, {4, 5, 10}, {1, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 out(9, 9, 9);
    IntersectRayPlane(out, c.point, c.normal, c.origin, c.direction);
    ExpectVec(out, c.expected.x, c.expected.y, c.expected.z);
  }
}

TEST(AnimEditorTest, FieldsCycleWrapAndResetAndTheMenuLinksThem) {
  AnimEditor editor;
  ASSERT_EQ(AnimEditor::Get(), &editor);
  EXPECT_FALSE(editor.mActive);
  EXPECT_EQ(editor.DebugText(), "AnimEd Menu\n");
  const int32_t initial[] = {23, 0, 0, 0, 0, 1};
  for (int f = 0; f < AnimEditor::kFieldCount; ++f) EXPECT_EQ(editor.Value(f), initial[f]) << f;
  EXPECT_EQ(ModeAnimDetail::Get().DebugText(),
            "\n</97,0>Model:23<!>\n</97,1>Frame:0<!>\n</97,2>Location:0<!>\n</97,3>Bone:0<!>\n</97,4>Bone1:0<!>"
            "\n</97,5>Symmetry:1<!>\r\n</98,0>Approximate<!>\r\n</99,0>Save Cache<!>");
  // The menu's links post (97, field) with the mouse button as the step.
  ModeAnimDetail::Get().OnUIEvent(UIEvent{CT_ANIM_DETAIL_OPTION, AnimEditor::kFrame}, 1);
  EXPECT_EQ(editor.Value(AnimEditor::kFrame), 82);
  editor.CycleField(AnimEditor::kFrame, 4);
  EXPECT_EQ(editor.Value(AnimEditor::kFrame), 0);
  editor.CycleField(AnimEditor::kFrame, 4);
  editor.CycleField(AnimEditor::kFrame, 4);
  EXPECT_EQ(editor.Value(AnimEditor::kFrame), 2);
  editor.CycleField(AnimEditor::kSymmetry, 4);
  EXPECT_EQ(editor.Value(AnimEditor::kSymmetry), 0);
  editor.CycleField(AnimEditor::kSymmetry, 4);
  EXPECT_EQ(editor.Value(AnimEditor::kSymmetry), 1);
  ModeAnimDetail::Get().OnUIEvent(UIEvent{CT_ANIM_DETAIL_OPTION, AnimEditor::kModel}, 2);
  EXPECT_EQ(editor.Value(AnimEditor::kModel), 0);
  editor.CycleField(AnimEditor::kModel, 1);
  EXPECT_EQ(editor.Value(AnimEditor::kModel), 40);
  editor.CycleField(AnimEditor::kBone, 1);
  EXPECT_EQ(editor.Value(AnimEditor::kBone), 31);
  editor.CycleField(AnimEditor::kLocation, 1);
  EXPECT_EQ(editor.Value(AnimEditor::kLocation), 9);
  EXPECT_EQ(editor.Value(AnimEditor::kFrame), 2);  // the others untouched
}

TEST(AnimEditorTest, TheGalleryRunsTheOddKindsAfterTheOthersFourApart) {
  std::vector<std::pair<int, float>> order;
  AnimEditor::ForEachGalleryKind([&](int kind, float h, int) { order.emplace_back(kind, h); });
  ASSERT_EQ(order.size(), 41u);
  EXPECT_EQ(order[0], (std::pair<int, float>{0, 0}));
  EXPECT_EQ(order[1], (std::pair<int, float>{2, 1}));
  EXPECT_EQ(order[2], (std::pair<int, float>{4, 2}));
  // Kind 8 leaves a gap of four after it.
  EXPECT_EQ(order[5], (std::pair<int, float>{8, 5}));
  EXPECT_EQ(order[6], (std::pair<int, float>{9, 10}));
  // The first of the second pass, four on from the last of the first.
  const auto first = std::find_if(order.begin(), order.end(), [](auto& p) { return p.first == 1; });
  ASSERT_NE(first, order.end());
  EXPECT_EQ(first - order.begin(), 22);  // 41 kinds less the 19 of the set
  EXPECT_FLOAT_EQ(first->second, (first - 1)->second + 4);
  EXPECT_EQ((first + 1)->first, 3);
  ExpectVec(AnimEditor::GalleryPosition(Vec3(10, 20, 30), 2), 11.5f, 15, 20);
  float aim[2];
  AnimEditor::GalleryAim(0.5, 1, aim);
  EXPECT_NEAR(aim[0], 5 * std::sin(2.7 * 0.5 + 17.3713), 1e-5);
  EXPECT_NEAR(aim[1], 2 * std::sin(2.0 * 0.5 + 61.3713), 1e-5);
}

class AnimEditorDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tweaks::Get().Clear();
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    D3DDevice = mDevice.get();
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
  }
  void TearDown() override {
    Tweaks::Get().Clear();
    D3DDevice = nullptr;
    mDevice.reset();
  }
  std::unique_ptr<gfx::NullDevice> mDevice;
};

TEST_F(AnimEditorDeviceTest, AWeaponStartsWhereItsKindHoldsItAndTheSlidersMoveTheLastDrawn) {
  Rig& rigA = RModels::Get().rigs[40];
  Rig& rigB = RModels::Get().rigs[41];
  rigA.attachmentSet = rigB.attachmentSet = false;
  ApplyWeaponAttachment(20, rigA);
  EXPECT_TRUE(rigA.attachmentSet);
  EXPECT_FLOAT_EQ(rigA.weaponPosition[0], -0.9f);
  EXPECT_FLOAT_EQ(rigA.weaponPosition[1], -0.2f);
  EXPECT_FLOAT_EQ(rigA.weaponPosition[2], 2.2f);
  EXPECT_FLOAT_EQ(rigA.weaponAngles[0], -90.0f);
  // The current matrix moved by the position (the turn keeps the origin).
  const xm::Matrix& m = Gfx::GetWorldMatrix();
  EXPECT_NEAR(m(3, 0), -0.9f, 1e-5);
  EXPECT_NEAR(m(3, 2), 2.2f, 1e-5);
  Gfx::LoadIdentity();
  ApplyWeaponAttachment(3, rigB);
  EXPECT_FLOAT_EQ(rigB.weaponPosition[0], -1.65f);
  EXPECT_FLOAT_EQ(rigB.weaponPosition[2], 1.95f);
  EXPECT_FLOAT_EQ(rigB.weaponAngles[0], 180.0f);
  EXPECT_FLOAT_EQ(rigB.weaponAngles[1], 30.0f);

  // The sliders show the rig drawn last; an edit there goes to that rig.
  TweakVal* pos = Tweaks::Get().Find("AE.WepPos");
  TweakVal* ang = Tweaks::Get().Find("AE.WepAng");
  ASSERT_NE(pos, nullptr);
  ASSERT_NE(ang, nullptr);
  float shown[4];
  pos->GetVec4(shown);
  EXPECT_FLOAT_EQ(shown[0], -1.65f);
  float lo[4], hi[4];
  ang->GetRange(lo, hi);
  EXPECT_FLOAT_EQ(lo[0], -180);
  EXPECT_FLOAT_EQ(hi[3], 5);
  std::string label;
  ang->GetLabel(label, 3);
  EXPECT_EQ(label, "Size");
  const float moved[4] = {1.0f, 2.0f, 3.0f, 0.0f};
  pos->SetVec4(moved);
  Gfx::LoadIdentity();
  ApplyWeaponAttachment(20, rigA);
  EXPECT_FLOAT_EQ(rigB.weaponPosition[0], 1.0f);
  EXPECT_FLOAT_EQ(rigB.weaponPosition[2], 3.0f);
  EXPECT_FLOAT_EQ(rigA.weaponPosition[0], -0.9f);
  EXPECT_NEAR(Gfx::GetWorldMatrix()(3, 0), -0.9f, 1e-5);
  rigA.attachmentSet = rigB.attachmentSet = false;
}

TEST_F(AnimEditorDeviceTest, KeyTriggersSetEveryGalleryTracksClip) {
  auto& tracks = GalleryTracks();
  for (AnimTrack& t : tracks) t = AnimTrack{};
  AnimEditor::RegisterRenderHook();
  // Tracks without a clip head for the run.
  const auto target = [](const AnimTrack& t) { return t.blending ? t.next : t.current; };
  for (const AnimTrack& t : tracks) {
    EXPECT_EQ(target(t).start, 10);
    EXPECT_EQ(target(t).end, 22);
  }
  const auto press = [](const char* name, int key) {
    TweakVal* trigger = Tweaks::Get().Find(name);
    ASSERT_NE(trigger, nullptr) << name;
    const int id = trigger->KeyMatch(key, 0);
    ASSERT_GE(id, 0) << name;
    Tweaks::Get().FireTrigger(id, 0);
  };
  press("anim.Frame.Hover", '8');
  for (const AnimTrack& t : tracks) {
    EXPECT_EQ(target(t).start, 50);
    EXPECT_EQ(target(t).end, 62);
  }
  press("anim.Frame.Walk", '7');
  for (size_t n = 0; n < tracks.size(); ++n) {
    EXPECT_EQ(target(tracks[n]).start, 30);
    EXPECT_FLOAT_EQ(target(tracks[n]).speed, n == 5 ? 0.5f : 1.0f) << n;
  }
  press("anim.Frame.0.Bind", '3');
  EXPECT_EQ(target(tracks[kSharedPoseTrack]).start, 0);
  EXPECT_EQ(target(tracks[kSharedPoseTrack]).end, 0);
  for (AnimTrack& t : tracks) t = AnimTrack{};
}

// Five bones: a root, a spine of two, an arm out along x and the weapon
// out along y; every bone keyed for 83 frames.
Rig TestRig() {
  Rig rig;
  rig.bones.resize(5);
  const xm::Vector3 at[5] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {2, 0, 2}, {0, 3, 2}};
  const int parent[5] = {-1, 0, 1, 2, 2};
  const char* names[5] = {"Model::Root", "Model::Spine", "Model::Chest", "Model::LeftArm", "Model::Weapon"};
  for (int i = 0; i < 5; ++i) {
    Bone& b = rig.bones[size_t(i)];
    b.name = names[i];
    b.global = b.bindGlobal = xm::Translation(at[i].x, at[i].y, at[i].z);
    b.parent = parent[i] >= 0 ? &rig.bones[size_t(parent[i])] : nullptr;
    b.rotationKeys.assign(83, Quat{0, 0, 0, 1});
    b.translationKeys.assign(83, at[i]);
  }
  rig.weaponBone = 4;
  return rig;
}

SkinVertex At(float x, float y, float z) {
  SkinVertex v{};
  v.pos = {x, y, z};
  v.tex1[0] = 0.1f, v.tex1[1] = 1.1f;
  v.tex2[0] = v.tex2[1] = 0.5f;
  return v;
}

TEST(AnimEditOpsTest, PickingBonesAndPaintingTheVerticesNearTheRay) {
  const Rig rig = TestRig();
  const xm::Matrix world = xm::Translation(10, 0, 0);
  // Straight down the y axis through each bone's point 0.2 along its x.
  EXPECT_EQ(AnimEdit::NearestBone(rig, world, {{10.2f, 5, 2}, {0, -1, 0}}), 2);
  EXPECT_EQ(AnimEdit::NearestBone(rig, world, {{12.2f, 5, 2.05f}, {0, -2, 0}}), 3);
  EXPECT_EQ(AnimEdit::NearestBone(rig, world, {{10.2f, 5, 0.9f}, {0, -1, 0}}), 1);
  EXPECT_EQ(AnimEdit::NearestBone(Rig{}, world, {}), -1);

  std::vector<SkinVertex> v = {At(0, 0, 1.5f), At(0, 0, 1.8f), At(0.05f, 1, 1.5f)};
  const AnimEdit::Ray ray{{10, 5, 1.55f}, {0, -1, 0}};
  EXPECT_EQ(AnimEdit::PaintWeights(v, world, ray, 2, 3), 2);
  EXPECT_FLOAT_EQ(v[0].tex1[0], 2.1f);
  EXPECT_FLOAT_EQ(v[0].tex1[1], 3.1f);
  EXPECT_FLOAT_EQ(v[0].tex2[0], 0.5f);
  EXPECT_FLOAT_EQ(v[0].tex2[1], 0.5f);
  EXPECT_FLOAT_EQ(v[2].tex1[1], 3.1f);
  EXPECT_FLOAT_EQ(v[1].tex1[0], 0.1f);  // 0.25 from the ray: untouched
  EXPECT_EQ(AnimEdit::PaintWeights(v, world, ray, 2, -1), 2);
  EXPECT_FLOAT_EQ(v[0].tex1[0], 2.1f);
  EXPECT_FLOAT_EQ(v[0].tex2[0], 1.0f);
  EXPECT_FLOAT_EQ(v[0].tex2[1], 0.0f);
}

TEST(AnimEditOpsTest, TheProgramSkinsEachVertexToItsNearestBoneButTheWeapon) {
  const Rig rig = TestRig();
  std::vector<SkinVertex> v = {At(0.1f, 0, 1.5f), At(1.5f, 0.1f, 2.1f), At(0.3f, 2.9f, 2), At(0, 0, 0.2f)};
  EXPECT_EQ(AnimEdit::ApproximateSkinning(v, rig), 4);
  // The chest's segment runs from the spine up; the arm's out along x; the
  // weapon's bone takes nothing, nor do the root and the spine.
  const int expected[4] = {2, 3, 3, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[size_t(i)].tex1[0], float(expected[i]) + 0.1f);
    EXPECT_FLOAT_EQ(v[size_t(i)].tex2[0], 1.0f);
    EXPECT_FLOAT_EQ(v[size_t(i)].tex2[1], 0.0f);
    EXPECT_FLOAT_EQ(v[size_t(i)].tex2[2], 0.0f);
    EXPECT_FLOAT_EQ(v[size_t(i)].tex2[3], 0.0f);
  }
  EXPECT_EQ(AnimEdit::ApproximateSkinning(v, rig), 0);  // nothing left to change
}

TEST(AnimEditOpsTest, KeysTurnCopyBlendAndSpreadOverTheArmClips) {
  Rig rig = TestRig();
  AnimEdit::RotateKey(rig, 3, 5, 0.1f, 0, 0);
  Quat q = rig.bones[3].rotationKeys[5];
  if (q.w < 0) q = Quat{-q.x, -q.y, -q.z, -q.w};
  EXPECT_NEAR(std::fabs(q.x), std::sin(0.05), 1e-5);
  EXPECT_NEAR(q.w, std::cos(0.05), 1e-5);
  EXPECT_NEAR(q.y, 0, 1e-6);
  EXPECT_FLOAT_EQ(rig.bones[3].rotationKeys[4].w, 1.0f);  // other frames stay
  AnimEdit::RotateKey(rig, 3, 5, 0, 0, -0.1f);
  EXPECT_GT(std::fabs(rig.bones[3].rotationKeys[5].z), 0.04f);

  // Numpad 6: the next frame's key.
  rig.bones[2].rotationKeys[7] = Quat{0, std::sin(0.3f), 0, std::cos(0.3f)};
  AnimEdit::CopyNextKey(rig, 2, 6);
  EXPECT_FLOAT_EQ(rig.bones[2].rotationKeys[6].y, std::sin(0.3f));
  // Numpad 9: a fifth of the way back to frame 0's key.
  rig.bones[2].rotationKeys[9] = Quat{std::sin(0.5f), 0, 0, std::cos(0.5f)};
  AnimEdit::BlendTowardsFirst(rig, 2, 9, 0.2f);
  EXPECT_NEAR(rig.bones[2].rotationKeys[9].x, std::sin(0.4), 1e-4);

  // Numpad 3 at frame 12: the run clip (10 to 22) takes the arm's and the
  // weapon's keys of frame 12, twice over (two ranges hold it); the chest
  // keeps its own.
  rig.bones[3].rotationKeys[12] = Quat{0, 0, std::sin(0.2f), std::cos(0.2f)};
  rig.bones[2].rotationKeys[12] = Quat{std::sin(0.2f), 0, 0, std::cos(0.2f)};
  EXPECT_EQ(AnimEdit::SpreadArmKeys(rig, 12), 2 * 2 * 13);
  for (int f = 10; f <= 22; ++f) EXPECT_FLOAT_EQ(rig.bones[3].rotationKeys[size_t(f)].z, std::sin(0.2f)) << f;
  EXPECT_FLOAT_EQ(rig.bones[3].rotationKeys[9].z, 0.0f);
  EXPECT_FLOAT_EQ(rig.bones[3].rotationKeys[23].z, 0.0f);
  EXPECT_FLOAT_EQ(rig.bones[2].rotationKeys[11].x, 0.0f);
  // A frame in no clip range spreads nothing.
  EXPECT_EQ(AnimEdit::SpreadArmKeys(rig, 90), 0);

  // Numpad 0: the pose turned -90 about x is the new bind pose.
  rig.bones[1].global = xm::Translation(1, 2, 3);
  AnimEdit::RebindFromPose(rig);
  EXPECT_NEAR(rig.bones[1].bindGlobal(3, 0), 1, 1e-5);
  EXPECT_NEAR(rig.bones[1].bindGlobal(3, 1), 3, 1e-5);
  EXPECT_NEAR(rig.bones[1].bindGlobal(3, 2), -2, 1e-5);
  const xm::Matrix round = rig.bones[1].skinOffset * rig.bones[1].bindGlobal;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(round(r, c), r == c ? 1 : 0, 1e-5);
}

TEST(AnimEditorLinksTest, TheShellInstallsTheEditorForTheArenasDrawing) {
  const AnimEditorLinks& links = GetAnimEditorLinks();
  EXPECT_EQ(links.applyWeapon, &ApplyWeaponAttachment);
  EXPECT_EQ(links.registerRenderHook, &AnimEditor::RegisterRenderHook);
  EXPECT_EQ(links.registerDetailMode, &ModeAnimDetail::Register);
  ASSERT_NE(links.active, nullptr);
  EXPECT_FALSE(AnimEditorActive());  // no editor
  AnimEditor editor;
  EXPECT_FALSE(AnimEditorActive());
  editor.mActive = true;
  EXPECT_TRUE(AnimEditorActive());
}

TEST(AnimEditorLinksTest, OnlyWithTheDebugKeysDoesTheToggleSwitchTheEditor) {
  Tweaks::Get().Clear();
  AnimEditor editor;
  AnimEditor::AllowSwitch(true);
  TweakVal* toggle = Tweaks::Get().Find("anim.Editor");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(editor.IsActive());
  static_cast<TweakToggleRec*>(toggle->Target())->on = 1;
  EXPECT_TRUE(editor.IsActive());
  AnimEditor::AllowSwitch(false);
  editor.mActive = false;
  EXPECT_FALSE(editor.IsActive());
  static_cast<TweakToggleRec*>(toggle->Target())->on = 0;
  Tweaks::Get().Clear();
}

}  // namespace

/*
 * Runs the animation editor: six wrapping selection values, an axis overlay and the choice between
 * the gallery and the detail view. Both drawing methods ask IsActive first, which reads the tweak
 * toggle when that is allowed, and draw nothing while the editor is off. Clips take another path:
 * the tweak page writes them to the shared gallery tracks, whether or not the editor is on.
 */
#include "devtools/animeditor/AnimEditor.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "core/tweaks/Tweaks.h"
#include "devtools/animeditor/SkinnedActor.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

// The editor constructed last. The destructor clears it only when it still points at the one being
// destroyed, so a newer editor stays reachable.
AnimEditor* gEditor = nullptr;

struct FieldInfo {
  const char* name;
  int32_t count;
};
// Listed in the order of the Field enum, which indexes it. The counts are the moduli of SetValue:
// 41 models give 0 to 40, and 83 frames reach 82, the last frame of the HoverAim clip.
constexpr FieldInfo kFields[AnimEditor::kFieldCount] = {{"Model", 41}, {"Frame", 83}, {"Location", 10},
                                                      {"Bone", 32},  {"Bone1", 32}, {"Symmetry", 2}};

TweakToggleRec& EditorSwitch() {
  static TweakToggleRec toggle("anim.Editor", -1, 0);
  return toggle;
}

// The key triggers of the frame page, in the order the page tests them.
struct FrameKey {
  TweakKey key;
  AnimClip clip;
  int speed;  // 0: 1; 1: s; 2: s / 2
};

FrameKey* FrameKeys() {
  static FrameKey keys[] = {
      {TweakKey("anim.Frame.0.Bind", "3"), {0, 0}, 0},       {TweakKey("anim.Frame.1.Ready", "4"), {1, 1}, 0},
      {TweakKey("anim.Frame.2.Aim", "5"), {2, 2}, 0},        {TweakKey("anim.Frame.3.Crouch", ""), {3, 3}, 0},
      {TweakKey("anim.Frame.4.Fly", ""), {4, 4}, 0},         {TweakKey("anim.Frame.5.FlyShoot", ""), {5, 5}, 0},
      {TweakKey("anim.Frame.Run", "6"), {10, 22}, 1},        {TweakKey("anim.Frame.Walk", "7"), {30, 42}, 2},
      {TweakKey("anim.Frame.Hover", "8"), {50, 62}, 0},      {TweakKey("anim.Frame.HoverAim", "9"), {70, 82}, 0},
  };
  return keys;
}
// Must equal the number of entries in FrameKeys, since the page's loops index the array by it.
constexpr int kFrameKeyCount = 10;

void Line(const Vec3& a, const Vec3& b, uint32_t colour) {
  Gfx::SetColour(colour);
  Gfx::Begin(Gfx::GFX_LINES);
  Gfx::Vertex3(a.x, a.y, a.z);
  Gfx::Vertex3(b.x, b.y, b.z);
  Gfx::End();
}

}  // namespace

AnimEditor::AnimEditor() {
  gEditor = this;
  mActive = false;
}

AnimEditor::~AnimEditor() {
  if (gEditor == this) gEditor = nullptr;
}

AnimEditor* AnimEditor::Get() { return gEditor; }

void AnimEditor::AllowSwitch(bool allowed) {
  sSwitchAllowed = allowed;
  if (allowed) EditorSwitch().Renew();
}

// While switching is not allowed the toggle is not read and the last state stands.
bool AnimEditor::IsActive() {
  if (sSwitchAllowed) mActive = EditorSwitch().IsOn();
  return mActive;
}

const char* AnimEditor::FieldName(int field) { return field >= 0 && field < kFieldCount ? kFields[field].name : ""; }
int32_t AnimEditor::FieldCount(int field) { return field >= 0 && field < kFieldCount ? kFields[field].count : 1; }

void AnimEditor::SetValue(int field, int32_t value) {
  if (field < 0 || field >= kFieldCount) return;
  const int32_t n = kFields[field].count;
  // The second modulo brings negatives into range: with 41 models, -1 leaves remainder -1, becomes
  // 40 and stays 40, while 41 wraps to 0.
  mFields[field] = ((value % n) + n) % n;
}

void AnimEditor::CycleField(int field, int op) {
  if (field < 0 || field >= kFieldCount) return;
  if (op == 1) SetValue(field, mFields[field] - 1);
  else if (op == 4) SetValue(field, mFields[field] + 1);
  else if (op == 2) mFields[field] = 0;
}

Vec3 AnimEditor::GalleryPosition(const Vec3& c, float h) {
  // As the gallery has always stood: the centre's x serves both across and
  // along, its y for the height.
  return Vec3(c.x - 1.5f + 1.5f * h, c.x + 2.5f * h, c.y);
}

// The angles swing within 5 and 2 either way; the index shifts the phase so that neighbours do not
// move in step.
void AnimEditor::GalleryAim(double t, int i, float out[2]) {
  out[0] = float(5.0 * std::sin(2.7 * t + 17.3713 * i));
  out[1] = float(2.0 * std::sin(2.0 * t + 61.3713 * i));
}

void AnimEditor::DrawOverlay() {
  if (!IsActive()) return;
  const Vec3 c = CityRing::Centre();
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  Line(c, Vec3(c.x + 20, c.y, c.z), 0xFFFF0000u);
  Line(c, Vec3(c.x, c.y + 20, c.z), 0xFF00FF00u);
  Line(c, Vec3(c.x, c.y, c.z + 20), 0xFF0000FFu);
  Gfx::SetColour(0xFFFFFFFFu);
}

void AnimEditor::RenderActor() {
  if (!IsActive()) return;
  // The forced technique outlives this call, so the earlier one is kept and put back after either
  // branch.
  const char* before = GetForcedTechnique();
  SetForcedTechnique("RenderActor2");
  if (ModeAnimDetail::Get().mActive) {
    ModeAnimDetail::Get().DrawDetail(*this);
  } else {
    const Vec3 centre = CityRing::Centre();
    const double t = GameClock::EffectTime();
    ForEachGalleryKind([&](int kind, float h, int i) {
      float aim[2];
      GalleryAim(t, i, aim);
      DrawSkinnedActor(kind, GalleryPosition(centre, h), aim);
    });
  }
  SetForcedTechnique(before);
}

void AnimEditor::RegisterRenderHook() {
  static TweakOnce once;
  if (once.Due()) Tweaks::Get().AddPage(&AnimEditor::FramePage);
}

void AnimEditor::FramePage(int) {
  auto& tracks = GalleryTracks();
  FrameKey* keys = FrameKeys();
  for (int k = 0; k < kFrameKeyCount; ++k) keys[k].key.Renew();
  const int fired = Tweaks::Get().LastTrigger();
  for (size_t n = 0; n < tracks.size(); ++n) {
    AnimTrack& track = tracks[n];
    if (track.current.start < 0) {
      track.SetClip(AnimClip{1, 1}, 1.0f);
      track.SetClip(AnimClip{10, 22}, 1.0f);
    }
    // Track 5 takes Run and Walk at half the pace of the others: Run at 1 against 2, Walk at 0.5
    // against 1. The remaining clips play at 1 on every track.
    const float s = n == 5 ? 1.0f : 2.0f;
    for (int k = 0; k < kFrameKeyCount; ++k) {
      if (fired == 0 || keys[k].key.identifier != fired) continue;
      const float speed = keys[k].speed == 1 ? s : keys[k].speed == 2 ? s / 2 : 1.0f;
      track.SetClip(keys[k].clip, speed);
    }
  }
}

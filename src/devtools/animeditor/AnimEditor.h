#pragma once
// The makers' animation editor: while on, the arena shows every actor
// model kind animated in a gallery instead of its battle, or, with the
// detail mode on, one model frozen at a key frame with its bones, location
// points and skin, where a developer turns keys, paints weights, lets the
// program skin it and saves the rigged model cache. Six fields (model,
// frame, location, two bones, symmetry) are cycled by the detail mode's
// menu links.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "devtools/animeditor/AnimEditOps.h"
#include "gui/tree/UIMode.h"

class AnimEditor : public UIMode {
 public:
  enum Field { kModel = 0, kFrame, kLocation, kBone, kBone1, kSymmetry, kFieldCount };
  static constexpr int kLocations = 10;

  // Made inactive by the game; Get answers it until it is destroyed.
  AnimEditor();
  ~AnimEditor() override;
  AnimEditor(const AnimEditor&) = delete;
  AnimEditor& operator=(const AnimEditor&) = delete;
  static AnimEditor* Get();

  std::string DebugText() override { return "AnimEd Menu\n"; }

  // With the debug keys on, the shell lets the tweak toggle "anim.Editor"
  // switch the editor; without, nothing does.
  static void AllowSwitch(bool allowed);
  bool IsActive();

  // Three 20-long axes from the arena's centre: +x red, +y green, +z blue.
  void DrawOverlay();
  // The gallery, or the detail view while the detail mode is on.
  void RenderActor();
  // The frame tweak page, once per tweak registry.
  static void RegisterRenderHook();
  // The tweak page: clipless tracks start running; a key trigger sets every
  // gallery track's clip.
  static void FramePage(int argument);

  // op 1 steps back, 4 forward (wrapping), 2 resets to 0.
  void CycleField(int field, int op);
  int32_t Value(int field) const { return field >= 0 && field < kFieldCount ? mFields[field] : 0; }
  void SetValue(int field, int32_t value);
  static const char* FieldName(int field);
  static int32_t FieldCount(int field);

  // The gallery's drawing place of the i-th kind drawn (h the running
  // offset) about the arena centre, and its two aim angles at effect time t.
  static Vec3 GalleryPosition(const Vec3& centre, float h);
  static void GalleryAim(double t, int i, float out[2]);
  // The order and offsets the gallery draws the kinds in; calls
  // draw(kind, h, i) for each.
  template <class F> static void ForEachGalleryKind(F draw);

  Vec3 mLocations[kLocations];
  // Where the location points' markers and the bones were drawn, and the
  // pick ray of the last detail draw.
  xm::Matrix mDetailWorld = xm::Identity();
  AnimEdit::Ray mPickRay;

 private:
  int32_t mFields[kFieldCount] = {23, 0, 0, 0, 0, 1};
  static inline bool sSwitchAllowed = false;
};

// The detail view's UI mode, registered at priority 95 (its toggle).
class ModeAnimDetail : public UIMode {
 public:
  static ModeAnimDetail& Get();
  // Joins the UI modes; the location points go back to the origin.
  static void Register();

  bool OnClickThrough(int button) override;
  bool OnMouseButton(int button, bool released) override;
  bool OnKeyDown(int key) override;
  void OnUIEvent(const UIEvent& event, int button) override;
  std::string DebugText() override;

  // The selected model's draw, its rig and mesh (null when the slot is empty).
  void DrawDetail(AnimEditor& editor);
  // The middle-button drag's turn of the captured key by the mouse's move.
  void DragStep(AnimEditor& editor, const Vec2& mouse, bool shift);
  // Numpad 0..9 and the letters C, V, X, Z on the selected model.
  bool ApplyKey(AnimEditor& editor, int key);
  void Approximate(AnimEditor& editor);
  void SaveCache(AnimEditor& editor);

  bool mDragging = false;
  AnimEdit::Key mCaptured;
  Vec2 mPressMouse{0, 0};

 private:
  ModeAnimDetail() = default;
};

// The rigged slot of the editor's selected model and its rig; false when
// the model kind has none.
bool SelectedModel(const AnimEditor& editor, struct RiggedMesh*& mesh, class Rig*& rig);

template <class F> void AnimEditor::ForEachGalleryKind(F draw) {
  const auto inSet = [](int k) { return k == 1 || k == 3 || k == 5 || (k >= 11 && k <= 23) || k == 29 || k == 31 || k == 32; };
  float h = -1.0f;
  int i = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int kind = 0; kind < 41; ++kind) {
      if (inSet(kind) != (pass == 1)) continue;
      h += pass == 0 ? 1.0f : 4.0f;
      draw(kind, h, i++);
      if (kind == 8) h += 4.0f;
    }
}

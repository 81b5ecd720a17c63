// The animation editor's detail mode: one model frozen at a key frame,
// drawn with its bones, location points and (at frame 0) its skin, and the
// developer's input on it.

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "battle/view/UnitDraw.h"
#include "battle/view/UnitModel.h"
#include "devtools/animeditor/AnimEditor.h"
#include "devtools/animeditor/SkinnedActor.h"
#include "events/EventCodes.h"
#include "app/commands/UIEvents.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIRouting.h"
#include "models/anim/Skinning.h"
#include "models/rig/RigCache.h"
#include "models/table/RModels.h"
#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"
#include "render/gfx/Gfx.h"
#include "render/screen/ScreenDraw.h"
#include "render/textures/Texturehandler.h"

namespace {

// Bones 0 to 21 by colour, the rest black.
constexpr uint8_t kBoneColours[22][3] = {
    {0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {136, 0, 0},     {0, 136, 0},
    {0, 0, 136},   {68, 0, 0},    {0, 68, 0},    {0, 0, 68},      {255, 255, 0},   {255, 0, 255},
    {0, 255, 255}, {136, 136, 0}, {136, 0, 136}, {0, 136, 136},   {68, 68, 0},     {68, 0, 68},
    {0, 68, 68},   {255, 136, 136}, {136, 136, 136}, {68, 68, 68}};

// Game key codes of the letters the mode takes.
constexpr int kGameKeyC = 19 + ('C' - 'A'), kGameKeyV = 19 + ('V' - 'A');
// Letter codes run on from A at 19, so X is 42 and Z is 44; OnKeyDown turns them back into the
// characters ApplyKey switches on.
constexpr int kGameKeyX = 19 + ('X' - 'A'), kGameKeyZ = 19 + ('Z' - 'A');

void Vertex(const xm::Vector3& p) { Gfx::Vertex3(p.x, p.y, p.z); }
xm::Vector3 Row(const xm::Matrix& m, int r) { return xm::Vector3{m(r, 0), m(r, 1), m(r, 2)}; }

// The rig's one edited skin: the vertices read back, edited and written.
template <class F> bool EditVertices(RiggedMesh& mesh, F edit) {
  std::vector<SkinVertex> vertices;
  // When the vertices cannot be read the edit is not run and nothing is written. False means a
  // failed read or write; true says nothing about whether a vertex changed.
  if (!AnimEdit::ReadVertices(mesh, vertices)) return false;
  edit(vertices);
  return AnimEdit::WriteVertices(mesh, vertices);
}

}  // namespace

// Opaque ARGB, alpha in the top byte: bone 10 gives 0xFFFFFF00. The early return for bones outside
// 0 to 21 also keeps the index inside the table.
uint32_t BoneColour(int bone) {
  if (bone < 0 || bone >= 22) return 0xFF000000u;
  const uint8_t* c = kBoneColours[bone];
  return 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

// Finds the mesh and rig of the editor's model field in the shared table. The pointers are not
// copies, so edits through them change the model itself. On false both are left untouched, so the
// result must be tested before either is used.
bool SelectedModel(const AnimEditor& editor, RiggedMesh*& mesh, Rig*& rig) {
  const int32_t slot = ActorModelSlot(editor.Value(AnimEditor::kModel));
  if (slot < 0) return false;
  RModels& table = RModels::Get();
  mesh = &table.meshes[size_t(slot)];
  rig = &table.rigs[size_t(slot)];
  return true;
}

ModeAnimDetail& ModeAnimDetail::Get() {
  static ModeAnimDetail mode;
  return mode;
}

void ModeAnimDetail::Register() {
  UIMode::Register(&Get(), CT_TOGGLE_ANIM_DETAIL);
  if (AnimEditor* editor = AnimEditor::Get())
    for (Vec3& p : editor->mLocations) p = Vec3(0.0f, 0.0f, 0.0f);
}

// The order matters: refresh the pick ray, apply a drag in progress, pose and draw the model, then
// draw the markers. With the drag ahead of the pose, this frame already shows the edit. mPickRay
// and mDetailWorld stay behind for the click and key handlers, which so work on what was last
// drawn.
void ModeAnimDetail::DrawDetail(AnimEditor& editor) {
  GameClock::SetSpeedLevel(3);
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  RayRecord ray;
  MouseRay(ray);
  editor.mPickRay = AnimEdit::Ray{ray.origin, ray.direction};
  if (mDragging) DragStep(editor, GetUIMousePosition(), IsKeyDownUnlessTyping(fw::VK_SHIFT));
  const int32_t kind = editor.Value(AnimEditor::kModel);
  const int32_t frame = editor.Value(AnimEditor::kFrame);
  if (!SelectedModel(editor, mesh, rig) || !mesh->HasMesh()) return;
  // Posed on its detail track frozen at the frame.
  AnimTrack& track = DetailTracks()[size_t(kind)];
  // Starting and ending on the same frame, with blending off, pins the track to the one key being
  // edited.
  track.current = AnimClip{frame, frame, 0.0f, 0.0f};
  track.blending = false;
  const Vec3 c = CityRing::Centre();
  KindModel(kind, mesh, rig);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  // Copy 0 stands 3 units along x, turned a quarter about y, as a second view; copy 1 stands at
  // the centre. Only copy 1's world matrix is kept, so picking, painting and the markers belong to
  // that copy.
  for (int copy = 0; copy < 2; ++copy) {
    Gfx::PushMatrix();
    Gfx::Translate(c.x, c.y, c.z);
    if (copy == 0) {
      Gfx::Translate(3, 0, 0);
      Gfx::Rotate(-90, 0, 1, 0);
    }
    Gfx::Rotate(180, 0, 0, 1);
    Gfx::Rotate(-90, 1, 0, 0);
    Gfx::Rotate(90, 0, 1, 0);
    // Reset before each posing, so that nothing the first copy leaves in the lean state carries
    // into the second. The callback's push and pop must stay paired around ApplyToRig.
    BoneLean = BoneLeanState{};
    PushBoneCallback(LeanBoneCallback);
    track.ApplyToRig(*rig);
    PopBoneCallback();
    mesh->Draw();
    DrawAttachedModel(kind, *rig, MODEL_GUNS0);
    // Battle: the rig's effect attachments go here; no rig carries any yet.
    if (copy == 1) editor.mDetailWorld = Gfx::GetWorldMatrix();
    Gfx::PopMatrix();
  }
  // The markers in the model's place: location points, bone axes and, at
  // frame 0, every vertex in its bone's colour.
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  Gfx::PushMatrix();
  // Locations, bone globals and vertices are all drawn in the model's own space, so this one
  // matrix lays every marker over copy 1.
  Gfx::LoadMatrix(editor.mDetailWorld);
  Gfx::Begin(Gfx::GFX_LINES);
  for (int i = 0; i < AnimEditor::kLocations; ++i) {
    const Vec3& p = editor.mLocations[i];
    const bool selected = i == editor.Value(AnimEditor::kLocation);
    Gfx::SetColour(selected ? 0xFFFFFFFFu : 0xFF808080u);
    const float r = selected ? 0.3f : 0.15f;
    // Three lines cross at the point, each reaching r both ways: 0.6 units long when selected, 0.3
    // otherwise.
    for (int axis = 0; axis < 3; ++axis) {
      xm::Vector3 a{p.x, p.y, p.z}, b = a;
      (&a.x)[axis] -= r;
      (&b.x)[axis] += r;
      Vertex(a);
      Vertex(b);
    }
  }
  for (size_t i = 0; i < rig->bones.size(); ++i) {
    const xm::Matrix& g = rig->bones[i].global;
    const bool selected = int(i) == editor.Value(AnimEditor::kBone) || int(i) == editor.Value(AnimEditor::kBone1);
    const float lengths[3] = {0.5f, 0.1f, 0.1f};
    for (int axis = 0; axis < 3; ++axis) {
      Gfx::SetColour(selected ? 0xFFFFFFFFu : BoneColour(int(i)));
      Vertex(Row(g, 3));
      // Row 3 is the bone's origin, rows 0 to 2 its axes. Normalising takes out any scale, so the
      // first axis is 0.5 long, or 1.0 on a selected bone, and the other two 0.1 or 0.2.
      Vertex(xm::Add(Row(g, 3), xm::Scale(xm::Normalise(Row(g, axis)), lengths[axis] * (selected ? 2.0f : 1.0f))));
    }
  }
  Gfx::End();
  if (frame == 0) {
    std::vector<SkinVertex> vertices;
    if (AnimEdit::ReadVertices(*mesh, vertices)) {
      Gfx::Begin(Gfx::GFX_POINTS);
      for (const SkinVertex& v : vertices) {
        // AnimEdit stores bone 5 as 5.1, which the cast cuts back to 5. A vertex shared by two
        // bones shows the colour of the first.
        Gfx::SetColour(BoneColour(int(v.tex1[0])));
        Vertex(v.pos);
      }
      Gfx::End();
    }
  }
  Gfx::PopMatrix();
  Gfx::SetColour(0xFFFFFFFFu);
}

// Clicks left of x = 100 are declined. With a model selected the click is taken even if no bone is
// found, and kBone then keeps its value.
bool ModeAnimDetail::OnClickThrough(int button) {
  AnimEditor* editor = AnimEditor::Get();
  if (!editor || button != 4 || GetUIMousePosition().x < 100) return false;
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  if (!SelectedModel(*editor, mesh, rig)) return false;
  const int bone = AnimEdit::NearestBone(*rig, editor->mDetailWorld, editor->mPickRay);
  if (bone >= 0) editor->SetValue(AnimEditor::kBone, bone);
  return true;
}

// A press captures the key and the mouse position, and DrawDetail then calls DragStep each frame
// until the release. If the bone has no rotation key at the frame, GetKey fails and no drag
// starts.
bool ModeAnimDetail::OnMouseButton(int button, bool released) {
  AnimEditor* editor = AnimEditor::Get();
  if (!editor || button != 2) return false;
  if (released) {
    mDragging = false;
    return true;
  }
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  if (!SelectedModel(*editor, mesh, rig) ||
      !AnimEdit::GetKey(*rig, editor->Value(AnimEditor::kBone), editor->Value(AnimEditor::kFrame), mCaptured))
    return false;
  mPressMouse = GetUIMousePosition();
  mDragging = true;
  return true;
}

void ModeAnimDetail::DragStep(AnimEditor& editor, const Vec2& mouse, bool shift) {
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  if (!SelectedModel(editor, mesh, rig)) return;
  const int bone = editor.Value(AnimEditor::kBone), frame = editor.Value(AnimEditor::kFrame);
  // Puts the captured key back first, so the turn is measured from the press; without this it
  // would grow every frame, even with the mouse still. At 0.01 radians a pixel, 50 pixels to the
  // right turn the bone 0.5 about x.
  AnimEdit::SetKey(*rig, bone, frame, mCaptured);
  const float dx = (mouse.x - mPressMouse.x) * 0.01f, dy = (mouse.y - mPressMouse.y) * 0.01f;
  if (shift) AnimEdit::RotateKey(*rig, bone, frame, dx, 0.0f, dy);
  else AnimEdit::RotateKey(*rig, bone, frame, dx, dy, 0.0f);
}

bool ModeAnimDetail::OnKeyDown(int key) {
  AnimEditor* editor = AnimEditor::Get();
  if (!editor) return false;
  // Key 0 names no letter, so the numpad digits are polled instead and the lowest one held wins: 3
  // and 7 together give 3. If vk stays 0 the key is not taken.
  int vk = 0;
  if (key == kGameKeyC) vk = 'C';
  else if (key == kGameKeyV) vk = 'V';
  else if (key == kGameKeyX) vk = 'X';
  else if (key == kGameKeyZ) vk = 'Z';
  else if (key == 0)
    for (int n = 0; n < 10 && !vk; ++n)
      if (fw::IsKeyDown(fw::VK_NUMPAD0 + n)) vk = fw::VK_NUMPAD0 + n;
  return vk != 0 && ApplyKey(*editor, vk);
}

bool ModeAnimDetail::ApplyKey(AnimEditor& editor, int key) {
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  if (!SelectedModel(editor, mesh, rig)) return false;
  const int bone = editor.Value(AnimEditor::kBone), bone1 = editor.Value(AnimEditor::kBone1);
  const int frame = editor.Value(AnimEditor::kFrame);
  const AnimEdit::Ray& ray = editor.mPickRay;
  const xm::Matrix& world = editor.mDetailWorld;
  constexpr int N = fw::VK_NUMPAD0;
  switch (key) {
    case 'C':
    case 'V': {
      // Measured on the pose of the last draw. A rig without bones gives -1, which leaves the
      // field alone though the key is still taken.
      const int nearest = AnimEdit::NearestBone(*rig, world, ray);
      if (nearest >= 0) editor.SetValue(key == 'C' ? AnimEditor::kBone : AnimEditor::kBone1, nearest);
      return true;
    }
    // X shares the vertices near the ray between both selected bones; Z passes -1 as the second
    // and gives them wholly to the first. Either counts as handled only if the vertices could be
    // read and written back.
    case 'X': return EditVertices(*mesh, [&](auto& v) { AnimEdit::PaintWeights(v, world, ray, bone, bone1); });
    case 'Z': return EditVertices(*mesh, [&](auto& v) { AnimEdit::PaintWeights(v, world, ray, bone, -1); });
    case N + 0: AnimEdit::RebindFromPose(*rig); return true;
    // Keypad 7 and 8 turn the key about x, 4 and 5 about y, 1 and 2 about z, by 0.1 radians down
    // or up. Each press builds on the last, unlike a drag.
    case N + 7: AnimEdit::RotateKey(*rig, bone, frame, -0.1f, 0, 0); return true;
    case N + 8: AnimEdit::RotateKey(*rig, bone, frame, 0.1f, 0, 0); return true;
    case N + 4: AnimEdit::RotateKey(*rig, bone, frame, 0, -0.1f, 0); return true;
    case N + 5: AnimEdit::RotateKey(*rig, bone, frame, 0, 0.1f, 0); return true;
    case N + 1: AnimEdit::RotateKey(*rig, bone, frame, 0, 0, -0.1f); return true;
    case N + 2: AnimEdit::RotateKey(*rig, bone, frame, 0, 0, 0.1f); return true;
    case N + 3: AnimEdit::SpreadArmKeys(*rig, frame); return true;
    case N + 6: AnimEdit::CopyNextKey(*rig, bone, frame); return true;
    case N + 9: AnimEdit::BlendTowardsFirst(*rig, bone, frame, 0.2f); return true;
    default: return false;
  }
}

// Replaces the whole skin, hand-painted weights included. It works from the bind pose, so the
// frame on show makes no difference.
void ModeAnimDetail::Approximate(AnimEditor& editor) {
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  if (SelectedModel(editor, mesh, rig)) EditVertices(*mesh, [&](auto& v) { AnimEdit::ApproximateSkinning(v, *rig); });
}

// Edits stay in the shared mesh and rig until this writes them out. A model without a source path
// is skipped silently.
void ModeAnimDetail::SaveCache(AnimEditor& editor) {
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  if (SelectedModel(editor, mesh, rig) && !mesh->sourcePath.empty())
    WriteRiggedModelCache(mesh->sourcePath, *mesh, *rig, true);
}

void ModeAnimDetail::OnUIEvent(const UIEvent& event, int button) {
  AnimEditor* editor = AnimEditor::Get();
  if (!editor) return;
  if (event.code == CT_ANIM_DETAIL_OPTION) editor->CycleField(event.parameter, button);
  else if (event.code == CT_ANIM_DETAIL_APPROXIMATE) Approximate(*editor);
  else if (event.code == CT_ANIM_DETAIL_SAVE) SaveCache(*editor);
}

// The links carry the codes OnUIEvent handles, and a field's index travels as the parameter that
// CycleField receives. Without an editor every value shows as 0.
std::string ModeAnimDetail::DebugText() {
  const AnimEditor* editor = AnimEditor::Get();
  std::string text;
  for (int f = 0; f < AnimEditor::kFieldCount; ++f)
    text += "\n</" + std::to_string(CT_ANIM_DETAIL_OPTION) + "," + std::to_string(f) + ">" + AnimEditor::FieldName(f) +
            ":" + std::to_string(editor ? editor->Value(f) : 0) + "<!>";
  text += "\r\n</" + std::to_string(CT_ANIM_DETAIL_APPROXIMATE) + ",0>Approximate<!>";
  text += "\r\n</" + std::to_string(CT_ANIM_DETAIL_SAVE) + ",0>Save Cache<!>";
  return text;
}

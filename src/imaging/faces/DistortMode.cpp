/*
 * Runs the face editor as a frame loop around the shared FaceWarp mesh. Frame gathers the input
 * and the selected member, and Step applies any drag, fetches the portrait texture and draws it
 * with the mesh lines. Mouse buttons start and end drags, while UI events from the links that
 * DebugMenu prints change the mesh or the global face switches. Both handlers work with the input
 * and face origin left by the latest frame. Changes that affect the portrait end in
 * ForgetLastPortrait.
 */
#include "imaging/faces/DistortMode.h"

#include "app/commands/UIEvents.h"
#include "core/files/FileServices.h"
#include "core/math/ScreenCoords.h"
#include "imaging/faces/CrewFace.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceTexture.h"
#include "imaging/faces/FaceWarp.h"
#include "imaging/faces/MorphFile.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIRouting.h"
#include "imaging/faces/WarpMesh.h"
#include "platform/framework/VirtualKeys.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CrewFaces.h"

namespace {

std::string ToggleLine(int code, const char* label, bool on) {
  return "\n</" + std::to_string(code) + ">" + label + (on ? " [ON]" : " [OFF]") + "<!>";
}

// Unlike ToggleLine, the text must bring its own closing bracket and end mark, as in ">Reset<!>".
std::string ButtonLine(int code, const char* text) { return "\n</" + std::to_string(code) + text; }

void PixelVertex(float x, float y) {
  Vec2 out;
  PixelToScreen(out, Vec2{x, y});
  Gfx::Vertex2(out.x, out.y);
}

}  // namespace

// FACE_LOAD opens the same relative name through UserFileOpen, so a change of name has to be made
// in both places.
std::string EditorFacePath() { return UserDataPath("Randoms/Morphs/Face.dat"); }

FaceEditorInput FrameInput() {
  FaceEditorInput input;
  const Vec2 mouse = GetUIMousePosition();
  input.mouse = {mouse.x, mouse.y};
  input.shift = IsKeyDownUnlessTyping(fw::VK_SHIFT);
  // Without a device the size stays 0 x 0; the selected member stays null until Frame fills it in.
  if (D3DDevice) {
    input.width = D3DDevice->BackBufferWidth();
    input.height = D3DDevice->BackBufferHeight();
  }
  return input;
}

DistortMode& DistortMode::Get() {
  static DistortMode mode;
  return mode;
}

// Moves the selection by the distance since the last call and remembers the new position, so a
// release in the same frame as a Step does not apply the same movement twice.
void DistortMode::DragStep() {
  FaceWarp* warp = FaceWarp::Get();
  const WarpPoint delta{mInput.mouse.x - mLastMouse.x, mInput.mouse.y - mLastMouse.y};
  mLastMouse = mInput.mouse;
  if (warp) MoveSelection(warp->mCurrent, delta);
  ForgetLastPortrait();
}

bool DistortMode::OnMouseButton(int button, bool released) {
  if (!mActive) return false;
  // Presses in the left 139 pixels are passed on, but a release is taken anywhere, so a drag that
  // wanders into that strip still ends.
  if (!released && mInput.mouse.x <= 139.0f) return false;
  if (button != 2 && button != 4) return false;
  if (released) {
    // Applies the movement since the last step before the drag is closed.
    if (mDragging) DragStep();
    mDragging = false;
    return true;
  }
  mLastMouse = mInput.mouse;
  // Pick gets the mouse relative to the portrait's top left corner, the space the mesh points are
  // kept in.
  if (FaceWarp* warp = FaceWarp::Get())
    DistortInternal::Get().Pick(warp->mCurrent,
                                {mInput.mouse.x - mFaceOrigin.x, mInput.mouse.y - mFaceOrigin.y}, button);
  mDragging = true;
  return true;
}

void DistortMode::OnUIEvent(const UIEvent& event, int button) { OnUIEvent(event.code, event.parameter, button); }

void DistortMode::OnUIEvent(int32_t code, int32_t argument, int button) {
  if (!mActive) return;
  // Any UI event ends a drag, so a mesh replaced below is not pulled on by the old selection.
  mDragging = false;
  FaceWarp* warp = FaceWarp::Get();
  // Cases that leave the portrait as it is clear this; the early returns below skip the refresh as
  // well.
  bool changed = true;
  switch (code) {
    case FACE_DISTORT: gFaceDistort = !gFaceDistort; break;
    case FACE_LINES: mShowLines = !mShowLines; changed = false; break;
    case FACE_SMOOTH: gFaceSmooth = !gFaceSmooth; break;
    case FACE_UNRANDOM: gFaceUnrandom = !gFaceUnrandom; changed = false; break;
    case FACE_RESET:
      if (warp)
        LoadMorphAbsolute(warp->mCurrent, warp->mSet == 0 ? "Randoms/Morphs/M_Bind.dat" : "Randoms/Morphs/F_Bind.dat");
      break;
    case FACE_RELAX:
      if (warp)
        for (size_t i = 0; i < warp->mCurrent.size() && i < warp->mBind.size(); ++i) {
          // Each use closes a tenth of the gap to the bind shape: a point at 110 with its bind at
          // 100 goes to 109, then 108.1.
          warp->mCurrent[i].x = 0.9f * warp->mCurrent[i].x + 0.1f * warp->mBind[i].x;
          warp->mCurrent[i].y = 0.9f * warp->mCurrent[i].y + 0.1f * warp->mBind[i].y;
        }
      break;
    case FACE_FILES:
      if (warp) warp->RebuildMorphLists();
      changed = false;
      break;
    case FACE_FILE: {
      // The argument is an index into the list DebugMenu printed, which may have been rebuilt
      // since, hence the range check.
      if (!warp || argument < 0 || argument >= int32_t(warp->mMorphNames.size())) return;
      const std::string path = MorphPath(warp->mMorphNames[size_t(argument)]);
      const float sign = mInput.shift ? -1.0f : 1.0f;
      // Left adds the whole morph, middle a tenth of it, and Shift reverses both, so Shift with
      // middle gives -0.1. Right replaces the shape and ignores Shift.
      if (button == 1) LoadMorph(warp->mCurrent, &warp->mBindMale, path.c_str(), sign);
      else if (button == 2) LoadMorph(warp->mCurrent, &warp->mBindMale, path.c_str(), 0.1f * sign);
      else if (button == 4) LoadMorphAbsolute(warp->mCurrent, path.c_str());
      break;
    }
    case FACE_SAVE:
      if (warp) SaveMorph(warp->mCurrent, EditorFacePath());
      changed = false;
      break;
    case FACE_LOAD:
      if (warp) {
        if (FILE* stream = UserFileOpen("Randoms/Morphs/Face.dat", "rb")) {
          ReadMorph(stream, warp->mCurrent, nullptr, 1.0f);
          std::fclose(stream);
        }
      }
      break;
    case FACE_RANDOM:
      if (!warp || !mInput.selected) return;
      warp->Randomise(mInput.selected->mFaceSet);
      break;
    // Only leaves a request; the next Step builds the sheet.
    case FACE_MASTER: mSheetRequest = true; changed = false; break;
    default: changed = false; break;
  }
  if (changed) ForgetLastPortrait();
}

std::string DistortMode::DebugMenu() const {
  if (!mActive) return {};
  std::string text = ToggleLine(FACE_DISTORT, "Distort", gFaceDistort) + ToggleLine(FACE_SMOOTH, "Smooth", gFaceSmooth) +
                     ToggleLine(FACE_LINES, "Show Lines", mShowLines) + ToggleLine(FACE_UNRANDOM, "Unrandom", gFaceUnrandom);
  text += "\n" + ButtonLine(FACE_MASTER, ">Gen Master<!>") + "\n";
  text += ButtonLine(FACE_SAVE, ">Save Face<!>") + ButtonLine(FACE_LOAD, ">Load Face<!>") +
          ButtonLine(FACE_RESET, ">Reset<!>") + ButtonLine(FACE_RELAX, ">Relax<!>") +
          ButtonLine(FACE_FILES, ">Update Files<!>");
  text += "\n" + ButtonLine(FACE_RANDOM, ">Random<!>") + "\n";
  // Each morph link carries the code and its list index, which comes back as the event's argument.
  if (const FaceWarp* warp = FaceWarp::Get())
    for (size_t i = 0; i < warp->mMorphNames.size(); ++i)
      text += "\n</" + std::to_string(FACE_FILE) + "," + std::to_string(i) + ">" + warp->mMorphNames[i] + "<!>";
  return text;
}

void DistortMode::Frame() {
  if (!mActive) return;
  FaceEditorInput input = FrameInput();
  // The member selected on the pages; the service may clear its face-tile flag.
  CUnit* unit = CPlayer::Get().Unit(SelectedIndex(SEL_UNIT));
  if (unit) {
    // The copy is a member, not a local, because mInput keeps pointing at it after this call and
    // FACE_RANDOM reads it between frames.
    mSelectedFace = CrewFaceOf(*unit);
    input.selected = &mSelectedFace;
  }
  SetInput(input);
  Step();
  // Step worked on the copy, so the face-tile flag has to be handed back to the unit.
  if (unit) KeepFaceTile(*unit, mSelectedFace);
}

void DistortMode::Step() {
  if (!mActive) return;
  if (mSheetRequest) {
    mSheetRequest = false;
    GenerateFaceSheet(UserDataPath("Randoms/All.png").c_str(), UserDataPath("Randoms/").c_str());
  }
  // Comes before ApplyFaceBase so that the portrait is fetched after the mesh has moved.
  if (mDragging) DragStep();
  // Centres the 512-pixel portrait: a 1920 x 1080 buffer gives (704.5, 284.5). It is set even with
  // nobody selected, since Pick depends on it.
  mFaceOrigin = {float(mInput.width / 2) + 0.5f - 256.0f, float(mInput.height / 2) + 0.5f - 256.0f};
  if (!mInput.selected) return;
  const int texture = ApplyFaceBase(*mInput.selected);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  Gfx::AlphaFunc(Gfx::GFX_ALWAYS, 1.0f / 255.0f);  // reference 1
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, texture);
  Gfx::SetColour(0xFFFFFFFFu);
  const float x0 = mFaceOrigin.x, y0 = mFaceOrigin.y, x1 = x0 + 512.0f, y1 = y0 + 512.0f;
  // The portrait is uploaded bottom row first: its top row is v = 1.
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetTexCoord(0, 1);
  PixelVertex(x0, y0);
  Gfx::SetTexCoord(1, 1);
  PixelVertex(x1, y0);
  Gfx::SetTexCoord(1, 0);
  PixelVertex(x1, y1);
  Gfx::SetTexCoord(0, 0);
  PixelVertex(x0, y1);
  Gfx::End();
  const FaceWarp* warp = FaceWarp::Get();
  if (!mShowLines || !warp) return;
  // The lines carry no texture coordinates of their own, so texturing has to be off for them.
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  const DistortInternal& mesh = DistortInternal::Get();
  Gfx::Begin(Gfx::GFX_LINES);
  // Bind edges, current edges and the current edge ends differ only in the colour's top byte:
  // 0x20, 0x40 and 0x80.
  Gfx::SetColour(0x20000000u);
  mesh.DrawEdgesAt(warp->mBind, mFaceOrigin);
  Gfx::SetColour(0x40000000u);
  mesh.DrawEdgesAt(warp->mCurrent, mFaceOrigin);
  Gfx::SetColour(0x80000000u);
  mesh.DrawEdgeEnds(warp->mCurrent, mFaceOrigin);
  Gfx::End();
}

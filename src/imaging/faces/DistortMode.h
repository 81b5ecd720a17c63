#pragma once
// The developer face editor: the selected crew member's portrait at full size
// in the middle of the screen with the face mesh in its bind and current
// shapes over it; middle and right drags move mesh points; the debug-menu
// links add and load morphs, randomise, relax, save and load the face, switch
// the warp's options and rebuild the face sheet. Event 144 toggles it.

#include <cstdint>
#include <string>

#include "imaging/faces/WarpPoint.h"

struct CrewFace;

enum FaceEditorEvent : int32_t {
  FACE_EDITOR = 144,
  FACE_DISTORT = 145,
  FACE_LINES = 146,
  FACE_SMOOTH = 147,
  FACE_UNRANDOM = 148,
  FACE_RESET = 149,
  FACE_RELAX = 150,
  FACE_FILES = 151,
  FACE_FILE = 152,
  FACE_SAVE = 153,
  FACE_LOAD = 154,
  FACE_RANDOM = 155,
  FACE_MASTER = 156,
};

// What the editor reads of the frame around it: the mouse in UI pixels, the
// Shift key (already false while a text entry is active), the back-buffer
// size and the selected crew member (null when none).
struct FaceEditorInput {
  WarpPoint mouse;
  bool shift = false;
  int32_t width = 0, height = 0;
  CrewFace* selected = nullptr;
};

class DistortMode {
 public:
  static DistortMode& Get();

  bool IsActive() const { return mActive; }
  void SetActive(bool active) { mActive = active; }
  // The input the next call sees; the UI layer sets it every frame.
  void SetInput(const FaceEditorInput& input) { mInput = input; }

  // Button codes: 1 left, 2 middle, 4 right. True when the press or release
  // was taken.
  bool OnMouseButton(int button, bool released);
  void OnUIEvent(int32_t code, int32_t argument, int button);
  std::string DebugMenu() const;
  void Frame();

  bool mShowLines = true;
  bool mDragging = false;
  bool mSheetRequest = false;
  WarpPoint mFaceOrigin;
  WarpPoint mLastMouse;

 private:
  DistortMode() = default;
  void DragStep();

  bool mActive = false;
  FaceEditorInput mInput;
};

// Where the editor keeps the saved face: "Randoms/Morphs/Face.dat" in the
// per-user folder.
std::string EditorFacePath();

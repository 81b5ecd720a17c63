#pragma once
// The developer face editor: the selected crew member's portrait at full size
// in the middle of the screen with the face mesh in its bind and current
// shapes over it; middle and right drags move mesh points; the debug-menu
// links add and load morphs, randomise, relax, save and load the face, switch
// the warp's options and rebuild the face sheet. A UI mode that event 144
// toggles; only the mouse button, UI event, debug text and frame slots are
// its own.

#include <cstdint>
#include <string>

#include "events/EventCodes.h"
#include "gui/tree/UIMode.h"
#include "imaging/faces/CrewFace.h"
#include "imaging/faces/WarpPoint.h"

// What the editor reads of the frame around it: the mouse in UI pixels, the
// Shift key (already false while a text entry is active), the back-buffer
// size and the selected crew member (null when none).
struct FaceEditorInput {
  WarpPoint mouse;
  bool shift = false;
  int32_t width = 0, height = 0;
  CrewFace* selected = nullptr;
};

class DistortMode : public UIMode {
 public:
  static DistortMode& Get();

  bool IsActive() const { return mActive; }
  void SetActive(bool active) { mActive = active; }
  // The input the next call sees; the frame slot sets it every frame.
  void SetInput(const FaceEditorInput& input) { mInput = input; }
  const FaceEditorInput& Input() const { return mInput; }

  // Button codes: 1 left, 2 middle, 4 right. True when the press or release
  // was taken.
  bool OnMouseButton(int button, bool released) override;
  void OnUIEvent(const UIEvent& event, int button) override;
  void OnUIEvent(int32_t code, int32_t argument, int button);
  std::string DebugText() override { return DebugMenu(); }
  std::string DebugMenu() const;
  // The frame slot: reads this frame's input (FrameInput with the member
  // selected on the pages), then Step, and hands the face-tile flag back.
  void Frame() override;
  // The editor's frame with the input already set.
  void Step();

  bool mShowLines = true;
  bool mDragging = false;
  bool mSheetRequest = false;
  WarpPoint mFaceOrigin;
  WarpPoint mLastMouse;

 private:
  DistortMode() = default;
  void DragStep();

  FaceEditorInput mInput;
  CrewFace mSelectedFace;  // the selected member's face record of this frame
};

// The interface's mouse, Shift unless a text entry is active, and the back
// buffer's size; the selected member is added by the frame slot.
FaceEditorInput FrameInput();

// Where the editor keeps the saved face: "Randoms/Morphs/Face.dat" in the
// per-user folder.
std::string EditorFacePath();

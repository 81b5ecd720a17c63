/*
 * Runs one typing edit at a time: BeginEdit copies the field's text into a buffer, OnKey and
 * OnChar change the buffer and write it back to the field as they go, and Enter, Escape or
 * CommitExcept ends the edit by dropping the target. The target is not owned, so it must stay
 * alive until then.
 */
#include "gui/tree/ModalMgr.h"

#include "core/files/KeyState.h"

namespace {
CModalMgr* gModalMgr = nullptr;

constexpr int kBackspace = 8, kEnter = 13, kShift = 16, kEscape = 27;

// The characters a field takes: the space, ",", "-", ".", digits and letters.
bool IsFieldCharacter(int c) {
  return c == ' ' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}
}  // namespace

CModalMgr::CModalMgr() { gModalMgr = this; }

CModalMgr::~CModalMgr() {
  if (gModalMgr == this) gModalMgr = nullptr;
}

CModalMgr* CModalMgr::Get() { return gModalMgr; }

void CModalMgr::BeginEdit(TextControl* target) {
  mTarget = target;
  if (!target) return;
  mText = target->GetText();
  mReplaceOnErase = true;
}

bool CModalMgr::OnKey(int key) {
  if (key == kShift || !mTarget) return false;
  TextControl* target = mTarget;
  switch (key) {
    case kBackspace:
      if (mReplaceOnErase)
        mText.clear();
      else if (!mText.empty())
        mText.pop_back();
      target->SetText(mText);
      break;
    case kEnter:
      target->SetText(mText);
      target->Commit();
      mTarget = nullptr;
      break;
    case kEscape:
      mTarget = nullptr;
      break;
    default:
      // Printable keys arrive again as characters; Print Screen, Insert,
      // Delete, the numeric pad and the function keys add nothing.
      break;
  }
  // With "Base" taken up, Backspace at once empties the field; after typing "s" it removes only
  // the "s". Shift returned earlier, so it does not use up the chance to clear.
  mReplaceOnErase = false;
  return true;
}

bool CModalMgr::OnChar(int character) {
  if (!mTarget) return false;
  if (IsFieldCharacter(character)) {
    mText += char(character);
    mTarget->SetText(mText);
  }
  mReplaceOnErase = false;
  return true;
}

bool CModalMgr::ConsumesKeyUp(int key) const { return mTarget && key != kShift; }

void CModalMgr::CommitExcept(const void* object) {
  // Addresses are compared, so object must be the field's TextControl address. Null matches no
  // target and ends any edit.
  if (!mTarget || mTarget == object) return;
  mTarget->SetText(mText);
  mTarget = nullptr;
}

bool IsKeyDownUnlessTyping(int key) {
  const CModalMgr* modal = CModalMgr::Get();
  return !(modal && modal->Target()) && IsKeyDown(key);
}

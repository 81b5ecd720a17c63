#pragma once
// The player's hand on the squads in battle: a left click on a friendly
// unit focuses it and its squad, a click on the ground sends the focused
// squad there in its formation, a middle click (or Shift with the left)
// sends it with the attack-move flag, a right click clears the focus, and
// a drag from the click point turns the formation. One instance holds what
// these gestures, the arena and the battle overlay share.

#include <cstdint>
#include <vector>

#include "app/audio/CombatVoice.h"
#include "core/math/Vec3.h"

class SArc;

// What the saved game keeps of the tactical input. Loading reads a whole
// file into a copy before any of it reaches the running battle.
struct TacticalInputRecord {
  static constexpr int kSlotWords = 10;
  // Stored and saved, read by nothing else.
  int32_t mSlotWords[kSlotWords] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  Vec3 mCursorPoint{0, 0, 0};
  Vec3 mSavedPoints[2] = {{0, 0, 0}, {0, 0, 0}};

  // Words past the tenth in a file are read past; files before version 132
  // carry three pairs of an int and a float after the points, read and
  // dropped.
  void Serialise(SArc& arc);
};

// A one-shot mailbox: filled once, emptied by the first take.
template <typename T>
struct Mailbox {
  T mValue{};
  bool mFull = false;
  void Post(const T& value) { mValue = value, mFull = true; }
  bool Take(T& out) {
    if (!mFull) return false;
    out = mValue, mFull = false;
    return true;
  }
};

struct PendingPick {
  Vec3 mPoint{0, 0, 0};
  int32_t mKind = 0;
};

class TacticalInput {
 public:
  static TacticalInput& Get();
  // The per-step hook of a battle; it has nothing to do.
  void Step() {}
  void Serialise(SArc& arc) { mSaved.Serialise(arc); }

  // Buttons: 1 left, 2 middle, 4 right. Both are called for what no element
  // of the interface took.
  void OnMouseDown(int button);
  void OnMouseUp(int button);

  TacticalInputRecord mSaved;
  // The camera eye that goes with the saved cursor point; not saved.
  Vec3 mEye{0, 0, 0};
  // The battle-wide bark state.
  CombatVoice mBarks;

  // The order being given: where the order button went down and the
  // direction the formation faces.
  Vec3 mOrderDestination{0, 0, 0};
  Vec3 mOrderFacing{0, 0, 0};
  bool mOrderDrag = false;
  // Whether the last placement found a cell to stand on.
  bool mPlacementFound = false;

  // For the developer camera keys: the key mailbox is filled by the key
  // handler, the point mailbox by nothing yet.
  Mailbox<PendingPick> mPendingPick;
  Mailbox<int32_t> mPendingKey;

 private:
  TacticalInput();
};

// Shift is held, or the flag is set.
bool IsAttackModifier(bool flag);

class RActor;

// A release on the hovered unit selects it: a unit of the player's side
// while nothing is focused.
bool IsSelectClick(const RActor* hovered, const RActor* focused);
// The focused unit's squad, its formation leader first; empty without a
// focused unit of the player's side.
void FocusedSquad(std::vector<RActor*>& out);
// Sends the focused squad to the order destination in its formation.
void IssueSquadMove(bool attack, bool silent);
// The same order again from where the squad's leader is going, quietly.
void ReissueSquadMove();
// Stores the squad's formation and re-issues the focused squad's order;
// "AI Movement" hands the focused squad to its own movement instead.
void SetSquadFormation(int squad, int row);
void SetSquadAIMovement();
// Where the ray from the eye to the cursor point first goes under the
// battle map's ground; the cursor point without a map or a crossing.
Vec3 CursorGroundPoint(const Vec3& eye, const Vec3& cursor);

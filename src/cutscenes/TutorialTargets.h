#pragma once
// Where the tutorial's pointer steps point: the UI tree searched for an
// element carrying a UI event, or for a list row that passes a test, and
// the pointer's angle and tip worked out from what was found.

#include <cstdint>
#include <string>

#include "app/commands/UIEvents.h"
#include "core/math/Vec3.h"

class UIRect;

namespace Tutorial {

// One search of the UI tree; the first match in tree order wins.
class FindUIRect {
 public:
  virtual ~FindUIRect() = default;
  virtual bool Matches(UIRect& element) = 0;
  UIRect* found = nullptr;
  float rect[4] = {};  // left, top, right, bottom in pixels
};

// An element whose event has the code and the argument (-2: any).
class FindEvent : public FindUIRect {
 public:
  FindEvent(int32_t aCode, int32_t anArg) : code(aCode), arg(anArg) {}
  bool Matches(UIRect& element) override;
  int32_t code, arg;
};

// The same, under the mouse.
class FindEventHover : public FindEvent {
 public:
  using FindEvent::FindEvent;
  bool Matches(UIRect& element) override;
};

using RowTest = bool (*)(UIRect& element);

class FindMatch : public FindUIRect {
 public:
  explicit FindMatch(RowTest aTest) : test(aTest) {}
  bool Matches(UIRect& element) override { return test && test(element); }
  RowTest test;
};

// Depth first from the UI root, skipping what is not visible, asking only
// elements that take the mouse; whether one matched.
bool FindInTree(FindUIRect& finder);

// The rows the list targets look for.
bool IsCryoSleeperRow(UIRect& element);
bool IsSquadCandidateRow(UIRect& element);
bool IsPerkCandidateRow(UIRect& element);
bool IsPerkListRow(UIRect& element);
bool IsFirstBasicSlot(UIRect& element);
bool IsWeaponRow(UIRect& element);
bool IsModuleRow(UIRect& element);
bool IsRifleRow(UIRect& element);
bool IsTurboJetRow(UIRect& element);
// "WEAPON", "MODULE", "Rifle", "Turbo_Jet"; null for any other word.
RowTest ItemTest(const std::string& word);

}  // namespace Tutorial

// "NAME" or "NAME:n" as a UI event: the code of the name (-1 when unknown)
// and n, or -2 (any argument) without it.
UIEvent EventTarget(const std::string& text);

// The event an event-style target points at, and whether it fixes the
// pointer's angle (to the given one).
struct NamedTargetPair {
  UIEvent event{-2, -2};
  bool fixedAngle = false;
  float angle = 0.0f;
};
NamedTargetPair NamedTarget(const std::string& word, const std::string& arg);

// The pointer's angle for a target centred at the point (pixels).
float AutoAngle(const Vec2& point);
// Where in the target's rectangle the pointer's tip goes, for its angle.
Vec2 AnchorFraction(float angle);

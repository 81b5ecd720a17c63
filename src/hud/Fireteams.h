#pragma once
// The player's fireteams in battle: the crew of the away team split into up
// to eight numbered fireteams, kept dense (0..k-1) after every regrouping,
// the drag that moves a crew member from one fireteam to another or into a
// new one, and where each fireteam's header lies on screen this frame.

#include <cstdint>
#include <vector>

class RActor;

// "1:Alpha" .. "10:Juliet" for fireteams 0..9; "" outside.
const char* FireteamName(int n);

// Units that head the player's side: leaders and single units, dead ones
// included.
std::vector<RActor*> PlayerSideHeads();

namespace Fireteams {
inline constexpr int kCount = 8;
// Which fireteam numbers 0..7 the crew of the player's side use.
void Used(bool used[kCount]);
// Renumbers the used fireteams 0..k-1 in their order, each taking its
// settings record along; records k..7 keep what they held.
void Compact();
}  // namespace Fireteams

// Where a fireteam's header lies this frame, by RActor::GetSquad of its
// first unit (0..7 fireteams, 8 and 9 the other player-side groups); scale 0
// means no group uses the number.
struct FireteamSlot {
  float x = 0, y = 0, width = 0, scale = 0;
};
namespace FireteamLayout {
inline constexpr int kSlots = 10;
void Clear();
void Set(const RActor* unit, float x, float y, float width, float scale);
const FireteamSlot& Get(int n);
}  // namespace FireteamLayout

struct DragRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The drag of a crew portrait between fireteams; lives for the program.
struct FireteamDrag {
  bool pressPending = false;
  RActor* dragged = nullptr;
  int source = -1;
  int target = -1;  // the fireteam number a drop would create, -1 none
  DragRect targetRect, crewRect;
  bool menuOpen = false;
  // A digit key '1'..'8' pressed this frame, 0 none: over a crew row it moves
  // that crew member to the fireteam of the digit.
  int pendingKey = 0;
  // The crew row under the pointer in the last frame's bars (the unit's
  // serial, -1 none) and its fireteam: a press and release that fall
  // between two frames take it.
  int pointedSerial = -1;
  int pointedTeam = -1;
  // The pointer was on a header or a row of either side's bars in the last
  // frame: a left press there belongs to the bars, not to the battle.
  bool pointerOnBars = false;

  static FireteamDrag& Get();
  // The battle's mouse press, before the bars run.
  void OnPress();
  bool IsDragging() const { return dragged != nullptr; }
  // The UI's release: the drag ends where the crew member last pointed. A
  // press the bars have not seen yet, over the crew row the pointer was on,
  // is a drag begun and ended at once (it focuses that unit). True when a
  // drag ended here.
  bool Drop();
  // A press on a crew row starts the drag; the drop target inherits the
  // source's settings.
  void Begin(RActor* unit, int fireteam);
  // While dragging, the crew member follows the hovered fireteam (0..7), or
  // goes back to its source.
  void HoverFireteam(int n);
  // Between drags: the lowest free fireteam number unless it is the source.
  void ChooseTarget();
  // The target rectangle (a < 0) or the crew-row rectangle; whether it has
  // a width.
  bool SlotRect(int a, DragRect& out) const;
  // The row under the pointer takes the pending digit, which is then gone.
  void TakeDigitKey(RActor* unit);
};

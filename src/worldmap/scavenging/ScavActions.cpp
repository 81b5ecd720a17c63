// The expedition's methods and what they do: options and their chances,
// using a method on a node, obstacle attempts, the reveal floods, searching
// rooms, the collected list and the message log.

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/dev/StepEcho.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "platform/os/CRand.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// Base figures, before MethodInfo applies obstacle difficulty, bonuses and squad speed. Chance and
// risk are percentages. A consumed tool loses a charge on each use; a required one must be held
// but is not spent.
struct MethodRow {
  const char* name;
  const char* verb;
  int32_t icon, minutes, chance, risk;
  int32_t tool;  // 0 none, 1 consumed, 2 required
};
// Indexed by ScavMethod, so the rows must keep the enum's order. Sonar has no row, which is why
// IsMethod stops at 6 while mCharges runs to SM_COUNT.
const MethodRow kMethods[6] = {
    {"Explore", "explore", 64, 5, 100, 0, 0},      {"Search", "search", 1007, 5, 75, 0, 0},
    {"Explosives", "explode", 964, 1, 30, 30, 1},  {"Drills", "drill through", 969, 10, 75, 2, 1},
    {"Lockpick", "pick ", 650, 2, 60, 5, 0},       {"Hack", "hack security of", 651, 2, 50, 5, 2}};

bool IsMethod(int32_t m) { return m >= 0 && m < 6; }

}  // namespace

const char* RScav::MethodName(int32_t method) { return IsMethod(method) ? kMethods[method].name : "INVALID"; }

int32_t RScav::Charges(int32_t method) const { return method >= 0 && method < SM_COUNT ? mCharges[method] : 0; }

bool RScav::UsesTool(int32_t method) { return IsMethod(method) && kMethods[method].tool == 1; }

int32_t RScav::NodeIndex(const ScavNode* node) const {
  for (size_t i = 0; i < mNodes.size(); ++i)
    if (mNodes[i].get() == node) return static_cast<int32_t>(i);
  return -1;
}

// The option that needs no explosives or drills. Search is offered only while loot remains, and a
// jammed lock or one turned into obstacle kind 0 has no default, which leaves the two tools.
int32_t RScav::DefaultMethod(const ScavNode* node) const {
  if (!node) return -1;
  if (node->kind == SN_ROOM) {
    if (node->state == SN_KNOWN) return SM_EXPLORE;
    if (node->state == SN_EXPLORED && !node->loot.empty()) return SM_SEARCH;
    return -1;
  }
  if (node->IsClosedObstacle() && !node->jammed) {
    if (node->obstacleKind == 3 || node->obstacleKind == 4) return SM_HACK;
    if (node->obstacleKind == 1 || node->obstacleKind == 2) return SM_LOCKPICK;
  }
  return -1;
}

// Slot 0 is the node's default method, slot 1 explosives, and any other slot drills. Slot 0
// returns false when there is no default; the tool slots return true even for a null node, but
// with enabled off.
bool RScav::GetOption(int32_t slot, ScavOption& out, const ScavNode* node) const {
  out = ScavOption{};
  int32_t method = -1;
  if (slot == 0) {
    method = DefaultMethod(node);
    if (method < 0) return false;
    out.valid = out.enabled = true;
  } else {
    method = slot == 1 ? SM_EXPLOSIVES : SM_DRILLS;
    out.valid = true;
    out.enabled = node && node->IsClosedObstacle();
  }
  const bool valid = out.valid, enabled = out.enabled;
  MethodInfo(method, out, node);
  out.valid = valid;
  out.enabled = enabled;
  return true;
}

bool RScav::MethodInfo(int32_t method, ScavOption& out, const ScavNode* node) const {
  if (method < 0) return false;
  const MethodRow& row = kMethods[IsMethod(method) ? method : 0];
  out.method = method;
  out.icon = row.icon;
  out.name = row.name;
  out.minutes = row.minutes;
  out.chance = row.chance;
  out.risk = row.risk;
  if (node && node->kind == SN_OBSTACLE && node->obstacleKind > 0) {
    // Kinds 2 and 4 are the harder ones. Lockpicking kind 2 goes from 60 to 30 percent and from 2
    // to 4 minutes, and its risk becomes (5 - 30 + 100) / 2 = 37. Drills lose less, 75 to 56
    // percent and 10 to 15 minutes, and keep their risk.
    if (node->obstacleKind == 2 || node->obstacleKind == 4) {
      const bool drills = method == SM_DRILLS;
      out.chance = static_cast<int32_t>(static_cast<float>(out.chance) * (drills ? 0.75f : 0.5f));
      out.minutes = static_cast<int32_t>(static_cast<float>(out.minutes) * (drills ? 1.5f : 2.0f));
      if (!drills) out.risk = (out.risk - out.chance + 100) / 2;
    }
    const float rule = RuleBonus(method);
    const float skill = SkillBonus(method) * 20.0f;
    const float sum = rule + (std::isfinite(skill) ? std::trunc(std::clamp(skill, -1000.0f, 1000.0f)) : 0.0f);
    const int32_t b = std::isfinite(sum) ? static_cast<int32_t>(std::clamp(sum, -1000.0f, 1000.0f)) : 0;
    // A bonus raises the chance and lowers the risk by the same points: 30 and 37 with a bonus of
    // 10 become 40 and 27. Risk is capped at what the chance leaves of 100, so the two ranges of
    // the single roll in AttemptObstacle cannot overlap.
    out.chance = std::min(out.chance + b, 100);
    out.risk = std::max(std::min(out.risk - b, 100 - out.chance), 0);
  }
  // The single-precision speed divides in double: 5 minutes at a speed of
  // 0.1f take 49, just under ten times.
  const float speed = mSquad.speed > 0.0f ? mSquad.speed : 0.1f;
  const double minutes = std::min(static_cast<double>(out.minutes) / static_cast<double>(speed), 1.0e6);
  // A fast squad would otherwise cut a one-minute method to 0, so each use costs at least a
  // minute. The cap of a million above keeps the cast in range.
  out.minutes = std::max(static_cast<int32_t>(minutes), 1);
  return true;
}

bool RScav::IsUsable(const ScavOption& option) const {
  if (IsMethod(option.method) && kMethods[option.method].tool != 0 && Charges(option.method) < 1) return false;
  return mTimeLeft > 0.0f;
}

// Builds a mask with one bit per usable ScavMethod. A known obstacle of kind 1, with a drill
// charge but no explosives, gives 8 for drills plus 16 for lockpicking, so 24. Hidden nodes give
// 0.
int32_t RScav::ObstacleMethods(const ScavNode* node) const {
  if (!node || !node->IsClosedObstacle() || node->state <= SN_HIDDEN) return 0;
  int32_t mask = 0;
  for (int32_t slot = 0; slot < 3; ++slot) {
    ScavOption option;
    if (GetOption(slot, option, node) && option.valid && IsUsable(option)) mask |= 1 << option.method;
  }
  return mask;
}

// The results 1 and 2 are the mask bits of SM_EXPLORE and SM_SEARCH, so BestAction can treat them
// like the masks from ObstacleMethods.
int32_t RScav::RoomAction(const ScavNode* node) const {
  if (!node || node->kind != SN_ROOM || !(mTimeLeft > 0.0f)) return 0;
  if (node->state == SN_KNOWN) return 1;
  if (node->state == SN_EXPLORED && !node->loot.empty()) return 2;
  return 0;
}

// The first node in list order with something to explore or search wins at once. Otherwise the
// highest method number wins: hacking, lockpicking, drills, then explosives. Only a strictly
// higher method replaces the best, so ties go to the earlier node. With nothing to do the result
// is {-1, 0}, which UseAction ignores.
std::pair<int32_t, int32_t> RScav::BestAction() const {
  int32_t best = -1, bestNode = 0;
  for (size_t i = 0; i < mNodes.size(); ++i) {
    const ScavNode* node = mNodes[i].get();
    const int32_t mask = node->kind == SN_ROOM ? RoomAction(node) : ObstacleMethods(node);
    if (mask & 1) return {SM_EXPLORE, static_cast<int32_t>(i)};
    if (mask & 2) return {SM_SEARCH, static_cast<int32_t>(i)};
    for (int32_t m = SM_COUNT - 1; m > best; --m)
      if (mask & (1 << m)) {
        best = m;
        bestNode = static_cast<int32_t>(i);
        break;
      }
  }
  return best < 0 ? std::pair<int32_t, int32_t>{-1, 0} : std::pair<int32_t, int32_t>{best, bestNode};
}

ScavNode* RScav::HoveredNode() const {
  const int32_t i = mInput.hovered;
  return i >= 0 && i < static_cast<int32_t>(mNodes.size()) ? mNodes[i].get() : nullptr;
}

void RScav::DistinctOptions(const ScavNode* node, std::vector<ScavOption>& out) const {
  out.clear();
  for (int32_t slot = 0; slot < 3; ++slot) {
    ScavOption option;
    if (!GetOption(slot, option, node)) continue;
    // Comparing with the last kept option is enough, because slot 0 never yields explosives or
    // drills and the other two slots differ.
    if (!out.empty() && out.back().method == option.method) continue;
    out.push_back(option);
  }
}

// Here n counts positions in the distinct list, not slots: on a jammed lock, which has no slot 0,
// position 0 is explosives.
int32_t RScav::OptionAt(int32_t n) const {
  const ScavNode* node = HoveredNode();
  if (!node || n < 0 || !(mTimeLeft > 0.0f)) return -1;
  std::vector<ScavOption> options;
  DistinctOptions(node, options);
  if (n >= static_cast<int32_t>(options.size())) return -1;
  return IsUsable(options[n]) ? options[n].method : -1;
}

// Carries out one use and charges its minutes. It checks neither the time left nor whether a
// charge is held, so callers filter with IsUsable first.
void RScav::UseMethod(int32_t method, ScavNode* node) {
  if (!node || !IsMethod(method)) return;
  ScavOption option;
  // Read before the attempt, since a failed attempt can change obstacleKind and with it the
  // figures.
  MethodInfo(method, option, node);
  if (UsesTool(method) && mCharges[method] > 0) --mCharges[method];
  // A hidden node does not change, but the attempt still takes its minutes.
  if (node->state > SN_HIDDEN) {
    if (node->kind == SN_OBSTACLE) {
      if (AttemptObstacle(*node, option)) RevealFrom(*node, 1.0f);
      else RevealAround(*node);
    } else {
      // For a node that is not an obstacle, its state decides what happens, whichever method was
      // passed. An explored room is searched before its state moves on, and a node that has just
      // become explored reveals what lies beyond it.
      if (node->state >= SN_EXPLORED && node->kind == SN_ROOM) SearchRoom(*node);
      node->state = std::min(node->state + 1, static_cast<int32_t>(SN_SEARCHED));
      if (node->state == SN_EXPLORED) {
        RevealFrom(*node, 0.0f);
        AgeMessages();
        const int32_t icon = node->furnished ? ScavLinks::Get().TechIcon(node->content) : 811;
        AddMessage(MakeMiniIconTag(icon) + " Discovered " + node->GetName(), 0.0f);
      }
    }
    // Opened obstacles and newly explored nodes change which paths are passable, so the parent
    // links are rebuilt after both.
    BuildRouteTree();
  }
  mTimeLeft -= static_cast<float>(option.minutes);
  if (mTimeLeft <= 0.0f) {
    AddMessage(UIColourTag(9) + MakeMiniIconTag(994) + " Out of Time.", 0.0f);
    AddMessage(UIColourTag(9) + MakeMiniIconTag(45) + " Storm Critical - Extract Now!", 0.0f);
  }
  ScavLinks::Get().MarkPageDirty();
}

void RScav::UseAction(std::pair<int32_t, int32_t> action) {
  if (action.first < 0 || action.second < 0 || action.second >= static_cast<int32_t>(mNodes.size())) return;
  UseMethod(action.first, mNodes[action.second].get());
}

// The first call only records the request; a further call starts the one-second exit timer.
void RScav::RequestExit() {
  if (mExitRequested) mExitTimer = 1.0f;
  mExitRequested = true;
}

// Takes the loot of every room, hidden ones included, without using time or changing node states.
// Rooms already searched have no loot left to add.
void RScav::SearchAllRooms() {
  for (auto& node : mNodes)
    if (node->kind == SN_ROOM) SearchRoom(*node);
}

// The collected list is not emptied here, so a second call would apply each piece again.
void RScav::GrantLoot() {
  for (auto& piece : mCollected) piece->Apply();
}

bool RScav::AttemptObstacle(ScavNode& node, const ScavOption& option) {
  // One roll decides both outcomes, success from the low end and mishap from the high end. With
  // chance 30 and risk 37, rolls 0 to 29 succeed, 30 to 62 simply fail and 63 to 99 go wrong.
  const int32_t roll = os::CRand() % 100;
  const bool success = roll < option.chance;
  const bool risky = 99 - roll < option.risk;
  if (option.method == SM_LOCKPICK) ScavLinks::Get().AcquireInsight(3);
  // Sprite and name are kept from before the outcome, so the messages name the obstacle that was
  // attempted even if its kind becomes 0 below. The marker uses the new kind.
  const int32_t sprite = ObstacleSprite(node.obstacleKind);
  const std::string name = ObstacleName(node.obstacleKind);
  std::string result = "Failed.";
  if (success) {
    result = "Succeeded!";
  } else if (risky) {
    if (node.obstacleKind == 0) {
      result = "Failed. A nearby room has collapsed!";
    } else {
      // Half of the mishaps turn the obstacle into kind 0 and half jam it. Both take away the
      // lockpick or hack option, leaving explosives and drills.
      const int32_t pick = os::CRand() % 4;
      if (pick == 0 || pick == 1) {
        result = pick == 0 ? "Triggered an Explosion!" : "Triggered a Trap!";
        node.obstacleKind = 0;
      } else {
        result = node.obstacleKind == 4 ? "Failed. System in Lockdown!" : "Failed. Lock has Jammed!";
        node.jammed = true;
      }
    }
  }
  node.marker.sprite = ObstacleSprite(node.obstacleKind);
  node.marker.position = node.centre;
  node.marker.width = node.marker.height = 132.0f;
  node.marker.timer = 0.0f;
  node.marker.animation = success ? 1 : 2;
  AgeMessages();
  AddMessage(MakeMiniIconTag(sprite) + " Attempting to " + kMethods[option.method].verb + " " + name + ".", 0.0f);
  AddMessage(UIColourTag(success ? 10 : 9) + MakeMiniIconTag(sprite) + "<#>" + " " + option.name + " " + result, 0.5f);
  return success;
}

// Turns known corridors and opened obstacles connected to the node into explored ones. The flood
// stops at rooms and closed obstacles, which keep their state, and it does not touch hidden nodes.
void RScav::RevealAround(ScavNode& node) {
  node.state = std::max(node.state, static_cast<int32_t>(SN_EXPLORED));
  std::deque<ScavNode*> queue{&node};
  std::vector<ScavNode*> seen{&node};
  while (!queue.empty()) {
    ScavNode* at = queue.front();
    queue.pop_front();
    for (ScavNode* n : at->neighbours) {
      if (n->state != SN_KNOWN || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
      seen.push_back(n);
      const bool passes = n->kind == SN_CORRIDOR || (n->kind == SN_OBSTACLE && n->opened);
      if (passes && n->state < SN_EXPLORED) {
        n->state = SN_EXPLORED;
        queue.push_back(n);
      }
    }
  }
}

void RScav::RevealFrom(ScavNode& node, float value) {
  ScavLinks::Get().RaiseTutorialTrigger(12);
  if (node.kind == SN_OBSTACLE) node.opened = true;
  // Must run before the flood below: done afterwards, it would turn the corridors that flood has
  // just made known straight into explored ones.
  RevealAround(node);
  node.flash = value + 0.1f;
  std::deque<ScavNode*> queue{&node};
  std::vector<ScavNode*> seen{&node};
  node.state = std::max(node.state, static_cast<int32_t>(SN_KNOWN));
  bool first = true;
  while (!queue.empty()) {
    ScavNode* at = queue.front();
    queue.pop_front();
    // Hidden neighbours become known, and the flood goes on only through corridors and opened
    // obstacles, so rooms and closed obstacles mark its edge.
    for (ScavNode* n : at->neighbours) {
      if (n->state != SN_HIDDEN || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
      seen.push_back(n);
      // Flash grows with distance from the start, in shrinking steps: from a room it runs 0.1,
      // 0.35, then about 0.42.
      n->flash = at->flash + (at->flash > 0.0f ? 0.025f / at->flash : 0.025f);
      n->state = SN_KNOWN;
      if (n->kind == SN_CORRIDOR || (n->kind == SN_OBSTACLE && n->opened)) queue.push_back(n);
    }
    first = false;
  }
  (void)first;
}

// Searches breadth-first from node 0 through explored, passable nodes, so each parent link leads
// back to the entry by the fewest steps. A set parent also marks a node as visited, which is why
// all are cleared first. Nodes that are not reached keep a null parent.
void RScav::BuildRouteTree() {
  for (auto& node : mNodes) node->parent = nullptr;
  if (mNodes.empty()) return;
  ScavNode* entry = mNodes[0].get();
  std::deque<ScavNode*> queue{entry};
  while (!queue.empty()) {
    ScavNode* at = queue.front();
    queue.pop_front();
    for (ScavNode* n : at->neighbours) {
      if (n->parent || n == entry || n->IsClosedObstacle() || n->state < SN_EXPLORED) continue;
      n->parent = at;
      queue.push_back(n);
    }
  }
  // Set last, joining the tree to the surface points above the shaft.
  entry->parent = &mSentinel;
}

void RScav::SearchRoom(ScavNode& room) {
  ScavLinks::Get().RaiseTutorialTrigger(13);
  AgeMessages();
  // Puts equal icons next to each other, which the duplicate check below relies on.
  std::stable_sort(room.loot.begin(), room.loot.end(),
                   [](const auto& a, const auto& b) { return a->Icon() > b->Icon(); });
  std::vector<int32_t> icons;
  for (auto& piece : room.loot) {
    // Scaled before it is described and handed over, so the message and the collected list show
    // the yield the squad really gets. OfferLoot takes the pointer, so the piece must not be used
    // after that call.
    piece->Scale(SalvageYield(piece->TechIndex()));
    std::string line = MakeMiniIconTag(piece->Icon());
    piece->Describe(line);
    AddMessage(line, 0.0f);
    // Adds an icon only if it differs from the last one, so each distinct icon flies out once,
    // however high the count. A count of zero adds none.
    for (int32_t n = std::min(piece->IconCount(), 64); n > 0; --n)
      if (icons.empty() || icons.back() != piece->Icon()) icons.push_back(piece->Icon());
    OfferLoot(mCollected, std::move(piece));
  }
  room.loot.clear();
  RebuildCollectedText();
  const size_t n = icons.size();
  // The fan widens by an eighth of a turn per icon up to 0.4 of a turn: two icons leave at 45
  // degrees either side of straight up, and four or more share 144 degrees.
  const float spread = std::min(0.125f * static_cast<float>(n), 0.4f) * 6.2831855f;
  for (size_t i = 0; i < n; ++i) {
    if (icons[i] < 0) continue;
    ScavFlyOut fly;
    fly.position = fly.start = room.centre;
    fly.target = &room;
    // Icons start half a second apart, the first after 0.5 seconds. A skipped negative icon still
    // uses up its place in the delay and the fan.
    fly.delay = 0.5f * static_cast<float>(i) + 0.5f;
    // A single icon goes straight up; the special case also avoids dividing by zero.
    const float a = n == 1 ? 0.0f : (static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f) * spread;
    const float length = 1.0f + 0.5f * std::pow(static_cast<float>(n) / 12.0f, 0.75f) + std::log(static_cast<float>(n));
    fly.direction = {std::sin(a) * length, (-0.5f - std::cos(a)) * length};
    fly.icon = icons[i];
    mFlyOuts.push_back(fly);
  }
}

// Breaks between groups come from comparing neighbours, so a group appears as one block only while
// its pieces stand together in mCollected. With an empty list, as after a new build, the text
// becomes empty.
void RScav::RebuildCollectedText() {
  std::string text;
  for (size_t i = 0; i < mCollected.size(); ++i) {
    if (i > 0 && mCollected[i]->Group() != mCollected[i - 1]->Group()) text += "\r";
    text += UIColourTag(3) + MakeMiniIconTag(mCollected[i]->Icon()) + "<#>   ";
    mCollected[i]->Describe(text);
    text += "\n\r";
  }
  mCollectedText = text;
  ScavLinks::Get().MarkPageDirty();
  ScavLinks::Get().MarkScavTextDirty();
}

void RScav::AddMessage(const std::string& text, float timer) {
  EchoStep("Scavenge " + text);
  mLog.push_back({text, timer, 0});
}

// Called once per event, before that event adds its messages, so lines from one event age
// together. A message survives two later events and is removed at the third.
void RScav::AgeMessages() {
  for (ScavMessage& m : mLog) ++m.count;
  mLog.remove_if([](const ScavMessage& m) { return m.count >= 3; });
}

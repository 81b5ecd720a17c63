// The intel page's rows: one per kind of scanned enemy.

#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "devtools/trials/SimulationTrial.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "research/TechItem.h"
#include "screens/IntelRows.h"
#include "screens/ListRows.h"
#include "screens/RowDraw.h"

// Looks in the scan arena whichever arena is current. Callers must expect null: a row's key or the
// stored selection can be -1 or outlast the list it indexed.
RActor* ScannedEnemyAt(int index) {
  RArena* arena = RArena::GetAt(kScanArena);
  if (!arena || index < 0) return nullptr;
  const std::vector<RActor*>& units = arena->mField.List(0);
  return size_t(index) < units.size() ? units[size_t(index)] : nullptr;
}

// The actor's own rank, unlike EnemyClassLevel, which reads the rank of the unit record.
int EnemyBadgeValue(const RActor& enemy) { return enemy.mRank; }

bool SameEnemyKind(const RActor& a, const RActor& b) {
  return a.mClassIndex == b.mClassIndex && a.mUnitIndex == b.mUnitIndex;
}

RActor* UIListIntel::Enemy() const { return ScannedEnemyAt(mKey); }

// Compares kinds, not indices, since one row can stand for several units. If units 0 and 1 are of
// one kind, the row with key 0 is lit while unit 1 is selected.
bool UIListIntel::IsSelectedRow() {
  const RActor* enemy = Enemy();
  const RActor* selected = ScannedEnemyAt(SelectedIndex(SEL_INTEL_UNIT));
  return enemy && selected && SameEnemyKind(*enemy, *selected);
}

// The unit record's name goes before the class name; an enemy with neither gets an empty label.
std::string UIListIntel::RowLabel() {
  const RActor* enemy = Enemy();
  if (!enemy) return "";
  if (const CritterUnit* unit = enemy->GetCritterUnit()) return unit->mName;
  const CritterClass* critter = enemy->GetClass();
  return critter ? critter->mName : "";
}

void UIListIntel::DrawContents(const Vec2& p) {
  const RActor* enemy = Enemy();
  if (!enemy) return;
  const bool selected = IsSelectedRow();
  const TextStyle style(3, -1.0f);
  // A single enemy shows no count.
  if (mCount > 1) {
    Gfx::SetColour(selected ? GetUIColour(4) : TextColour());
    DrawTextRight("x" + std::to_string(mCount), Vec2{p.x + width - 4, p.y + 17}, style);
  }
  // The enemy's damage share of the last battle simulation, in thousandths.
  if (const int share = int(SimulationTrial::UnitDamageShare(mKey) * 1000); share > 0) {
    // The share is cut to a whole number: 0.0375 shows as 37, and anything under 0.001 becomes 0
    // and is not drawn.
    Gfx::SetColour(GetUIColour(9));
    DrawTextRight(std::to_string(share), Vec2{p.x + width - 34, p.y + 17}, style);
  }
  const CritterClass* critter = enemy->GetClass();
  const CritterUnit* unit = enemy->GetCritterUnit();
  const Vec2 o{p.x - 7, p.y - 6};
  // Keeps the RGB of colour 1 but fixes the alpha at 0x60, about 38 percent.
  Gfx::SetColour((GetUIColour(1) & 0x00FFFFFFu) | 0x60000000u);
  HudAtlas::DrawNative(194, o);
  if (critter && critter->mIcon >= 0) {
    // The icon is drawn at three quarters and centred in the frame: in a frame 48 wide, an icon 40
    // wide shrinks to 30 and starts 9 in.
    const Vec2 frame = HudAtlas::Size(194), own = HudAtlas::Size(critter->mIcon);
    const Vec2 size{own.x * 0.75f, own.y * 0.75f};
    SetEffectColour("g_IcoBody", GetUIColour(5));
    SetEffectColour("g_IcoLine", GetUIColour(2));
    Gfx::SetColour(GetUIColour(selected ? 4 : 3));
    TechniqueScope technique("OutlineGUI");
    HudAtlas::Draw(critter->mIcon, Vec2{o.x + (frame.x - size.x) / 2, o.y + (frame.y - size.y) / 2}, size);
  }
  // Slots 0, 1, 3 and 4 hold the best weapon and the record's item, shield and ability; 2 and 5
  // hold the level and the badge. A slot whose lookup fails keeps the default icon.
  SlotIconLook icons[6];
  for (SlotIconLook& look : icons) look.colour = GetUIColour(3);
  if (enemy->mBrain && enemy->mBrain->mDeeds)
    if (const Deed* deed = enemy->mBrain->mDeeds->BestWeapon())
      if (const TechItem* item = TechAt(deed->ItemIndex())) icons[0].icon = item->mIcon;
  if (unit) {
    if (const TechItem* item = TechAt(unit->mItem)) icons[1].icon = item->mIcon;
    if (const TechItem* item = TechAt(unit->mShield)) icons[3].icon = item->mIcon;
    if (const TechItem* item = TechAt(unit->mAbility)) icons[4].icon = item->mIcon;
  }
  // The rank badge: the digit of the class level, elite classes one higher.
  if (critter) icons[2].icon = DigitIconId(EnemyClassLevel(*enemy));
  icons[5].icon = 996 + EnemyBadgeValue(*enemy);
  DrawSlotIcons(p, icons);
}

// Without a unit record the rank counts as 0, so an elite class alone gives 1, and an elite of
// rank 2 gives 3.
int EnemyClassLevel(const RActor& enemy) {
  const CritterUnit* unit = enemy.GetCritterUnit();
  const CritterClass* critter = enemy.GetClass();
  const int rank = unit ? unit->mRank : 0;
  return rank + (critter && critter->HasFlag(CF_ELITE) ? 1 : 0);
}

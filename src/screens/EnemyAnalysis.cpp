/*
 * Writes the markup text that analyses the scanned enemies. EnemyAnalysisText switches to the scan
 * arena, looks up the selected unit and, if there is one, lets AppendEquipment list its gear and
 * figures. The attack and defence parts then judge that unit, or the living and active enemies
 * when none is selected. Damage types are handled as indexes 0 to 5, and those listed appear as
 * the icon of their insight with a tooltip. Arena 0 is made current again at the end.
 */
#include "screens/EnemyAnalysis.h"

#include <algorithm>

#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/StatResolution.h"
#include "gui/pages/PageSelection.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "screens/IntelRows.h"
#include "strategy/crew/CrewTexts.h"
#include "strategy/crew/StatBlock.h"
#include "strategy/insights/Insight.h"

namespace {

constexpr float kTiny = 1e-9f;
constexpr int kDamageTypes = 6;
constexpr int kDamageTip = 55;

void BarChartTag(std::string& text, float a, float b, const char* tail) {
  text += "<|" + std::to_string(int(a * 100.0f)) + "," + std::to_string(int(b * 100.0f)) + "," + tail + ">";
}

// The six damage types' insights follow one another from index 9, so type 2 reads insight 11.
const Insight* DamageInsight(int type) { return InsightAt(9 + type); }
int DamageIcon(int type) {
  const Insight* insight = DamageInsight(type);
  return insight ? insight->mIcon : -1;
}

// One statistics row: the label, the value and its bar on the scale.
std::string StatRow(const std::string& label, float value, float scale) {
  return StatLineText(label, value, value, scale, nullptr, 0, 0);
}

// "\t\t<r>Label:  \b " as an italic note, the name in palette 5, a line end.
std::string ItemNote(const char* lead, const std::string& name) {
  return MarkupItalicNote(std::string(lead)) + UIColourTag(5) + name + "<#>\n";
}

float Resolved(const RActor& unit, int item) { return unit.mResolution ? unit.mResolution->Skill(item) : 0.0f; }

void AppendEquipment(std::string& text, const RActor& e) {
  text += "\n";
  const Deed* deed = e.mBrain && e.mBrain->mDeeds ? e.mBrain->mDeeds->BestWeapon() : nullptr;
  if (const TechItem* weapon = deed ? TechAt(deed->ItemIndex()) : nullptr) {
    text += ItemNote("\t\t<r>Weapon:  \b ", weapon->mName);
    const int stat = weapon->GetWeaponClass();
    text += StatRow(stat >= 0 && stat < ST_COUNT ? StatTable[stat].mName : "", Resolved(e, deed->ItemIndex()), 200.0f);
  }
  const CritterUnit* record = e.GetCritterUnit();
  if (record) {
    const int abilityItem = record->mItem >= 0 ? record->mItem : record->mAbility;
    if (const TechItem* ability = TechAt(abilityItem)) {
      text += ItemNote("\r\t\t<r>Ability:  \b ", ability->mName);
      if (ability->mType == TT_ABILITY) text += StatRow("Psi", Resolved(e, abilityItem), 200.0f);
    }
  }
  text += "\n";
  // Capped at the bar's full scale, so an enemy with 350 health reads 200.
  text += StatRow("Health", std::min(e.mHealthMax, 200.0f), 200.0f);
  text += StatRow("Evade", e.mEvasion * 100.0f, 100.0f);
  text += StatRow("Armor", e.mArmourValue, 24.0f);
  if (record)
    if (const TechItem* shield = TechAt(record->mShield)) text += ItemNote("\t\t<r>Shield:  \b ", shield->mName);
}

std::vector<RActor*> LivingEnemies() {
  std::vector<RActor*> out;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE, 2);
  while (RActor* unit = it.Next()) out.push_back(unit);
  return out;
}

// A damage type icon with its tooltip.
std::string TypeIcon(int type) {
  return MakeTipTagWithArg(kDamageTip, type) + MakeSmallIconTag(DamageIcon(type)) + " <?>";
}

std::string ParagraphHead(int icon) { return "<#000><|2><#>" + UIColourTag(3) + MakeSmallIconTag(icon) + " "; }

void AppendTypeParagraph(std::string& text, int icon, int listColour, const char* word, const bool flagged[]) {
  text += ParagraphHead(icon);
  if (std::any_of(flagged, flagged + kDamageTypes, [](bool f) { return f; })) {
    text += std::string(word) + ":     <#>" + UIColourTag(listColour);
    for (int j = 0; j < kDamageTypes; ++j)
      if (flagged[j]) text += TypeIcon(j);
  } else {
    text += std::string("No known ") + word;
  }
  text += "<#>\n\n";
}

}  // namespace

void BarChartTagA(std::string& text, float a, float b) { BarChartTag(text, a, b, "4,6,9"); }
void BarChartTagB(std::string& text, float a, float b) { BarChartTag(text, a, b, "9,6,4"); }
bool IsShieldDamageType(int type) { return type == 0 || type == 1; }

std::string EnemyAnalysisText() {
  std::string text = "\n\n\n\n";
  RArena::SetCurrent(kScanArena);
  RBattlefield* field = RBattlefield::Get();
  const int selected = SelectedIndex(SEL_INTEL_UNIT);
  RActor* e = nullptr;
  // The index is checked against the list, so a selection beyond its end falls back to judging the
  // whole army.
  if (field && selected >= 0 && size_t(selected) < field->List(0).size()) e = field->List(0)[size_t(selected)];
  if (e) AppendEquipment(text, *e);
  text += "\n";
  const char* scope = e ? "UNIT" : "ARMY";
  text += "<|1>" + UIColourTag(4) + scope + " ATTACK ANALYSIS:<#>\n\n";

  const std::vector<RActor*> army = field ? LivingEnemies() : std::vector<RActor*>{};
  const std::vector<RActor*> judged = e ? std::vector<RActor*>{e} : army;
  float dealt[kDamageTypes] = {};
  for (int i = 0; i < kDamageTypes; ++i)
    for (const RActor* q : judged) {
      const float deed = q->mBrain && q->mBrain->mDeeds ? q->mBrain->mDeeds->MaxValue(i) : 0.0f;
      // For each type the strongest single enemy counts, not the sum: a deed value of 0.5 on 80
      // health gives 40, and a unit with no health adds nothing.
      dealt[i] = std::max(dealt[i], deed * q->mHealth);
    }
  text += ParagraphHead(913) + "Damage:<#>     " + UIColourTag(4);
  for (int i = 0; i < kDamageTypes; ++i)
    if (dealt[i] >= kTiny) text += TypeIcon(i);
  text += "<#>\n\n";

  text += "\n<|1>" + UIColourTag(4) + scope + " DEFENSE ANALYSIS:<#>\n\n";
  bool weak[kDamageTypes] = {}, strong[kDamageTypes] = {};
  for (int j = 0; j < kDamageTypes; ++j) {
    const Insight* insight = DamageInsight(j);
    // Types whose insight has not been acquired stay unflagged on both sides, so they appear in
    // neither list.
    if (!insight || !insight->IsAcquired()) continue;
    float strongSum = 0, weakSum = 0, total = 0;
    for (const RActor* r : judged) {
      const float h = r->mHealth;
      const int t = r->GetTrait(j);
      // A negative trait counts as resistance and a positive one as weakness, each weighted with
      // the unit's health.
      float a = t < 0 ? h : 0.0f, v = t > 0 ? h : 0.0f;
      if (r->GetShield() != 0.0f && IsShieldDamageType(j)) {
        // A shield adds resistance and softens weakness: 100 health with a positive trait gives
        // 33.3 strong and 66.6 weak, so the type appears under both headings.
        a += 0.333f * h;
        v *= 0.666f;
      }
      strongSum += a;
      weakSum += v;
      total += h;
    }
    if (total < kTiny) continue;
    // The sums are not set against the total; one unit with a matching trait and some health is
    // enough to flag the type for the whole army.
    strong[j] = strongSum > kTiny;
    weak[j] = weakSum > kTiny;
  }
  AppendTypeParagraph(text, 913, 10, "Weaknesses", weak);
  AppendTypeParagraph(text, 65, 4, "Strengths", strong);
  // A return added before this point would leave the scan arena current for whatever runs next.
  RArena::SetCurrent(0);
  return text;
}

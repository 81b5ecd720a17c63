// The crew member's job and role choosers and the scores that mark a
// member's best job and role.

#include "gui/pages/ComboButton.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/Sortable.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "render/gfx/Gfx.h"
#include "screens/PageSelect.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/links/CampaignLinks.h"

CUnit* SelectedCrewMember() { return GetSelectedUnit(); }

// A job counts as best when no other job scores strictly higher, so ties at the top all count:
// with skills 3, 7 and 7, both sevens are best. The loop also meets the job itself, which cannot
// fail the test.
bool IsBestJob(const CUnit& unit, int job) {
  const float skill = CrewSkillForJob(unit.mStats, job);
  for (int other = 0; other < JOB_COUNT; ++other)
    if (CrewSkillForJob(unit.mStats, other) > skill) return false;
  return true;
}

bool IsBestRole(const CUnit& unit, int role) {
  const float score = RoleScore(unit, role);
  for (int other = 0; other < kRoleCount; ++other)
    if (RoleScore(unit, other) > score) return false;
  return true;
}

// ---- job

std::string ComboButtonJob::OptionLabel(int choice) {
  // The range check comes before the table is read, so the -1 that Current gives without a
  // selected member yields an empty label.
  return choice >= 0 && choice < JOB_COUNT ? JobNames[choice] : "";
}

int ComboButtonJob::Current() {
  const CUnit* unit = SelectedCrewMember();
  return unit ? unit->mJob : -1;
}

void ComboButtonJob::Select(int choice) {
  CUnit* unit = SelectedCrewMember();
  if (!unit || choice < 0 || choice >= JOB_COUNT) return;
  unit->mJob = choice;
  // Raised after the job is stored, so that the lists which rebuild because of it read the new
  // job.
  SetPageDirty();
  // HUD: on screen 20 the crew manager recomputes the crew here.
}

void ComboButtonJob::DrawOptionExtra(const Vec2& p, int choice, float rowOffset) {
  const CUnit* unit = SelectedCrewMember();
  if (!unit) return;
  // The grade ends 8 units inside the button's right edge; rowOffset moves it down to the row
  // being drawn.
  DrawTextRight(GradeLetter(CrewSkillForJob(unit->mStats, choice)), Vec2{p.x + width - 8, p.y + 21 + rowOffset},
                TextStyle(5, -1.0f));
}

void ComboButtonJob::OptionColour(int choice) {
  const CUnit* unit = SelectedCrewMember();
  // Sets a colour for a best job alone; for other rows the colour already in force stays.
  if (unit && IsBestJob(*unit, choice)) Gfx::SetColour(GetUIColour(10));
}

// ---- role

int ComboButtonRole::RoleChoiceCount() { return ::RoleChoiceCount(PlayerIsFlag(9), PlayerIsFlag(10)); }

std::string ComboButtonRole::OptionLabel(int choice) {
  return choice >= 0 && choice < kRoleCount ? kRoleNames[choice] : "";
}

int ComboButtonRole::Current() {
  const CUnit* unit = SelectedCrewMember();
  return unit ? unit->mRole : -1;
}

void ComboButtonRole::Select(int choice) {
  CUnit* unit = SelectedCrewMember();
  if (!unit || choice < 0 || choice >= kRoleCount) return;
  unit->mRole = choice;
  // The role is stored first so that the equipment run can work from it, and the page is marked
  // dirty last so that lists rebuild after both changes. Choosing a job makes no such run.
  AutoEquip::Get().Run(true, true);
  SetPageDirty();
}

void ComboButtonRole::DrawOptionExtra(const Vec2& p, int choice, float rowOffset) {
  if (!SelectedCrewMember()) return;
  // Role icons are numbered in role order from 640, so role 3 shows icon 643.
  DrawTextRight(MakeIconTag(640 + choice), Vec2{p.x + width - 4, p.y + 25 + rowOffset}, TextStyle(5, -1.0f));
}

void ComboButtonRole::OptionColour(int choice) {
  const CUnit* unit = SelectedCrewMember();
  if (unit && IsBestRole(*unit, choice)) Gfx::SetColour(GetUIColour(10));
}

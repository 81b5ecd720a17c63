#pragma once
// Traits and perks: one list of records (traits first) read from the trait
// and perk files, whose effect lines register rule terms under the record's
// index, with the requirements a crew member must meet to learn a perk.

#include <cstdint>
#include <string>
#include <vector>

class CUnit;

struct Perk {
  int32_t mId = 0;
  std::string mName;
  std::string mCategory;
  std::string mDescription;
  std::string mEffects;
  int32_t mIcon = 40;
  int32_t mTraitUses = 0;
  int32_t mHolders = 0;
  int32_t mDeployedHolders = 0;
  int32_t mRequiredLevel = 0;
  int32_t mRequiredProjects = 0;
  int32_t mRequiredStat = 0;
  int32_t mRequiredStatValue = 0;
  int32_t mRequiredTechFlags = 0;
  int32_t mRequiredPerk = -1;
  int32_t mJob = 255;
};

constexpr int kPerkCategoryGroups = 20;
extern const char* const kPerkKeepList;

// Letters, digits and the keep list stay; "_" becomes a blank, "&" a "+",
// the typographic apostrophe an apostrophe, accented letters their base letter.
std::string CleanText(const std::string& text, const char* keep);
int PerkCategoryIcon(const std::string& category);
int PerkCategoryJob(const std::string& category);

// The reader of the trait and perk files over a perk list.
class PerkReader {
 public:
  explicit PerkReader(std::vector<Perk*>& list) : mList(list) {}
  void PerkFileLine(const std::string& line);
  void ReadFile(const char* path);
  void AddPerkEffect(const std::string& line);
  void ParseRequirement(const std::string& text);

  std::string mCategory;
  Perk* mCurrent = nullptr;

 private:
  std::vector<Perk*>& mList;
};

// After both files: descriptions tidied, each record's job from its category.
void FinishPerks(std::vector<Perk*>& list);
int FindPerkIn(const std::vector<Perk*>& list, const std::string& name);

// The checks of a perk's requirements against one crew member; the insight
// mask and research completions come from the research state.
bool PerkRequirementMet(const Perk& perk, const CUnit& crew, uint64_t insightMask, int completions);
// Holders and deployed holders recounted over a crew list.
void CountPerkHolders(std::vector<Perk*>& list, const std::vector<CUnit*>& crew);
// The 20 category-group flags of the perk page for one crew member (all
// open with none). Groups past the 20th are not written.
void PerkCategoryFlags(const std::vector<Perk*>& list, int traitCount, const CUnit* crew, uint64_t insightMask,
                       int completions, uint8_t flags[kPerkCategoryGroups]);

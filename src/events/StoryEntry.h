#pragma once
// A story mission: its place on the story chart, its encounter, unlock
// conditions and delays, its officers, texts and choices, and its progress.
// The story database builds the entries from its data sheets and owns them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An encounter code of the story tables: a faction's letter, "x" and a count.
struct EncCode {
  int32_t mFaction = -1;    // -1 for none
  int32_t mOrdinal = -1;    // the n-th story code of that faction, from 1
  int32_t mEncounter = -1;  // index into the encounter list, -1 until bound
  int32_t mCount = -1;      // how many encounters the code stands for
};

// The faction of a one-letter code, then the count after "x" (1 when none).
EncCode ParseEncCode(const std::string& text);
// Codes separated by ";": a code of count n gives n copies of count 0, up
// to kMaxQueuedEncs in all (more than the encounter list holds), so that a
// count in the sheet cannot size the list.
constexpr size_t kMaxQueuedEncs = 256;
void ParseQueueEncs(const std::string& text, std::vector<EncCode>& out);
// The mission code before the first colon ("O12:Title" gives "O12"): a
// capital letter and one or two digits; empty for anything else.
std::string MissionCodeOf(const std::string& arcText);

// Progress of an entry.
enum StoryStatus : int32_t {
  STORY_CLEARED = -1,
  STORY_LOCKED = 0,
  STORY_INTRO_QUEUED = 1,
  STORY_INTRO_READ = 2,
  STORY_RUNNING = 3,
  STORY_OUTCOME_QUEUED = 4,
  STORY_DONE = 5,
};

class StoryEntry {
 public:
  // "T" (outcome only) is 0 days and ties the outcome; "S", "M" and "L" are
  // 2, 4 and 8 days; other text its number; an empty cell changes nothing.
  static void SetDelay(const std::string& cell, int32_t& delay, bool* tied);

  // The encounter index, or -1 when the encounter is suppressed.
  int32_t GetEncounter() const { return mEncSuppressed ? -1 : mEncCode.mEncounter; }
  // The chart colour of the arc slot, fainter on even arc columns.
  uint32_t ChartColour() const;
  // The chart tooltip: "T: " and each non-empty arc text, note and detail.
  std::string ChartText() const;
  // The two portraits from the two officers (see ParseOfficer).
  void ResolveSpeakers();
  const std::string& Title() const { return mTitle; }
  bool IsDone() const { return mStatus > STORY_OUTCOME_QUEUED; }

  // What a stage message shows (stage 0 intro, 1 outcome), read at the
  // moment it is asked (story/StoryStages.cpp).
  int32_t Portrait(int stage) const;
  // The title, or the name when there is none.
  std::string CardTitle() const;
  std::string StageText(int stage) const;
  std::string ReminderText(int stage) const;
  int32_t ChoiceCount(int stage) const;
  std::string ChoiceLabel(int stage, int32_t i) const;

  // The state machine (story/StoryProgress.cpp).
  void Advance();
  bool CanTrigger() const;
  void QueueStage(int stage);
  void StartMission();
  void OnChoice(int stage, int32_t choice);
  void OnMissionChoice(int32_t choice);
  void Finish();
  void HookToGroundsite(int kind);

  std::string mArcText;
  std::string mName;
  std::string mArcNote, mArcDetail;
  int32_t mIntroDelay = 0, mOutcomeDelay = 0;
  bool mOutcomeTied = false;
  std::string mTitle;
  std::string mIntroOfficer, mOutcomeOfficer;
  int32_t mIntroPortrait = -1, mOutcomePortrait = -1;
  std::string mIntroA, mOutcomeA, mIntroB, mOutcomeB;
  std::string mChoiceA, mChoiceB;
  std::string mReminder;
  std::string mMissionNotes;
  int32_t mArcSlot = 0, mArcColumn = -1;
  float mChartX = 0.0f, mChartY = 0.0f;
  std::string mEncounterName;
  int32_t mESeq = -1;
  bool mRaid = false;
  EncCode mEncCode;
  std::vector<EncCode> mQueueEncs;
  std::string mLocTag;
  int32_t mLocCoord = -1;
  std::string mReqSquad;
  std::string mNotes;
  std::string mSequence;
  std::string mTravel;
  std::string mTrigger;
  int32_t mNumber = -1;
  int32_t mChosenOption = -1;
  int32_t mOutcomeVariant = -1;
  int32_t mUpgradeGranted = -1;
  StoryEntry* mLinked = nullptr;
  int32_t mLinkKind = -1;
  StoryEntry* mRequired = nullptr;
  int32_t mRequirementKind = -1;  // -1 none, 0 a travel upgrade, 1 another entry
  int32_t mRequiredUpgrade = -1;
  bool mNoScav = false;
  bool mNoReport = false;
  bool mEncSuppressed = false;
  int32_t mStatus = STORY_LOCKED;
};

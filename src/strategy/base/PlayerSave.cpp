#include "strategy/base/PlayerSave.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/files/SArc.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "hud/Loadouts.h"
#include "imaging/faces/FaceFactory.h"
#include "research/TechItem.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ProgressLinks.h"
#include "strategy/links/TutorialLinks.h"
#include "worldmap/Lander.h"

namespace {

// No crew member's record is shorter than this, whatever its version.
constexpr size_t kMinCrewBytes = 64;
constexpr size_t kModuleBytes = 36;
constexpr size_t kSlotBytes = 12;
constexpr int32_t kOldSlotEntries = 16;

// Saving runs at the current version whatever file was loaded last, so that
// the copies below keep every field.
class CurrentVersion {
 public:
  CurrentVersion() : mOld(SaveVersion) { SaveVersion = kCurrentSaveVersion; }
  ~CurrentVersion() { SaveVersion = mOld; }

 private:
  int mOld;
};

// The crew member's saved record read into the copy, the buffer doubling
// until the record fits (up to 1 MiB); false when it never fits.
bool CopyUnitInto(CUnit& unit, CUnit& copy) {
  for (size_t size = 4096; size <= (1u << 20); size *= 2) {
    std::vector<unsigned char> bytes(size);
    SArc out(false, bytes.data(), bytes.size());
    unit.Serialise(out);
    if (out.Failed()) continue;
    SArc in(true, bytes.data(), out.Cursor());
    return copy.Serialise(in) && !in.Failed();
  }
  return false;
}

// A crew member copied through its saved record.
std::unique_ptr<CUnit> CopyUnit(CUnit& unit) {
  auto copy = std::make_unique<CUnit>(0, -1);
  CopyUnitInto(unit, *copy);
  return copy;
}

bool Finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

bool Within(float v, float low, float high) { return v >= low && v <= high; }

// A count-prefixed list of ints no longer than the limit.
void SerialiseList(SArc& arc, std::vector<int32_t>& list, int32_t limit) {
  int32_t count = static_cast<int32_t>(list.size());
  if (!arc.SerialiseCount(count, limit, 4)) return;
  if (arc.IsLoading()) list.assign(static_cast<size_t>(count), 0);
  for (int32_t& value : list) arc.SerialiseInt(value);
}

}  // namespace

std::unique_ptr<CUnit> CopyCrewMember(CUnit& unit) {
  const CurrentVersion version;
  auto copy = std::make_unique<CUnit>(unit.mId, -1);
  if (!CopyUnitInto(unit, *copy)) return nullptr;
  return copy;
}

PlayerSave::PlayerSave()
    : mModules(std::make_unique<RModule[]>(kModuleCount)),
      mMorale(std::make_unique<RMorale>()),
      mRage(std::make_unique<RRage>()),
      mProgress(MakeProgressRecords()) {
  for (int i = 0; i < kModuleCount; ++i) {
    mModules[i].mProductionCode = ProductionCodeOfModule(i);
    mModules[i].mBatch = false;
  }
}

PlayerSave::~PlayerSave() = default;
PlayerSave::PlayerSave(PlayerSave&&) noexcept = default;
PlayerSave& PlayerSave::operator=(PlayerSave&&) noexcept = default;

PlayerSave PlayerSave::Capture(CPlayer& player) {
  const CurrentVersion version;
  PlayerSave s;
  s.mSequence = player.mSequence;
  s.mFlags = player.mFlags;
  s.mReserved = player.mReserved;
  s.mLastEncounter = HighestFinishedEncounter;
  s.mEncountersFinished = gEncountersFinished;
  s.mBasePower = player.mBasePower;
  s.mBaseUtility = player.mBaseUtility;
  s.mStoredResearch = player.mStoredResearch;
  s.mArchiveSeenPrevious = player.mArchiveSeenPrevious;
  s.mArchiveSeen = player.mArchiveSeen;
  s.mInsightPoints = player.mInsightPoints;
  s.mInsightTotal = player.mInsightTotal;
  s.mScavSpeed = player.mScavSpeed;
  s.mReservedFloat2 = player.mReservedFloat2;
  for (CUnit* unit : player.mCrew) s.mCrew.push_back(CopyUnit(*unit));
  for (int i = 0; i < kModuleCount; ++i) s.mModules[i].CopySaved(player.mModules[i]);
  s.mSelected = player.mSelected;
  s.mReservedInt = player.mReservedInt;
  s.mReservedFloat = player.mReservedFloat;
  s.mReservedOne = player.mReservedOne;
  s.mDatumPicks = player.mDatumPicks;
  s.mIndexPicks = player.mIndexPicks;
  s.mCounters = player.mCounters;
  // Battle: the battlefield's option words, the squad settings and the combatants record;
  s.mDifficulty = player.mDifficulty;
  s.mMorale->CopySaved(player.mMorale);
  s.mRage->CopySaved(player.mRage);
  s.mNemesis = player.mNemesis;
  s.mFate = player.mFate;
  for (int i = 0; i < kSlotTableSize; ++i) s.mSlots[i] = player.mSlots[i];
  if (const ProductionQueue* queue = ProductionQueue::Get()) s.mQueue = queue->Codes();
  s.mResearch = ResearchSaved::Capture();
  s.mAtlas = FaceAtlas::CapturePixels();
  s.mLander = Lander::Live();
  if (const ProgressRecords* progress = player.Progress()) s.mProgress = progress->Copy();
  else s.mProgress.reset();
  const TutorialLinks& tutorial = GetTutorialLinks();
  if (!tutorial.capture || !tutorial.capture(s.mTutorial)) s.mTutorial = NewGameTutorialState();
  s.mStartTime = player.mStartTime;
  s.mLoadouts = player.mLoadouts;
  return s;
}

void PlayerSave::Serialise(SArc& arc) {
  const bool loading = arc.IsLoading();
  arc.SerialiseDouble(mRealTime);
  arc.SerialiseInt(mSequence);
  arc.SerialiseUInt64(mFlags);
  if (loading && SaveVersion < 129) mFlags |= uint64_t{1} << 23;
  arc.SerialiseInt(mReserved);
  arc.SerialiseInt(mLastEncounter);
  arc.SerialiseInt(mEncountersFinished);
  arc.SerialiseInt(mBasePower);
  arc.SerialiseInt(mBaseUtility);
  arc.SerialiseFloat(mStoredResearch);
  arc.SerialiseFloat(mArchiveSeenPrevious);
  arc.SerialiseFloat(mArchiveSeen);
  arc.SerialiseFloat(mInsightPoints);
  arc.SerialiseFloat(mInsightTotal);
  arc.SerialiseInt(mScavSpeed);
  arc.SerialiseFloat(mReservedFloat2);
  if (arc.Failed()) return;
  if (loading && (!(std::isfinite(mRealTime) && mRealTime >= 0.0) || mEncountersFinished < 0 ||
                  mLastEncounter < -1 || mLastEncounter > 202 ||
                  !Finite({mStoredResearch, mArchiveSeenPrevious, mArchiveSeen, mInsightPoints, mInsightTotal}) ||
                  mInsightPoints < 0.0f || mInsightTotal < 0.0f)) {
    arc.Reject();
    return;
  }

  // The crew manager's section holds no data.
  int32_t crew = static_cast<int32_t>(mCrew.size());
  if (!arc.SerialiseCount(crew, kMaxSavedCrew, kMinCrewBytes)) return;
  if (loading) {
    mCrew.clear();
    for (int32_t i = 0; i < crew; ++i) {
      auto unit = std::make_unique<CUnit>(0, -1);
      if (!unit->Serialise(arc)) {
        arc.Reject();
        return;
      }
      mCrew.push_back(std::move(unit));
    }
  } else {
    for (auto& unit : mCrew) unit->Serialise(arc);
  }

  int32_t modules = kModuleCount;
  if (!arc.SerialiseCount(modules, kModuleCount, kModuleBytes)) return;
  for (int32_t i = 0; i < modules; ++i) {
    RModule& module = mModules[i];
    module.Serialise(arc);
    if (!loading || arc.Failed()) continue;
    // Each slot's production code names the slot; levels run 1..3 and the
    // step and the condition 0..1.
    const bool sound = module.mProductionCode == ProductionCodeOfModule(i) && module.mTarget >= -1 &&
                       module.mTarget < static_cast<int32_t>(GetTechList().size()) && module.mLevel >= 1 &&
                       module.mLevel <= 3 && Finite({module.mProgress}) && Within(module.mStepProgress, 0, 1) &&
                       Within(module.mCondition, 0, 1);
    if (!sound) {
      arc.Reject();
      return;
    }
  }

  arc.SerialiseInt(mSelected);
  if (loading && !arc.Failed() && (mSelected < -1 || mSelected >= static_cast<int32_t>(mCrew.size()))) arc.Reject();
  arc.SerialiseInt(mReservedInt);
  arc.SerialiseFloat(mReservedFloat);
  arc.SerialiseInt(mReservedOne);
  SerialiseList(arc, mDatumPicks, kMaxSavedList);
  SerialiseList(arc, mIndexPicks, kMaxSavedList);
  if (SaveVersion >= 128) SerialiseList(arc, mCounters, kMaxSavedList);
  else if (loading) mCounters.clear();
  if (SaveVersion >= 115) SerialiseList(arc, mBattleOptions, kBattleOptionWords);
  if (SaveVersion >= 134) SerialiseList(arc, mSquadSettings, kSquadSettingWords);
  if (SaveVersion >= 119) SerialiseList(arc, mCombatants, kCombatantWords);
  if (SaveVersion >= 120) {
    arc.SerialiseInt(mDifficulty);
    if (loading && !arc.Failed() && (mDifficulty < 0 || mDifficulty > 3)) arc.Reject();
  }
  if (arc.Failed()) return;

  mMorale->Serialise(arc);
  mRage->Serialise(arc);
  mNemesis.Serialise(arc);
  mFate.Serialise(arc);
  if (arc.Failed()) return;
  mLander.Serialise(arc);
  // The section always holds the log: without records to write it from or
  // read it into, the archive fails rather than leave it out.
  if (!mProgress) {
    arc.Reject();
    return;
  }
  mProgress->Serialise(arc);

  int32_t slots = kSlotTableSize;
  if (!arc.SerialiseCount(slots, kSlotTableSize, kSlotBytes)) return;
  for (int32_t i = 0; i < slots; ++i) {
    arc.SerialiseInt(mSlots[i].mRef.mKind);
    arc.SerialiseInt(mSlots[i].mRef.mIndex);
    arc.SerialiseInt(mSlots[i].mSpare);
  }
  if (loading) {
    // Files before the decoy slots have none.
    for (int32_t i = SaveVersion < 131 ? std::min(slots, kOldSlotEntries) : slots; i < kSlotTableSize; ++i)
      mSlots[i] = SlotEntry{};
  }

  ProductionQueue::SerialiseCodes(arc, mQueue);
  if (arc.Failed()) return;
  // What an older file lacks of the research keeps the game's own.
  if (loading) mResearch = ResearchSaved::Capture();
  mResearch.Serialise(arc);
  if (SaveVersion >= 102) FaceAtlas::SerialisePixels(arc, mAtlas);
  const TutorialLinks& tutorial = GetTutorialLinks();
  mTutorial.Serialise(arc, tutorial.liveShape ? tutorial.liveShape() : nullptr);
  if (SaveVersion >= 126) arc.SerialiseInt64(mStartTime);
  // An older file has no loadouts: its seven slots stay empty.
  if (SaveVersion >= 138) mLoadouts.Serialise(arc);
}

void PlayerSave::Apply(CPlayer& player) {
  player.mSequence = mSequence;
  player.mFlags = mFlags;
  player.mReserved = mReserved;
  HighestFinishedEncounter = mLastEncounter;
  gEncountersFinished = mEncountersFinished;
  player.mBasePower = mBasePower;
  player.mBaseUtility = mBaseUtility;
  player.mStoredResearch = mStoredResearch;
  player.mArchiveSeenPrevious = mArchiveSeenPrevious;
  player.mArchiveSeen = mArchiveSeen;
  player.mInsightPoints = mInsightPoints;
  player.mInsightTotal = mInsightTotal;
  player.mScavSpeed = mScavSpeed;
  player.mReservedFloat2 = mReservedFloat2;

  for (CUnit* unit : player.mCrew) delete unit;
  player.mCrew.clear();
  for (auto& unit : mCrew) player.mCrew.push_back(unit.release());
  mCrew.clear();
  // New crew members take their ids after the loaded ones: the loadouts
  // name crew members by id, so no two may share one.
  CUnit::sNextId = player.CrewCount();
  for (const CUnit* unit : player.mCrew) CUnit::sNextId = std::max(CUnit::sNextId, unit->mId + 1);

  for (int i = 0; i < kModuleCount; ++i) player.mModules[i].CopySaved(mModules[i]);
  player.mSelected = mSelected;
  player.mReservedInt = mReservedInt;
  player.mReservedFloat = mReservedFloat;
  player.mReservedOne = mReservedOne;
  player.mDatumPicks = mDatumPicks;
  player.mIndexPicks = mIndexPicks;
  player.mCounters = mCounters;
  // Battle: the battlefield's option words, the squad settings and the combatants record;
  player.mDifficulty = mDifficulty;
  player.mMorale.CopySaved(*mMorale);
  player.mRage.CopySaved(*mRage);
  player.mNemesis = mNemesis;
  player.mFate = mFate;
  Lander::Live() = mLander;
  player.AdoptProgress(std::move(mProgress));
  for (int i = 0; i < kSlotTableSize; ++i) player.mSlots[i] = mSlots[i];
  if (ProductionQueue* queue = ProductionQueue::Get()) queue->SetCodes(mQueue);
  mResearch.Apply();
  FaceAtlas::ApplyPixels(mAtlas);
  if (GetTutorialLinks().apply) GetTutorialLinks().apply(mTutorial);
  player.mStartTime = mStartTime;

  // No page selection survives a load: no kind was selected last and no
  // crew member is selected.
  PageSelection& selection = GetPageSelection();
  selection.mKind = SEL_NONE;
  selection.mIndex[SEL_UNIT] = -1;
  selection.mChanged = true;
  AutoEquip::Get().Run(true, true);
  player.RecalcBase();
  player.RefreshCounters();
  player.SetDirty();
  // The loaded loadouts replace the player's, with no visit to the loadouts
  // page under way: a page left open over the load puts nothing back.
  player.mLoadouts = std::move(mLoadouts);
}

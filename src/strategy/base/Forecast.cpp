/*
 * Keeps two running records of the campaign, both fed by finished battles. In FateRecord,
 * BattleResult and AddVaultFragments work out how far the score moves, and Change applies the
 * move, clamps it, notes the day of failure and logs it. NemesisRecord stores each battle's
 * balance score, then Update shifts the level by a small step according to a weighted mean of the
 * newest ones. Scores, grades and cards come and go through gLinks, with fallbacks while it is
 * null. Each record saves and loads through one Serialise, so the order of its calls is the save
 * layout.
 */
#include "strategy/base/Forecast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "core/files/SArc.h"
#include "core/math/NumberText.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "strategy/base/Morale.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/rules/RuleLinks.h"

namespace {
ForecastLinks* gLinks = nullptr;

// The weighted mean reads this many of the newest battles.
constexpr int kNemesisWindow = 24;

int Today() { return GameCalendar::Get().GetDay(); }
double RealTimeNow() { return gLinks ? gLinks->RealTime() : 0.0; }

bool WriteWhole(const std::string& path, const std::string& text) {
  CreatePathFolders(path);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The close stands first so that the file is closed even after a short write. It also flushes
  // the buffer, so a failing close means the text may not have reached the disk.
  return std::fclose(file) == 0 && written;
}

// The archive holds at least count records of the given size, else it is refused.
bool FitsArchive(SArc& arc, int32_t count, size_t recordSize) {
  // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause:
  // 100 bytes left hold at most 6 records of 16. Callers check this before resizing, so a corrupt
  // count can't trigger a huge allocation.
  if (arc.Failed() || count < 0 || static_cast<size_t>(count) > arc.Remaining() / recordSize) {
    arc.Reject();
    return false;
  }
  return true;
}
}  // namespace

ForecastLinks* ForecastLinks::Get() { return gLinks; }
void ForecastLinks::Install(ForecastLinks* links) { gLinks = links; }

// ---- display helpers

int FateBand(int n) {
  if (n == 100) return 9;
  // 50 gives 4.5 and so band 4, "Fair"; 99 gives 8.91 and stays in band 8. Negative scores all
  // land in band 0.
  return std::clamp(static_cast<int>(static_cast<float>(n) / 100.0f * 9.0f), 0, 8);
}

const char* FateRankName(int n) {
  static const char* const kNames[10] = {"Terrible", "Awful", "Bad",      "Poor",      "Fair",
                                         "Good",     "Great", "Superior", "Excellent", "Perfect"};
  return kNames[FateBand(n)];
}

uint32_t FateColour() {
  const double t = RealTimeNow();
  // The sine swings the opacity between 0.4 and 1.0, so alpha runs from 102 to 255. Without links
  // the time stays 0 and the colour holds still at about 0.7.
  const uint32_t alpha = static_cast<uint32_t>((std::sin(t * 6.0) * 0.3 + 0.7) * 255.0);
  return (GetUIColour(9) & 0x00FFFFFFu) | (alpha << 24);
}

// Bands 0 to 2, which means any n below 34, get the pulsing colour.
uint32_t FateColourFor(int n) { return FateBand(n) > 2 ? GetUIColour(3) : FateColour(); }

std::string FateDeltaText(int n) {
  if (n == 0) return std::string();
  return "  " + MakeSmallIconTag(784) + " " + SignedIntToString(n);
}

float FateVictoryDelta(float damageRatio) {
  static const float kDeltas[5] = {4.0f, 2.0f, 1.0f, -2.0f, -5.0f};
  // Each fifth of the ratio is one step: 0.5 gives index 2 and a gain of 1, while 0.9 gives index
  // 4 and costs 5, so a costly victory lowers the score. Ratios of 1 and more stay on the last
  // entry.
  return kDeltas[std::clamp(static_cast<int>(damageRatio * 5.0f), 0, 4)];
}

// ---- FateRecord

void FateRecord::Reset() {
  mLog.clear();
  mFailDay = -1;
  mFate = 50;
  mLowestFate = 50;
}

void FateRecord::Change(float delta, int reason) {
  mFate += delta;
  // Taken before the clamp, so the lowest value can pass the limit: -98 with a delta of -5 records
  // -103 while the score stops at -100.
  mLowestFate = std::min(mLowestFate, mFate);
  mFate = std::clamp(mFate, -100.0f, 100.0f);
  // Once mFailDay holds a day of 1 or more, later falls below 0 neither move it nor queue a second
  // card.
  if (mFate <= 0.0f && mFailDay < 1) {
    mFailDay = Today();
    const int percent = gLinks ? gLinks->DiscoveredPercent() : 0;
    if (gLinks)
      gLinks->QueueCard("GAME OVER",
                        "Your F.A.T.E. has run out and your Campaign has failed at " + IntToString(percent) +
                            "% complete.\n\nYou may continue to explore, but you will not get the best ending.",
                        12);
  }
  // The log keeps the delta as requested, not as applied: 98 plus 5 is logged with delta 5 and
  // score 100.
  mLog.push_back({Today(), reason, delta, mFate});
}

void FateRecord::BattleResult(int kind, float penalty) {
  float delta = penalty * 10.0f;
  // Victory and mission complete ignore the penalty and go by the damage ratio. The other kinds
  // take ten times the penalty with its sign, so -0.3 costs 3 points.
  if (kind == 1 || kind == 4) {
    const BattleLinks* battle = BattleLinks::Get();
    delta = FateVictoryDelta(battle ? battle->SideDamageRatio(1) : 0.0f);
  }
  const std::string grade = gLinks ? gLinks->GradeText() : std::string();
  // The cast drops the fraction for display only: -2.5 is shown as -2, and a move smaller than 1
  // shows no number at all.
  Notify(grade + "." + FateDeltaText(static_cast<int>(delta)));
  Change(delta, kind);
}

void FateRecord::AddVaultFragments(int count) {
  std::string text = "Vault: " + IntToString(count) + " Fragment" + (count > 1 ? "s" : "") + " added.";
  float total = 0;
  for (int i = 0; i < count; ++i) {
    // Each fragment closes a twentieth of the gap to 100, but gives at least 1, which applies from
    // 80 upwards. Two fragments at 50 add 2.5 and then 2.375, because the second sees the raised
    // score; the message shows their total of 4.875 as 4.
    const float d = std::max((100.0f - mFate) * 0.05f, 1.0f);
    Change(d, -1);
    total += d;
  }
  Notify(text + FateDeltaText(static_cast<int>(total)));
}

std::string FateRecord::ReportText() const {
  const int n = static_cast<int>(mFate);
  uint32_t c = FateBand(n) < 3 ? FateColour() : GetUIColour(3);
  if (c == GetUIColour(3)) c = GetUIColour(5);
  std::string text = MarkupTitle("F. A. T. E.") + "\n\r" + UIColourTag(3) +
                     "Forecasted Advance of Terran Expedition<#>\n" + "\n";
  // Judged by the lowest score and not the current one, so this text stays even after the score
  // has climbed above 0 again.
  if (mLowestFate < 0.0f) return text + MakeColourTag(FateColour()) + MakeSmallIconTag(995) + " Your luck has run out!<#>";
  const std::string colour = MakeColourTag(c);
  text += MarkupHeading("Fate Rank:\t\t") + colour + FateRankName(n) + "<#>\r\n";
  text += MarkupHeading("Fate Level:\t\t") + colour + IntToString(n) + "%<#>\r\n";
  text += MarkupHeading("Difficulty:\t\t") + UIColourTag(5) + CurrentDifficultyName() + "<#>";
  text += MarkupHighlight("\n\nRunning score of Campaign Success\nDon't let it drop to zero.");
  return text;
}

void FateRecord::Serialise(SArc& arc) {
  arc.SerialiseFloat(mFate);
  // Fields missing from older saves are not read and keep the value they had before loading.
  if (SaveVersion >= 121) arc.SerialiseFloat(mLowestFate);
  if (SaveVersion >= 122) arc.SerialiseInt(mFailDay);
  int32_t count = static_cast<int32_t>(mLog.size());
  arc.SerialiseInt(count);
  if (arc.IsLoading()) {
    // 16 is the size of one log entry, four fields of 4 bytes; it must change together with
    // FateLogEntry and the loop below.
    if (!CheckLoadedNumbers(arc, {mFate, mLowestFate}) || !FitsArchive(arc, count, 16)) return;
    // The forecast is kept within -100..100: a saved one outside is refused.
    if (!(mFate >= -100.0f && mFate <= 100.0f)) {
      arc.Reject();
      return;
    }
    mLog.resize(static_cast<size_t>(count));
  }
  for (FateLogEntry& entry : mLog) {
    arc.SerialiseInt(entry.mDay);
    arc.SerialiseInt(entry.mReason);
    arc.SerialiseFloat(entry.mDelta);
    arc.SerialiseFloat(entry.mFate);
    if (arc.IsLoading() && !CheckLoadedNumbers(arc, {entry.mDelta, entry.mFate})) return;
  }
}

bool FateRecord::WriteSimCsv() const {
  std::string text = "Day,Reason,Delta,Fate\n";
  for (const FateLogEntry& entry : mLog)
    text += IntToString(entry.mDay) + "," + IntToString(entry.mReason) + "," + FloatToString(entry.mDelta, 3) + "," +
            FloatToString(entry.mFate, 3) + "\n";
  return WriteWhole("Out/Balance/FateSim.csv", text);
}

// ---- NemesisRecord

void NemesisRecord::Reset() {
  mLevel = 1.0f;
  mDelta = 0;
  mBattles.clear();
}

void NemesisRecord::RecordBattle(int kind, int encounter) {
  NemesisEntry entry;
  entry.mScore = gLinks ? gLinks->BalanceScore() : 0.0f;
  entry.mResult = static_cast<float>(kind);
  entry.mEncounter = encounter;
  entry.mFinished = gEncountersFinished;
  // Dropping the oldest first keeps the history within kMaxBattles, the limit that loading
  // enforces.
  if (mBattles.size() >= static_cast<size_t>(kMaxBattles)) mBattles.erase(mBattles.begin());
  mBattles.push_back(entry);
  // The entry must already be in the list, since Update reads it as the newest battle. Its delta
  // and level can be filled in only afterwards, from the result.
  Update();
  mBattles.back().mDelta = mDelta;
  mBattles.back().mLevel = mLevel;
}

void NemesisRecord::Update() {
  // Needs at least one battle in the list. Progress is measured against 200 finished encounters:
  // 50 give 0.25.
  const float t = static_cast<float>(mBattles.back().mFinished) / 200.0f;
  const int n = std::min(static_cast<int>(mBattles.size()), kNemesisWindow);
  float sum = 0, weights = 0;
  for (int k = 0; k < n; ++k) {
    // The cube makes old battles fade quickly: the newest weighs 1, the one 12 back about 0.11 and
    // the one 23 back 0. The window of 24 keeps the base from going negative.
    const float w = std::pow(1.0f - static_cast<float>(k) / 23.0f, 3.0f);
    sum += w * mBattles[mBattles.size() - 1 - static_cast<size_t>(k)].mScore;
    weights += w;
  }
  const float mean = sum / weights;  // the newest weighs 1
  const auto [start, end] = DifficultyNemesisTarget();
  // The target slides from start to end with progress: from 0.2 to 0.6 at t = 0.25 it is 0.3, so a
  // mean of 0.5 leaves a delta of 0.2.
  mDelta = mean - ((1.0f - t) * start + t * end);
  // A delta of 0.2 moves the level by 0.08; from 0.5 upwards the step stays at its maximum of 0.2,
  // so one battle can't swing the level far.
  const float step = std::min(2.0f * std::fabs(mDelta), 1.0f) * 0.2f;
  const auto [low, high] = DifficultyNemesisBounds();
  mLevel = std::clamp(mLevel + (mDelta < 0.0f ? -step : step), low, high);
}

float NemesisRecord::Multiplier() const {
  // Level 1 gives 1, level 1.3 about 2 and level 2 gives 10, so a full step of 0.2 multiplies by
  // about 1.58.
  return IsDebugOpt(DBG_ENABLE_NEMESIS) ? std::pow(10.0f, mLevel - 1.0f) : 1.37f;
}

void NemesisRecord::Serialise(SArc& arc) {
  arc.SerialiseFloat(mLevel);
  if (SaveVersion >= 123) arc.SerialiseFloat(mDelta);
  int32_t count = static_cast<int32_t>(mBattles.size());
  arc.SerialiseInt(count);
  if (arc.IsLoading()) {
    // 24 is the size of one entry, six fields of 4 bytes, and has to follow any change to the
    // fields saved below.
    if (!CheckLoadedNumbers(arc, {mLevel, mDelta}) || !FitsArchive(arc, count, 24)) return;
    if (count > kMaxBattles) return arc.Reject();
    // The enemy's statistics scale by 10^(level - 1): a level no bound allows is refused.
    if (!(mLevel >= 0.0f && mLevel <= 10.0f)) {
      arc.Reject();
      return;
    }
    mBattles.resize(static_cast<size_t>(count));
  }
  for (NemesisEntry& entry : mBattles) {
    arc.SerialiseFloat(entry.mScore);
    arc.SerialiseFloat(entry.mResult);
    arc.SerialiseInt(entry.mEncounter);
    arc.SerialiseInt(entry.mFinished);
    arc.SerialiseFloat(entry.mDelta);
    arc.SerialiseFloat(entry.mLevel);
    if (arc.IsLoading() && !CheckLoadedNumbers(arc, {entry.mScore, entry.mResult, entry.mDelta, entry.mLevel})) return;
    // The result is a battle result kind, written out as an integer.
    if (arc.IsLoading() && !(entry.mResult >= 0.0f && entry.mResult <= 4.0f)) {
      arc.Reject();
      return;
    }
  }
}

bool NemesisRecord::WriteCsv() const {
  // The export's own column names: WeightedScore holds the weighted score
  // less its target, RawPower the nemesis level after the battle.
  std::string text = "Enc,Result,Score,WeightedScore,RawPower\n";
  for (const NemesisEntry& entry : mBattles)
    text += IntToString(entry.mEncounter) + "," + IntToString(static_cast<int>(entry.mResult)) + "," +
            FloatToString(entry.mScore, 3) + "," + FloatToString(entry.mDelta, 3) + "," +
            FloatToString(entry.mLevel, 3) + "\n";
  return WriteWhole("Out/Balance/Nemesis.csv", text);
}

/*
 * Holds the two tests the balance queue runs, one per encounter and one sweeping a grid, with the
 * item source the grid draws on. In both, Step prepares and begins a run, and WriteResult writes
 * its number and moves the test on. The two must alternate: without WriteResult, the next Step
 * would begin the same run again. The result slot holds a single number, so it must be read before
 * another run starts.
 */
#include "devtools/trials/BalanceTests.h"

#include "battle/FactionTable.h"
#include "battle/encounters/EncTable.h"
#include "devtools/trials/AspectTrackers.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/DamageTally.h"
#include "devtools/trials/TestLoadout.h"
#include "devtools/trials/TrialEncounters.h"
#include "devtools/trials/UTrial.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"

namespace {
std::string KeyOf(int faction) {
  const char* key = FactionKey(faction);
  // A null key becomes an empty field, since a std::string cannot be built from a null pointer.
  return key ? key : "";
}
}  // namespace

// ---- sources

SrcItem::SrcItem(int slotClass) : mSlotClass(slotClass) {
  // Tech-list indexes are kept, not pointers; a position in mItems is the index that Apply and
  // ValueName take.
  const std::vector<TechItem*>& list = GetTechList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->mSlotClass == slotClass) mItems.push_back(static_cast<int32_t>(i));
}

void SrcItem::Apply(int index) {
  if (index < 0 || index >= Count()) return;
  EquipTestItems({mItems[size_t(index)]}, mSlotClass, false);
}

void SrcItem::ValueName(std::string& out, int index) const {
  const TechItem* item = index >= 0 && index < Count() ? TechAt(mItems[size_t(index)]) : nullptr;
  out = item ? item->mName : std::string();
}

// ---- one test per encounter

void BalanceEnc::Queue(BalanceQueue& queue) {
  PrepareOutputFile(queue.mOutPath, "Out\\Balance\\Items.csv", false);
  UTrialMode = 2;
  const int n = EncTable::Get().Size();
  for (int i = 0; i < n; ++i) queue.Append(std::make_unique<BalanceEnc>(i));
  queue.Start();
}

bool BalanceEnc::Step() {
  if (mDone) return false;
  // An encounter that does not start ends its test without a line, and the queue goes on to the
  // next.
  if (!StartEncounterAtSite(mEncounter)) return false;
  return BalanceQueue::BeginRun(*BalanceQueue::Get().mResultSlot);
}

std::string BalanceEnc::Line(int encounter, float result, const std::string& columnText) {
  const EncImp* e = EncTable::Get().At(encounter);
  std::string line = std::to_string(encounter) + ",";
  line += KeyOf(e ? e->mFaction : -1) + ",";
  line += KeyOf(e ? e->GetFactionId() : -1) + ",";
  line += std::string(e && e->mBoss ? "1" : "0") + ",";
  // The result is cut toward zero, so 12.9 is written as 12.
  line += std::to_string(static_cast<long long>(result)) + ",  " + columnText;
  return line;
}

void BalanceEnc::WriteResult(const std::string& path) {
  const BalanceQueue& queue = BalanceQueue::Get();
  const std::string line = Line(mEncounter, queue.mResultSlot->mResult, queue.mColumnText);
  AppendToFile(path, "%s\n", line.c_str());
  // One line ends the test: the next Step answers false and the queue deletes it.
  mDone = true;
}

// ---- the sweep

void BalanceXY::Queue(BalanceQueue& queue) {
  WriteDamageTable();
  PrepareOutputFile(queue.mOutPath, "out\\Balance\\Detail.csv", false);
  std::string tally;
  DamageTally::Header(tally);
  AppendToFile(queue.mOutPath, "Item,Score,Rank,%s\n", tally.c_str());
  queue.Append(std::make_unique<BalanceXY>(std::make_unique<SrcItem>(0), std::make_unique<SrcAB>(2, &SetTestSwitch)));
  queue.Start();
}

bool BalanceXY::Step() {
  BalanceQueue& queue = BalanceQueue::Get();
  const int xCount = mXSource->Count();
  // True only before the first result, because WriteResult raises mX and every later row has mY
  // above 0.
  if (mX == 0 && mY == 0) {
    // The table's own header follows the file's column header, which stays.
    std::string header, name;
    for (int i = 0; i < xCount; ++i) {
      mXSource->ValueName(name, i);
      // The leading comma leaves the first cell empty, above the column of Y names.
      header += "," + CsvField(name);
    }
    AppendToFile(queue.mOutPath, "%s,\n", header.c_str());
  }
  // Nothing to sweep over: no run.
  if (xCount <= 0) return false;
  // X runs fastest. With 3 items and 2 switch values the runs are (0,0), (1,0), (2,0), then mX of
  // 3 wraps to (0,1); after (2,1) mY reaches 2 and the sweep ends.
  if (mX >= xCount) {
    ++mY;
    if (mY >= mYSource->Count()) return false;
    mX = 0;
  }
  // The reset comes before both sources are applied, so that it clears the previous cell's loadout
  // and not the new one.
  ResetTestLoadout();
  mXSource->Apply(mX);
  mYSource->Apply(mY);
  return BalanceQueue::BeginRun(*queue.mResultSlot);
}

void BalanceXY::WriteResult(const std::string& path) {
  std::string text;
  // A row is written in pieces, one per run: the first cell brings the Y name and the last the
  // line break. Results 12.7 and 30 under Y value 0 make the row "0,12,30,".
  if (mX == 0) {
    mYSource->ValueName(text, mY);
    text += ",";
  }
  text += std::to_string(static_cast<long long>(BalanceQueue::Get().mResultSlot->mResult)) + ",";
  if (mX == mXSource->Count() - 1) text += "\n";
  AppendToFile(path, "%s", text.c_str());
  ++mX;
}

// The fragments of the vault and the tech events: loading, the markup of
// the fragment texts, unlocking and the texts of the vault page.

#include "events/story/Fragments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "events/StoryDB.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"

// An index into StoryDB's fragment list, so LoadFragments resets it whenever that list is rebuilt.
int32_t MostRecentFragment = -1;

namespace {

// The position in these three arrays is the faction number 0..5 kept in FragmentGroup::mFaction,
// so they must stay in step. The first holds the spellings matched against the sheets, the second
// those put into item names; they differ at 1, "Terra" against "Terran".
constexpr const char* kFactionTexts[6] = {"Arcane", "Terra", "Volgar", "Mechanist", "Dominion", "Ancients"};
constexpr const char* kFactionNames[6] = {"Arcane", "Terran", "Volgar", "Mechanist", "Dominion", "Ancients"};
constexpr int32_t kFactionIcons[6] = {238, 232, 234, 235, 236, 231};

// Keeps a word that is already bold from matching again inside a later,
// shorter word of the list; removed at the end.
constexpr char kMarker = '@';

constexpr const char* kBoldWords[] = {
    "Viqtare", "Faithless", "Plea", "Sparks", "5pArkz", "Patch", "Duster", "Athena", "Bonehawk", "Jade Sword",
    "King", "Ladybug", "Terraform", "CaptainSarvanes", "Sarvane", "Ormhold", "Mydina", "Mechanistic", "Aldrus",
    "Mecterra", "Gearbane", "Redeye", "EYES ONLY", "Researcher's note I:Researcher's note II:", "Researcher's Note:",
    "Researcher's note:", "Medic's note:", "Remi", "Remihia", "Heavensborn", "Volithaine", "Catalysts", "Catalyst",
    "Interstellar", "Jump", "Drive", "Gift", "Hyperspace", "Vadev", "Solum", "Artifact", "EarthTerran", "Terra",
    "Volgari", "Volgar", "Mechanists", "Mechanist", "Dominites", "Dominite", "Dominion", "Orderian", "Order",
    "Arcanes", "Arcane", "Fragment"};

// The search goes on behind the inserted text, so a replacement may contain the text it replaces,
// as "\n" to "\n\r" does. The searched text must not be empty: it would match at every position
// and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A match counts only with no ASCII letter on either side: "Terra" is passed over in "Terran" but
// found in "Terra's", since the apostrophe ends the word. After a rejected match the search moves
// on by one character, after a replacement by the whole inserted text.
void BoldWholeWords(std::string& text, const std::string& word, const std::string& bold) {
  size_t at = text.find(word);
  while (at != std::string::npos) {
    const size_t end = at + word.size();
    const bool whole = (at == 0 || !IsLetter(text[at - 1])) && (end >= text.size() || !IsLetter(text[end]));
    if (!whole) {
      at = text.find(word, at + 1);
      continue;
    }
    text.replace(at, word.size(), bold);
    at = text.find(word, at + bold.size());
  }
}

// The comparison is exact and the first match wins. The returned pointer stays good while the
// vector grows or is sorted, because only the owning pointers move, not the groups.
FragmentGroup* FindGroup(std::vector<std::unique_ptr<FragmentGroup>>& groups, const std::string& name) {
  for (auto& group : groups)
    if (group->mName == name) return group.get();
  return nullptr;
}

}  // namespace

int FragmentFactionOf(const std::string& faction) {
  for (int i = 0; i < 6; ++i)
    if (faction == kFactionTexts[i]) return i;
  return -1;
}

std::string MissionCodeOfComment(const std::string& comments) {
  if (comments.find("INTRO") != std::string::npos) return "INTRO";
  const size_t digit = comments.find_first_of("0123456789");
  // The character before the digits names the faction; digits at the very
  // start have none and give no code.
  if (digit == std::string::npos || digit == 0) return {};
  size_t end = digit;
  while (end < comments.size() && comments[end] >= '0' && comments[end] <= '9') ++end;
  // Takes the first run of digits and one character before it: in "after O21" the digits start at
  // 7 and end at 9, so three characters from 6 give "O21". Later numbers in the comment are
  // ignored.
  std::string code = comments.substr(digit - 1, end - digit + 1);
  if (code == " 24") code = "O24";
  return code;
}

std::string MarkupStoryText(const std::string& source) {
  std::string text = source;
  ReplaceAll(text, "\xE2\x80\x9C", "\"");
  ReplaceAll(text, "\xE2\x80\x9D", "\"");
  ReplaceAll(text, "&lt;", "<");
  ReplaceAll(text, "&gt;", ">");
  // This has to follow the entity replacements, because "&lt;" and "&gt;" end in a semicolon and
  // would no longer be found once it is a comma.
  std::replace(text.begin(), text.end(), ';', ',');
  const uint32_t colour = GetUIColour(5);
  // The low 24 bits stay as they are and the top byte is masked with 0xAA, so 0xFF becomes 0xAA.
  // It is a bit mask, not a scaling.
  const uint32_t faded = (colour & 0x00FFFFFFu) | (colour & 0xAA000000u);
  ReplaceAll(text, "<I1>", MakeColourTag(faded) + "<i1>(");
  ReplaceAll(text, "<I0>", ")<i0><#>");
  // With the marker inside, "Order" in these two phrases no longer matches the word list and stays
  // plain.
  ReplaceAll(text, "Natural Order", std::string("Natural O") + kMarker + "rder");
  ReplaceAll(text, "All Order", std::string("All O") + kMarker + "rder");
  for (const char* w : kBoldWords) {
    const std::string word = w;
    // The marker goes behind the first letter, so "Terra" is inserted as "<b1>T@erra<b0>" and no
    // later entry can match inside it.
    const std::string bold = "<b1>" + word.substr(0, 1) + kMarker + word.substr(1) + "<b0>";
    BoldWholeWords(text, word, bold);
    // The lower-case spelling is replaced by the same bold text and so comes out with a capital. A
    // word starting with a digit, such as "5pArkz", gets the first pass only.
    if (word[0] >= 'A' && word[0] <= 'Z') {
      std::string lower = word;
      lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
      BoldWholeWords(text, lower, bold);
    }
  }
  // Must come after the last word, since the markers protect the earlier replacements until then.
  // An '@' from the source text is removed too.
  text.erase(std::remove(text.begin(), text.end(), kMarker), text.end());
  return text;
}

std::string VaultItemName(const Fragment& fragment) {
  const FragmentGroup* group = fragment.mGroup;
  const int f = group ? group->mFaction : -1;
  // Book 0 of this faction has one name for all its fragments. In its other books the fragment "(1
  // of m)", order 0, is the gift, and every other order, the unnumbered -1 included, is an
  // artifact.
  if (f == 1) {
    if (group->mOrderInFaction == 0) return "Mission Data";
    return fragment.mOrder != 0 ? "Ancient Artifact" : "Interstellar Gift";
  }
  if (f < 0 || f > 5) return {};
  return std::string(kFactionNames[f]) + " Fragment";
}

void Fragment::Unlock() {
  mUnlocked = true;
  mUnlockDay = GameCalendar::Get().mDay;
  const StoryDB* db = StoryDB::Get();
  const size_t count = db ? db->Fragments().size() : 0;
  // Also true without a database, since the count is then 0; the test below therefore reads db
  // only when it exists and the index is in range.
  const bool none = MostRecentFragment < 0 || static_cast<size_t>(MostRecentFragment) >= count;
  // Only a strictly later day takes over, so of several fragments unlocked at the same calendar
  // value the first one stays the most recent.
  if (none || mUnlockDay > db->Fragments()[static_cast<size_t>(MostRecentFragment)]->mUnlockDay)
    MostRecentFragment = mIndex;
}

std::string Fragment::DisplayText() const {
  if (!mUnlocked) return {};
  return MarkupTitle(ToUpper(mHeading)) + "\n\r" + mGrouping + "\n\r" + UIColourTag(3) + VaultItemName(*this) + "<#>";
}

int32_t Fragment::Icon() const {
  const int f = mGroup ? mGroup->mFaction : -1;
  // Only orders 0..2 of the later books have icons of their own; the range test keeps the
  // unnumbered -1 out of the array. Everything else falls back to the faction's icon, or to -1
  // without a known faction.
  if (f == 1 && mGroup->mOrderInFaction != 0 && mOrder >= 0 && mOrder <= 2) {
    static constexpr int32_t kArtifactIcons[3] = {229, 261, 262};
    return kArtifactIcons[mOrder];
  }
  return f >= 0 && f <= 5 ? kFactionIcons[f] : -1;
}

// Reads one fragment per sheet column, or two when the grouping names two books, and creates
// groups as their names first appear. Indices and places within a faction are worked out only
// after all sheets are read, because they depend on the complete, sorted group list.
void StoryDB::LoadFragments(const SheetDocument& document) {
  mFragments.clear();
  mGroups.clear();
  MostRecentFragment = -1;
  int32_t created = 0;
  auto volithaine = std::make_unique<FragmentGroup>();
  volithaine->mName = "Volithaine";
  volithaine->mFaction = 0;
  // A sort key only: other groups count up from 1, so with fewer than 100 of them this one sorts
  // last in faction 0. The real index is assigned after the sort.
  volithaine->mIndex = 100;
  mGroups.push_back(std::move(volithaine));
  int32_t groupsMade = 1;
  for (int s = 0; s < document.Count(); ++s) {
    const Sheet& sheet = document.At(s);
    const int designation = sheet.FindRow("DESIGNATION"), faction = sheet.FindRow("FACTION");
    const int grouping = sheet.FindRow("GROUPING"), heading = sheet.FindRow("HEADING");
    const int textRow = sheet.FindRow("TEXT"), comments = sheet.FindRow("COMMENTS");
    const int keyPoint = sheet.FindRow("KEY POINT");
    for (int column = 1; column < sheet.ColumnCount(); ++column) {
      const std::string& name = sheet.CellText(column, designation);
      if (name.empty()) continue;
      const std::string& both = sheet.CellText(column, grouping);
      const size_t comma = both.find(',');
      // "A (1 of 3), B (2 of 4)" splits into both groupings, the second starting two characters on
      // to skip the comma and the space. The length test keeps substr from throwing when the text
      // ends at the comma.
      std::string parts[2] = {both.substr(0, comma), comma == std::string::npos || comma + 2 > both.size()
                                                         ? std::string()
                                                         : both.substr(comma + 2)};
      for (int part = 0; part < 2; ++part) {
        if (part == 1 && parts[1].empty()) break;
        auto fragment = std::make_unique<Fragment>();
        fragment->mDesignation = name;
        fragment->mFaction = sheet.CellText(column, faction);
        fragment->mGrouping = parts[part];
        fragment->mHeading = sheet.CellText(column, heading);
        std::string text = sheet.CellText(column, textRow);
        if (name == "7D-a") ReplaceAll(text, "\n", "\n\r");
        fragment->mKeyPoint = MarkupStoryText(sheet.CellText(column, keyPoint));
        fragment->mText = MarkupStoryText(text);
        fragment->mSheet = s;
        // A second-grouping copy keeps an empty code, so UnlockFragments does not reach it by a
        // mission's name.
        if (part == 0) fragment->mCode = MissionCodeOfComment(sheet.CellText(column, comments));
        // Counts up over all sheets and copies, which gives locked fragments a distinct value in
        // loading order.
        fragment->mUnlockDay = static_cast<float>(created++);
        const std::string& g = fragment->mGrouping;
        const size_t paren = g.find('(');
        std::string groupName;
        if (paren != std::string::npos) {
          // "Book (2 of 5)" has its parenthesis at 5, so the name is the first 4 characters,
          // without the space, and the order is 2 - 1 = 1. With no digits the order is -1.
          groupName = paren > 0 ? g.substr(0, paren - 1) : std::string();
          int n = 0;
          // At most seven digits are read, which keeps n within an int.
          for (size_t i = paren + 1; i < g.size() && i < paren + 8 && g[i] >= '0' && g[i] <= '9'; ++i)
            n = n * 10 + (g[i] - '0');
          fragment->mOrder = n - 1;
        }
        FragmentGroup* group = FindGroup(mGroups, groupName);
        if (!group) {
          auto made = std::make_unique<FragmentGroup>();
          made->mName = groupName;
          // The fragment that first names a group settles its faction for good; later members do
          // not change it. A group first met as a second grouping goes to faction 0.
          made->mFaction = part == 0 ? FragmentFactionOf(fragment->mFaction) : 0;
          made->mIndex = groupsMade++;
          group = made.get();
          mGroups.push_back(std::move(made));
        }
        fragment->mGroup = group;
        mFragments.push_back(std::move(fragment));
      }
    }
  }
  for (size_t i = 0; i < mFragments.size(); ++i) mFragments[i]->mIndex = static_cast<int32_t>(i);
  // Sorts by faction and then by creation number; groups of an unknown faction, -1, come first.
  std::stable_sort(mGroups.begin(), mGroups.end(), [](const auto& a, const auto& b) {
    return a->mFaction != b->mFaction ? a->mFaction < b->mFaction : a->mIndex < b->mIndex;
  });
  for (size_t i = 0; i < mGroups.size(); ++i) {
    FragmentGroup& group = *mGroups[i];
    group.mIndex = static_cast<int32_t>(i);
    group.mOrderInFaction = 0;
    // Counts the earlier groups of the same faction, so its first group gets 0, the next 1.
    // VaultItemName, Icon and ChartPosition rely on this number.
    for (size_t j = 0; j < i; ++j) group.mOrderInFaction += mGroups[j]->mFaction == group.mFaction;
  }
  // These are plain pointers; mFragments owns the fragments, and both lists are cleared together
  // at the next load.
  for (auto& fragment : mFragments) fragment->mGroup->mFragments.push_back(fragment.get());
}

void StoryDB::LoadTechEvents(const SheetDocument& document) {
  mTechEventRecords.clear();
  for (int s = 0; s < document.Count(); ++s) {
    const Sheet& sheet = document.At(s);
    const int event = sheet.FindRow("EVENT"), name = sheet.FindRow("NAME");
    const int description = sheet.FindRow("DESCRIPTION"), officer = sheet.FindRow("OFFICER");
    const int message = sheet.FindRow("MESSAGE");
    for (int column = 1; column < sheet.ColumnCount(); ++column) {
      if (sheet.CellText(column, event).empty()) continue;
      TechEventRecord record{sheet.CellText(column, event),   sheet.CellText(column, name),
                             sheet.CellText(column, description), sheet.CellText(column, officer),
                             sheet.CellText(column, message),   -1};
      record.mPortrait = ParseOfficer(record.mOfficer, false);
      mTechEventRecords.push_back(std::move(record));
    }
  }
}

void StoryDB::UnlockFragments(const std::string& name) {
  int unlocked = 0;
  for (auto& fragment : mFragments)
    if (fragment->mCode == name) {
      fragment->Unlock();
      ++unlocked;
    }
  if (unlocked > 0) CPlayer::Get().mFate.AddVaultFragments(unlocked);
  // Runs after the loop and the vault count, so the fragments it opens are not counted, and it
  // sets MostRecentFragment back to -1 even if the loop has just set it.
  if (name == "O29") UnlockAllFragments();
}

// Opens the fragments whose group is of faction 0 and locks those of faction 5 again; the other
// factions keep their state.
void StoryDB::UnlockAllFragments() {
  MostRecentFragment = -1;
  CPlayer::Get().SetFlag(20);
  const float today = GameCalendar::Get().mDay;
  for (auto& fragment : mFragments) {
    const int faction = fragment->mGroup ? fragment->mGroup->mFaction : -1;
    if (faction == 5) fragment->mUnlocked = false;
    if (faction != 0) continue;
    fragment->mUnlocked = true;
    // The small step keeps a group in reading order: orders 0, 1 and 2 get today, today + 0.001
    // and today + 0.002.
    fragment->mUnlockDay = today + 0.001f * static_cast<float>(fragment->mOrder);
  }
}

// mUnread is true from the start, so locked fragments have to be left out by their own flag.
int StoryDB::CountUnreadFragments() const {
  return static_cast<int>(std::count_if(mFragments.begin(), mFragments.end(),
                                        [](const auto& f) { return f->mUnlocked && f->mUnread; }));
}

// Posts the first record with this key; an unknown key posts nothing.
void StoryDB::ShowTechEvent(const std::string& key) {
  const EventsGeneric* builders = GetEventsGeneric();
  if (!builders) return;
  for (const TechEventRecord& record : mTechEventRecords)
    if (record.mKey == key) {
      EventScheduler::Get().Register(EventScheduler::kMainQueue,
                                     builders->Simple(record.mPortrait, "Tech Update: " + record.mName, record.mMessage));
      return;
    }
}

namespace {

constexpr float kPi = 3.14159265358979323846f;

ChartPoint CurveAt(float t) {
  // Bends the pace along the curve but keeps its ends, since the sine is 0 at t = 0 and t = 17.
  const float u = std::sin(2.0f * kPi * t / 17.0f) * 0.75f + t;
  const float a = -2.0f * kPi * (u + 1.0f) / 19.0f;
  const float m = std::clamp((u / 17.0f - 0.4f) / 0.2f, 0.0f, 1.0f);
  // A smooth step from 1 to -1 while u/17 goes from 0.4 to 0.6, passing 0 at the middle. The
  // change of sign mirrors x, while y uses the square and is not mirrored, so the curve runs from
  // about (-0.95, -0.49) to (0.95, 0.49).
  const float r = 1.0f - 2.0f * (3.0f - 2.0f * m) * m * m;
  return {-std::cos(a) * r, r * r * std::sin(a) * 1.5f};
}

// The 18 points of the unit curve: its start, 16 points at equal arc
// lengths (the last sample before each length is passed) and its end.
const std::array<ChartPoint, 18>& UnitCurve() {
  // Computed once, on first use, from 1701 samples; lengths[i] is the distance travelled up to
  // sample i.
  static const std::array<ChartPoint, 18> points = [] {
    std::vector<ChartPoint> samples;
    std::vector<float> lengths;
    float total = 0.0f;
    for (int i = 0; i <= 1700; ++i) {
      const ChartPoint p = CurveAt(static_cast<float>(i) * 0.01f);
      if (!samples.empty()) total += std::hypot(p.x - samples.back().x, p.y - samples.back().y);
      samples.push_back(p);
      lengths.push_back(total);
    }
    std::array<ChartPoint, 18> out{};
    out[0] = samples.front();
    size_t at = 0;
    for (int i = 1; i <= 16; ++i) {
      // Targets rise with i, so the search goes on from the previous sample instead of starting
      // again.
      const float target = total * static_cast<float>(i) / 17.0f;
      while (at + 1 < lengths.size() && lengths[at + 1] <= target) ++at;
      out[static_cast<size_t>(i)] = samples[at];
    }
    out[17] = samples.back();
    return out;
  }();
  return points;
}

}  // namespace

ChartPoint CirclePoint(float a, float b, ChartPoint c, float r) {
  // The constant is a third of a turn. With b = 3, a = 0 gives -120 degrees, the offset (-0.87r,
  // -0.5r); a = 1 gives (0.87r, -0.5r) and a = 2 gives (0, r).
  const float t = -2.0f * kPi * a / b - 2.0943952f;
  return {c.x + r * std::sin(t), c.y + r * std::cos(t)};
}

ChartPoint GridPoint(int a, ChartPoint c, float s) {
  return {c.x + static_cast<float>(a % 2) * s, c.y + static_cast<float>(a / 2) * s};
}

ChartPoint CurvePoint(int n, ChartPoint c, float s) {
  // The clamp puts an unnumbered fragment, -1, on the first point and anything above 17 on the
  // last.
  const ChartPoint p = UnitCurve()[static_cast<size_t>(std::clamp(n, 0, 17))];
  return {c.x + p.x * s, c.y + p.y * s};
}

ChartPoint ZigZagPoint(int i, ChartPoint c, float w) {
  static constexpr ChartPoint kOffsets[6] = {{0.375f, 0.0f},  {-0.375f, 0.75f}, {-0.375f, 1.75f},
                                             {0.375f, 2.5f},  {0.375f, 3.5f},   {-0.375f, 4.25f}};
  // The remainder of a negative number is negative in C++, so 6 is added and the remainder taken
  // again: -1 becomes 5.
  const ChartPoint o = kOffsets[((i % 6) + 6) % 6];
  return {c.x + w * o.x, c.y + w * o.y};
}

ChartPoint Fragment::ChartPosition(float spread) const {
  const int f = mGroup ? mGroup->mFaction : -1;
  const int g = mGroup ? mGroup->mOrderInFaction : 0;
  const int n = mOrder;
  ChartPoint p;
  // The strength and direction of the sideways move. A positive spread pushes the books at the
  // left edge further left and those at the right edge further right; branches that leave it 0
  // stay in place.
  float k = 0.0f;
  if (f == 0) {
    p = CurvePoint(n, {0.5f, 0.4f}, 0.24f);
  } else if (f == 1 && g != 0) {
    // Orders 0, 1 and 2 stand in a row at x = 0.3, 0.5 and 0.7.
    p = {static_cast<float>(n - 1) * 0.2f + 0.5f, 0.95f};
  } else if (f == 1) {
    p = CirclePoint(static_cast<float>(n), 3.0f, {0.12f, 0.12f}, 0.06f);
    k = -1.0f;
  } else if (f == 2) {
    p = CirclePoint(static_cast<float>(n), 3.0f, {0.12f, static_cast<float>(g) * 0.25f + 0.5f}, 0.06f);
    k = -0.5f;
  } else if (f == 3) {
    p = GridPoint(n, {0.82f, static_cast<float>(g) * 0.18f + 0.06f}, 0.108f);
    k = 1.0f;
  } else if (f == 4 && n > 2) {
    p = CirclePoint(static_cast<float>(n - 3), 3.0f, {0.88f, 0.765f}, 0.06f);
    k = 0.5f;
  } else if (f == 4) {
    // The half step and the reversed sign turn the triangle over: order 0 is at the top, 1 at the
    // lower left, 2 at the lower right. Orders from 3 on use the circle below it, where the third
    // point is at the bottom.
    p = CirclePoint(0.5f - static_cast<float>(n), 3.0f, {0.88f, 0.6f}, 0.06f);
    k = 0.5f;
  } else {
    // Faction 5 and unknown factions share this layout: even groups centre on x = 0.38, odd ones
    // on 0.62, with a new row every two groups.
    p = CirclePoint(static_cast<float>(n), 3.0f,
                    {static_cast<float>(g % 2) * 0.24f - 0.12f + 0.5f, static_cast<float>(g / 2) * 0.25f + 0.2f}, 0.06f);
  }
  return {p.x + spread * k * 0.25f, p.y};
}

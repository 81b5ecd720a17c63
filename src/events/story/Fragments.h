#pragma once
// The vault's fragments (short pieces of lore, grouped in books of one
// faction, each unlocked by a finished mission) and the tech events (the
// "Tech Update" messages that research steps post). Both are read at
// start-up from the story database's content files.

#include <cstdint>
#include <string>
#include <vector>

struct FragmentGroup;

struct ChartPoint {
  float x = 0.0f, y = 0.0f;
};
// Point a of b on a circle of radius r around c, the first at the top left.
ChartPoint CirclePoint(float a, float b, ChartPoint c, float r);
// Point a of a two-column grid of step s from c.
ChartPoint GridPoint(int a, ChartPoint c, float s);
// Point n (0..17) of the Arcane curve of scale s around c.
ChartPoint CurvePoint(int n, ChartPoint c, float s);
// The other chart layout: centre + w x one of six fixed offsets (i mod 6).
ChartPoint ZigZagPoint(int i, ChartPoint c, float w);

struct Fragment {
  std::string mDesignation;
  std::string mFaction;
  std::string mGrouping;
  std::string mHeading;
  std::string mText;
  std::string mKeyPoint;
  int32_t mSheet = 0;
  bool mUnlocked = false;
  bool mUnread = true;
  int32_t mIndex = 0;
  // Place within the group from "(n of m)", from 0; -1 without one.
  int32_t mOrder = -1;
  // The creation number until unlocked, then the calendar day.
  float mUnlockDay = 0.0f;
  // The mission whose completion unlocks it; empty for second-grouping copies.
  std::string mCode;
  FragmentGroup* mGroup = nullptr;

  void Unlock();
  // Empty while locked: the heading as a title, the grouping, the item name.
  std::string DisplayText() const;
  int32_t Icon() const;
  // The place on the vault chart (0..1 across) by faction, the group's
  // place in its faction and the fragment's place in its group; spread moves
  // some factions' books sideways.
  ChartPoint ChartPosition(float spread) const;
};

struct FragmentGroup {
  std::string mName;
  // "Arcane", "Terra", "Volgar", "Mechanist", "Dominion", "Ancients" as
  // 0..5, -1 for another text.
  int32_t mFaction = -1;
  int32_t mOrderInFaction = 0;
  int32_t mIndex = 0;
  std::vector<Fragment*> mFragments;
};

struct TechEventRecord {
  std::string mKey;
  std::string mName;
  std::string mDescription;
  std::string mOfficer;
  std::string mMessage;
  int32_t mPortrait = -1;
};

// The index of the fragment unlocked last, -1 for none.
extern int32_t MostRecentFragment;

int FragmentFactionOf(const std::string& faction);
// "INTRO" when the comment says it, else the first digits with the
// character before them (" 24" reads as "O24"); empty when it has none.
std::string MissionCodeOfComment(const std::string& comments);
// The writers' typography as the game's markup, the setting's names bold.
std::string MarkupStoryText(const std::string& text);
// "Volgar Fragment", ..., and for the Terran books "Mission Data",
// "Ancient Artifact" or "Interstellar Gift".
std::string VaultItemName(const Fragment& fragment);

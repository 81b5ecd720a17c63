// The tweak registry: names registered once, the filter words, trigger keys,
// the pages that watch their triggers, and the editor's list rows.

#include <string>
#include <vector>

#include "TweakFixture.h"

namespace {

std::vector<std::string> VisibleNames() {
  std::vector<std::string> names;
  for (TweakVal* t : Tweaks::Get().Visible()) names.push_back(t->Name());
  return names;
}

float gFirst[4] = {1, 2, 3, 4}, gSecond[4] = {5, 6, 7, 8};
const float kLo[4] = {0, 0, 0, 0}, kHi[4] = {10, 10, 10, 10};

int gPageCalls = 0, gPageArgument = 0, gPageFired = 0;
TweakKey* gPageKey = nullptr;

void Page(int argument) {
  ++gPageCalls;
  gPageArgument = argument;
  // Registered on the first call only, however often the page runs.
  static TweakKey key("page.Fire", "k");
  gPageKey = &key;
  if (Tweaks::Get().LastTrigger() == key.identifier) ++gPageFired;
}

}  // namespace

TEST_F(TweakTest, ANameRegistersOnceAndTheFirstRegistrationStays) {
  Tweaks::AddParam("arena.ShipPos", gFirst, kLo, kHi, "X", "Y", "Z", nullptr);
  Tweaks::AddParam("arena.ShipPos", gSecond, kLo, kHi, "A", nullptr, nullptr, nullptr);
  EXPECT_EQ(Tweaks::Get().Count(), 1);
  TweakVal* t = Tweaks::Get().Find("arena.ShipPos");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Target(), gFirst);
  std::string label;
  t->GetLabel(label, 0);
  EXPECT_EQ(label, "X");
  t->GetLabel(label, 3);
  EXPECT_EQ(label, "");  // a null label is empty
  Tweaks::Get().FilterList("");
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"arena.ShipPos"}));
}

TEST_F(TweakTest, AParamCopiesOnlyTheFloatsItWasGiven) {
  float two[2] = {3, 4};
  Tweaks::AddParam("anim.Pair", two, kLo, kHi, "a", "b", nullptr, nullptr, 2);
  TweakVal* t = Tweaks::Get().Find("anim.Pair");
  float v[4];
  t->GetVec4(v);
  EXPECT_EQ((std::vector<float>(v, v + 4)), (std::vector<float>{3, 4, 0, 0}));
  const float in[4] = {7, 8, 9, 10};
  t->SetVec4(in);
  EXPECT_EQ(two[0], 7);
  EXPECT_EQ(two[1], 8);
}

TEST_F(TweakTest, FilterWordsIncludeAndExcludeCaseSensitively) {
  struct Case {
    const char* filter;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"map -Prox", {"map.Show.Score"}},
      // Case matters: only the "Map" inside "ProxMap" matches.
      {"Map", {"map.Show.ProxMap0", "map.Show.ProxMap1"}},
      {"MAP", {}},
      {"", {"arena.ShipPos", "map.Show.ProxMap0", "map.Show.ProxMap1", "map.Show.Proximity", "map.Show.Score"}},
      {"map -", {"map.Show.ProxMap0", "map.Show.ProxMap1", "map.Show.Proximity", "map.Show.Score"}},
      {"Show  Map", {"map.Show.ProxMap0", "map.Show.ProxMap1"}},  // the empty word passes
      {"-map", {"arena.ShipPos"}},
  };
  TweakToggleRec score("map.Show.Score", -1, 0), prox("map.Show.Proximity", -1, 0),
      prox0("map.Show.ProxMap0", -1, 0), prox1("map.Show.ProxMap1", -1, 0);
  float colour[4] = {1, 0, 0, 1};
  Tweaks::AddColour("arena.ShipPos", colour);
  for (const Case& c : cases) {
    Tweaks::Get().FilterList(c.filter);
    EXPECT_EQ(VisibleNames(), c.listed) << '"' << c.filter << '"';
  }
}

TEST_F(TweakTest, TriggerKeyTextGivesKeyAndCtrl) {
  struct Case {
    const char* text;
    int key, modifier;
  };
  const Case cases[] = {{"!q", 'Q', 1}, {"x", 'X', 0}, {"", 0, 0}, {"!A", 'A', 1}, {" ", ' ', 0}, {"5", '5', 0}};
  int previous = -1;
  for (const Case& c : cases) {
    TweakKey key((std::string("key.") + c.text).c_str(), c.text);
    EXPECT_EQ(key.key, c.key) << '"' << c.text << '"';
    EXPECT_EQ(key.modifier, c.modifier) << '"' << c.text << '"';
    if (previous >= 0) {
      EXPECT_EQ(key.identifier, previous + 1);
    }
    previous = key.identifier;
    Tweaks::Get().Clear();
  }
}

// Every game object's teardown clears the registry while the records kept in
// function-local statics live on: their next use registers them again, over
// the same data and with the same identifier.
TEST_F(TweakTest, RecordsRegisterAgainOnTheirNextUseAfterAClear) {
  TweakToggleRec toggle("a.Lasting", 'L', 1);
  TweakKey key("a.Fire", "!f");
  const int identifier = key.identifier;
  TweakOnce once;
  EXPECT_TRUE(once.Due());
  EXPECT_FALSE(once.Due());
  ASSERT_EQ(Tweaks::Get().Count(), 2);

  Tweaks::Get().Clear();
  EXPECT_EQ(Tweaks::Get().Count(), 0);  // Clear still empties the registry
  EXPECT_TRUE(once.Due());
  EXPECT_FALSE(once.Due());
  EXPECT_TRUE(toggle.IsOn());
  key.Renew();
  ASSERT_EQ(Tweaks::Get().Count(), 2);
  EXPECT_EQ(Tweaks::Get().Find("a.Lasting")->Target(), &toggle);
  EXPECT_EQ(Tweaks::Get().Find("a.Fire")->KeyMatch('F', 1), identifier);
  // Further uses register nothing more.
  EXPECT_TRUE(toggle.IsOn());
  key.Renew();
  EXPECT_EQ(Tweaks::Get().Count(), 2);
}

TEST_F(TweakTest, KeyBindingsListPlainInGreenAndCtrlInRed) {
  TweakKey quit("GUI.ShowButtons", "!q"), quick("a.Quick", "q");
  TweakToggleRec toggle("b.Switch", 'Q', 0);
  EXPECT_TRUE(Tweaks::Get().AnyKeyMatch('Q', 0));
  EXPECT_TRUE(Tweaks::Get().AnyKeyMatch('Q', 1));
  EXPECT_FALSE(Tweaks::Get().AnyKeyMatch('W', 0));
  EXPECT_EQ(Tweaks::Get().KeyBindingsText('Q'),
            "<#F00>GUI.ShowButtons<#>\n<#0F0>a.Quick<#>\n<#0F0>b.Switch<#>\n");
}

TEST_F(TweakTest, APageRegistersOnceAndSeesItsOwnTriggerFire) {
  gPageCalls = gPageFired = 0;
  Tweaks::Get().AddPage(Page);
  EXPECT_EQ(gPageCalls, 1);
  EXPECT_EQ(gPageArgument, 1);
  ASSERT_NE(gPageKey, nullptr);
  Tweaks::AddTrigger("page.Fire", gPageKey);  // back after the fixture's Clear of earlier runs
  Tweaks::Get().AddPage(Page);                // a second page call registers nothing new
  EXPECT_EQ(Tweaks::Get().Count(), 1);
  gPageCalls = 0;
  Tweaks::Get().FireTrigger(gPageKey->identifier, 4);
  EXPECT_EQ(gPageCalls, 2);  // both pages ran, each once
  EXPECT_EQ(gPageFired, 2);
  EXPECT_EQ(gPageArgument, 4);
  Tweaks::Get().FireTrigger(gPageKey->identifier + 1000, 1);
  EXPECT_EQ(gPageFired, 2);
}

TEST_F(TweakTest, ClickingRowsFlipsAToggleAndFiresATrigger) {
  gPageCalls = gPageFired = 0;
  Tweaks::Get().AddPage(Page);
  Tweaks::AddTrigger("page.Fire", gPageKey);
  TweakToggleRec toggle("a.Toggle", 'T', 0);
  DrawEditor();
  ASSERT_EQ(VisibleNames(), (std::vector<std::string>{"a.Toggle", "page.Fire"}));

  MouseOnRow(0);
  EXPECT_TRUE(Tweaks::Get().OnClickThrough(1));
  EXPECT_EQ(toggle.on, 1);
  EXPECT_EQ(Tweaks::Get().Selected(), Tweaks::Get().Find("a.Toggle"));
  EXPECT_TRUE(Tweaks::Get().OnClickThrough(1));
  EXPECT_EQ(toggle.on, 0);

  gPageCalls = 0;
  MouseOnRow(1);
  EXPECT_TRUE(Tweaks::Get().OnClickThrough(4));
  EXPECT_EQ(Tweaks::Get().LastTrigger(), gPageKey->identifier);
  EXPECT_EQ(gPageCalls, 1);
  EXPECT_EQ(gPageFired, 1);
  EXPECT_EQ(gPageArgument, 4);

  // Far below the list nothing is hit and the click goes on to the rest of the UI.
  UpdateHoverAt(10, 590);
  EXPECT_FALSE(Tweaks::Get().OnClickThrough(1));
}

TEST_F(TweakTest, TheWheelScrollsFiveRowsAndDrawingKeepsTheIndexOnTheList) {
  std::vector<std::unique_ptr<TweakToggleRec>> records;
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "row.%02d", i);
    records.push_back(std::make_unique<TweakToggleRec>(name, -1, 0));
  }
  DrawEditor();
  MouseOnRow(2);
  EXPECT_TRUE(Tweaks::Get().OnWheel(1));
  EXPECT_EQ(Tweaks::Get().ScrollIndex(), 5);
  EXPECT_TRUE(Tweaks::Get().OnWheel(-1));
  EXPECT_TRUE(Tweaks::Get().OnWheel(-1));
  DrawEditor();
  EXPECT_EQ(Tweaks::Get().ScrollIndex(), 0);  // never below the first row
  for (int i = 0; i < 20; ++i) Tweaks::Get().OnWheel(1);
  DrawEditor();
  // Far beyond the end: the last row (the editor's own keyboard toggle joins the 30).
  ASSERT_GE(Tweaks::Get().Visible().size(), 30u);
  EXPECT_EQ(Tweaks::Get().ScrollIndex(), int(Tweaks::Get().Visible().size()) - 1);

  // Typing into the filter restarts the list at its first row.
  Tweaks::Get().FilterControl().SetText("row.1");
  EXPECT_EQ(Tweaks::Get().ScrollIndex(), 0);
  EXPECT_EQ(Tweaks::Get().Visible().size(), 10u);

  UpdateHoverAt(5, 5);  // off the list: the wheel is not taken
  EXPECT_FALSE(Tweaks::Get().OnWheel(1));
}

// The developer menu: which parts show for each visibility mode and pointer
// position, the link text of each tab with its labels and event codes, and
// the DEBUG_BUTTONS command that steps the mode and opens the tabs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/DeveloperProvider.h"
#include "app/commands/UIEvents.h"
#include "core/data/DebugOpts.h"
#include "devtools/devmenu/DevMenu.h"
#include "devtools/devmenu/DevMenuLinks.h"
#include "devtools/trials/TrialCommands.h"
#include "gui/pages/DevMenuMode.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRouting.h"

namespace {

using DevMenu::View;

// The header and tab line as the mode letter and open tab give them.
std::string Header(char letter, int tab) {
  // Both newlines at the front belong to the header. A link reads "</code,argument>label<!>": the
  // mode link carries argument -1, each tab its own index. Header('T', 2) ends its tabs with
  // Default:0, Cutscene:0 and Misc:1.
  std::string s = std::string("\n\n</106,-1>Mode:") + letter + "<!>   ";
  const char* names[3] = {"Default", "Cutscene", "Misc"};
  for (int t = 0; t < 3; ++t)
    s += "</106," + std::to_string(t) + ">" + names[t] + ":" + (t == tab ? "1" : "0") + "<!>   ";
  return s + "\n";
}

// Whether every piece appears in the text, each after the one before.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& pieces) {
  // The search for a piece starts where the last match ended, so pieces can't overlap and one
  // listed twice must appear twice. Text between two matches is not looked at.
  size_t at = 0;
  for (const std::string& piece : pieces) {
    const size_t found = text.find(piece, at);
    // A piece that stands only before the offset counts as missing too, so a wrong order fails as
    // an absent piece does.
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "missing after offset " << at << ": \"" << piece << "\"";
    at = found + piece.size();
  }
  return ::testing::AssertionSuccess();
}

// A view with a value of its own in every field the Misc tab shows.
View MiscView() {
  View v;
  // Mode 2 shows everything wherever the pointer is, so a test that takes this view as it stands
  // needs no mouse position.
  v.mode = 2;
  v.tab = 2;
  v.testEncounter = 7;
  v.batch = true;
  v.environmentLabel = "SkyDawn/Crag";
  // This text and battleText hold finished markup with their own newlines, and the Misc tab is
  // expected to carry them through unchanged.
  v.previewEntries = "\n</102>FX: PREVIEW_FX<!>\n</103>SFX: PreviewCue<!>";
  for (int i = 0; i < 13; ++i) v.scorePaths[i] = "Music/Score/Cue" + std::to_string(i) + ".ogg";
  v.battleText = "\nBATTLE LINE\n";
  v.cameraShot = 3;
  v.cameraShotName = "Spin";
  // The camera numbers show how the menu rounds to three significant digits: 12.345 reads as 12.3,
  // and 1234.5 as 1.23e+003 with a three-digit exponent.
  v.cameraEye = Vec3(1.5f, 12.345f, 1234.5f);
  v.cameraLook = Vec3(0.25f, -0.5f, 0.875f);
  return v;
}

// Each row asks the two predicates and the built text the same question, so a rule changed in one
// of them but not in the other fails here.
TEST(DevMenuText, WhatShowsForEachModeAndPointer) {
  // The rows sit on both sides of each limit. A y of 47 is still the top edge and 48 is not; an x
  // of 161 or 339 is over the column, while 160 and 340 are outside it.
  struct Case {
    int mode;
    float x, y;
    bool header, body;
  } const cases[] = {
      // "H": the header only, and only at the top edge.
      {0, 500, 300, false, false},
      {0, 250, 300, false, false},
      {0, 500, 47, true, false},
      {0, 500, 48, false, false},
      // "T": everything over the column 160..340 or at the top edge.
      {1, 500, 300, false, false},
      {1, 161, 300, true, true},
      {1, 339, 600, true, true},
      {1, 160, 300, false, false},
      {1, 340, 300, false, false},
      {1, 900, 47, true, true},
      // "S": everything, always.
      {2, 900, 700, true, true},
      {2, 10, 300, true, true},
  };
  for (const Case& c : cases) {
    View v = MiscView();
    // The body is recognised below by the Tweaks link, which belongs to the Default tab, so tab 0
    // has to be the open one.
    v.tab = 0;
    v.mode = c.mode, v.mouseX = c.x, v.mouseY = c.y;
    const std::string text = DevMenu::Text(v);
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(DevMenu::ShowsHeader(c.mode, c.x, c.y), c.header);
    EXPECT_EQ(DevMenu::ShowsBody(c.mode, c.x, c.y), c.body);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. Indexing "HTS" with the mode gives its letter, for example T for mode 1.
    EXPECT_EQ(text.rfind(Header("HTS"[c.mode], 0), 0) == 0, c.header) << text.substr(0, 120);
    EXPECT_EQ(text.find("</233>Tweaks<!>") != std::string::npos, c.body);
    if (!c.header && !c.body) EXPECT_EQ(text, "");
  }
}

// These headers are spelled out as literals, so the Header helper that the other tests compare
// against is itself held to a fixed text by the same expectations.
TEST(DevMenuText, TheHeaderNamesTheModeLetterAndMarksTheOpenTab) {
  struct Case {
    int mode, tab;
    const char* expected;
  } const cases[] = {
      {0, 0,
       "\n\n</106,-1>Mode:H<!>   </106,0>Default:1<!>   </106,1>Cutscene:0<!>   </106,2>Misc:0<!>   \n"},
      {1, 2,
       "\n\n</106,-1>Mode:T<!>   </106,0>Default:0<!>   </106,1>Cutscene:0<!>   </106,2>Misc:1<!>   \n"},
      {2, 1,
       "\n\n</106,-1>Mode:S<!>   </106,0>Default:0<!>   </106,1>Cutscene:1<!>   </106,2>Misc:0<!>   \n"},
  };
  for (const Case& c : cases) {
    View v;
    v.mode = c.mode, v.tab = c.tab;
    v.mouseX = 500, v.mouseY = 10;  // the top edge: the header shows in every mode
    const std::string text = DevMenu::Text(v);
    // Modes T and S put a body after the header, so only as many characters as the expected header
    // has are compared.
    EXPECT_EQ(text.substr(0, std::string(c.expected).size()), c.expected) << "mode " << c.mode;
  }
  // Mode "H" at the top edge: the header and nothing more.
  View v;
  // Tab 2 is open although mode H shows no body: the header still marks it, and the whole text
  // must equal the header.
  v.mode = 0, v.tab = 2, v.mouseY = 0;
  EXPECT_EQ(DevMenu::Text(v), Header('H', 2));
}

TEST(DevMenuText, TheDefaultTabInFull) {
  // The view also fills the fields of the Misc tab. As the whole text is compared, none of them
  // may turn up here; the one value this tab takes from the view is testEncounter, in "Enc: 7".
  View v = MiscView();
  v.tab = 0;
  EXPECT_EQ(DevMenu::Text(v), Header('S', 0) +
                                  "\n</233>Tweaks<!>"
                                  "\n\n\n</93> Location: Location<!>"
                                  "\n\n</92> Enc: 7<!>"
                                  "\n\n\n</120>Test Custom Battle<!>"
                                  "\n\n\n</121>Dump Progress Script<!>"
                                  "\n\n\n</36,0>PAUSE: Absolute<!>"
                                  "\n</36,2>PAUSE: Active<!>"
                                  "\n</143>Super Pause<!>"
                                  "\n\n\n\n</199,1>Step Progression<!>"
                                  "\n\n</195,1>Micro Expansion<!>"
                                  "\n\n</195,10>Micro x10<!>"
                                  "\n\n</197,10>Goto Tag<!>"
                                  "\n\n</196>Macro Expansion<!>"
                                  "\n\n</200>Step Autoplay<!>"
                                  "\n\n</201>Full Autoplay<!>");
}

// The argument of a link is the entry's place in its list, so the order of both arrays is part of
// what is checked. OUTRO, for instance, is entry 17 and must come out as "</118,17>OUTRO <!>".
TEST(DevMenuText, TheCutsceneTabListsTheCardFormsThenEveryCutscene) {
  View v;
  v.mode = 2, v.tab = 1;
  const std::string text = DevMenu::Text(v);
  const char* forms[7] = {"LONG",
                          "CHAT",
                          "RESULT",
                          "CUTSCENE_DIALOG",
                          "CUTSCENE_NARRATION",
                          "CUTSCENE_NARRATION_HEAD",
                          "CUTSCENE_FINAL"};
  const char* scenes[26] = {"INTRO_1",        "INTRO_ATTACK",          "O1_INTRO",
                            "O1_FIGHT",       "O1_RAID",               "O1_OUTRO",
                            "O1_ARRIVE",      "ORMHOLD_LAUNCH_MISSION", "ORMHOLD_LAUNCH_OUTRO",
                            "ORMHOLD_ARRIVE", "MECHANIST_ORMHOLD",     "DOMINION_ORMHOLD",
                            "ORDER_ORMHOLD",  "FINAL_VOLGAR",          "FINAL_MECHANIST",
                            "FINAL_DOMINION", "FINAL_ORDER",           "OUTRO",
                            "E1",             "E2",                    "E3",
                            "Z1",             "Z2",                    "END",
                            "END_BEST",       "UNINITIALISED"};
  std::string expected = Header('S', 1);
  // A form line starts with its newline, whereas a cutscene line below ends with "\n\r" and has a
  // space before the closing mark. The blank line between the lists comes from neither loop.
  for (int i = 0; i < 7; ++i) expected += "\n</110," + std::to_string(i) + ">Form: " + forms[i] + "<!>";
  expected += "\n\n";
  for (int i = 0; i < 26; ++i) expected += "</118," + std::to_string(i) + ">" + scenes[i] + " <!>\n\r";
  EXPECT_EQ(text, expected);
}

TEST(DevMenuText, TheMiscTabInOrder) {
  const std::string text = DevMenu::Text(MiscView());
  // InOrder allows gaps, so long lists are sampled: score cues 0 and 12 stand for the thirteen,
  // and sets A, B, D, G and H for the chapters. Within one piece every character counts, including
  // the blank lines between links.
  std::vector<std::string> pieces = {
      Header('S', 2),
      "\n\n</94>Toggle Nest<!>\n\n</104>Trigger Scavenge<!>\n\n</105>Scavenge Mode<!>"
      "\n\n</218,-1>Tap Medical<!>\n</219,1>Suicide<!>\n\n\n</220>TestDamage<!>\n\n"
      "Batch-On SkyDawn/Crag\n</113,42>Cycle Event<!>\n</2,41>Story<!>",
      "\n</102>FX: PREVIEW_FX<!>\n</103>SFX: PreviewCue<!>",
      "\n\r</122,0>Music/Score/Cue0.ogg<!>",
      "\n\r</122,12>Music/Score/Cue12.ogg<!>\n\nBATTLE LINE\n",
      "\n</95>Anim Detail<!>\n</157>GUI Editor<!>\n</144>Face Editor<!>\n</96>Motion Test<!>"
      "\n</184>World Editor<!>\n</211>Bonus Test<!>\n\n",
      "\n\n</131>Reset Combat<!>\n</132>Combat Trials<!>\n\n</133>Role Trials<!>\n"
      "\n</134>Lockstep Trials<!>\n\n</135>Simulation Trials<!>",
      "\n\n</142>[[[Threat Flat Trials]]]<!>\n\n</136>Universal Trials<!>\n\n</137>Single Trial<!>"
      "\n\n</138>[[[Gradient Trials]]]<!>\n\n</139>[[[Unit Impact Trials]]]<!>"
      "\n\n</140>[[[Unit Equip Trials]]]<!>\n\n</141>[[[Tune Enc Trials]]]<!>\n",
      "\nCHAPTERS:",
      "\n</115,0>  Set A<!>\t</116,0>Save<!>      </117,0>Load<!>   Range0",
      "\n</115,1>  Set B<!>\t</116,1>Save<!>      </117,1>Load<!>   Range1",
      "\n</115,3>  Set D<!>\t</116,3>Save<!>      </117,3>Load<!>   StormTravel",
      "\n</115,6>  Set G<!>\t</116,6>Save<!>      </117,6>Load<!>   ExpertTravel",
      "\n</115,7>  Set H<!>\t</116,7>Save<!>      </117,7>Load<!>   EndGame",
      "\n\n</112>CAM: 3 Spin<!>\nCamPos: 1.5,12.3,1.23e+003, \nCamDir: 0.25,-0.5,0.875, ",
      "\n\n</111>Fit Camera<!>\n\n\n</109>[[[Balance Threat]]]<!>\n\n\n</203>Dump Groundsites<!>\n"
      "\n\n</204>Dump Enc Power<!>\n",
  };
  EXPECT_TRUE(InOrder(text, pieces));
  // Nothing follows the last dump link while the smoke-puff generator is
  // off, and the story page's links are missing while it is not shown.
  EXPECT_EQ(text.substr(text.size() - 26), "\n\n</204>Dump Enc Power<!>\n");
  EXPECT_EQ(text.find("FLUID"), std::string::npos);
  EXPECT_EQ(text.find("Faction Sequence"), std::string::npos);
  // Thirteen score cues, 0 to 12.
  EXPECT_EQ(text.find("</122,13>"), std::string::npos);
}

// Several of the pieces run across the join of two sections, so they check the spacing there as
// well as whether a section shows.
TEST(DevMenuText, TheMiscTabsConditionalSections) {
  // The row with a scene on also sets modeMenu. It shows that the scene wins: the tool links, the
  // first trial links and the tool's own menu are all left out, and the flat trials follow the
  // battle text directly.
  struct Case {
    const char* what;
    bool storyPage, scene, modeMenu, puff;
    std::vector<std::string> present, absent;
  } const cases[] = {
      {"the story page shown", true, false, false, false,
       {"</2,41>Story<!>\n</128>Save Faction Sequence<!>\n</127>Load Faction Sequence<!>\n"
        "\n</130>Save Cell Sequence<!>\n</129>Load Cell Sequence<!>\n\n</102>FX: PREVIEW_FX<!>"},
       {}},
      {"a tool's own menu", false, false, true, false,
       {"\n</211>Bonus Test<!>\n\n\n\n</221>Load Tech<!>\n\n</142>[[[Threat Flat Trials]]]<!>",
        "</141>[[[Tune Enc Trials]]]<!>\n\nCHAPTERS:", "</112>CAM: 3 Spin<!>"},
       {"Reset Combat", "</132>", "</133>", "</134>", "</135>"}},
      {"a scene on", false, true, true, false,
       {"\n\nBATTLE LINE\n\n\n</142>[[[Threat Flat Trials]]]<!>", "CHAPTERS:"},
       {"Anim Detail", "Bonus Test", "Load Tech", "Reset Combat", "</132>"}},
      {"the smoke-puff generator on", false, false, false, true,
       {"</204>Dump Enc Power<!>\n\n\n</205>FLUID_INIT<!>\n\n\n</206>FLUID_CAPTURE<!>\n"
        "\n\n</207>FLUID_FILTER<!>\n\n\n</208>FLUID_SAVE<!>\n\n\n</209>FLUID_LOAD<!>\n"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View v = MiscView();
    v.storyPageShown = c.storyPage;
    v.sceneFlag = c.scene;
    v.anyModeMenu = c.modeMenu;
    // The flag and the text are set together here. With no scene on, the text takes the place of
    // the links from Reset Combat to Simulation Trials, and the later trials stay.
    if (c.modeMenu) v.modeMenus = "\n\n</221>Load Tech<!>";
    v.puffEditorOn = c.puff;
    // MiscView turns batch on, which the test of the whole tab reads as "Batch-On". Turning it off
    // here covers the other label, and it must show in every row.
    v.batch = false;
    const std::string text = DevMenu::Text(v);
    EXPECT_NE(text.find("\n\nBatch-Off SkyDawn/Crag\n</113,42>"), std::string::npos);
    // Each piece is searched for from the start of the text, so the order of the pieces among
    // themselves is not checked here.
    for (const std::string& piece : c.present) EXPECT_NE(text.find(piece), std::string::npos) << piece;
    for (const std::string& piece : c.absent) EXPECT_EQ(text.find(piece), std::string::npos) << piece;
  }
}

// The command through the game's own path: PostUIEvent, the player's
// command handler and the developer links the game installs at start-up.
class DevMenuCommands : public ::testing::Test {
 protected:
  // The mode and the open tab live in DevMenu and outlast a test, so each test first brings them
  // back to mode H and the Default tab.
  void SetUp() override {
    mSaved = DebugOptValue(DBG_ENABLE_DEBUG_KEYS);
    InstallDeveloperLinks();
    while (DevMenu::Mode() != 0) DevMenu::SetMode(-1);
    // An argument of 0 or more opens that tab and keeps the mode, while -1 steps the mode. The
    // loop before this line therefore has to reach mode H by steps, and this call then opens the
    // Default tab.
    DevMenu::SetMode(0);
  }
  void TearDown() override {
    while (DevMenu::Mode() != 0) DevMenu::SetMode(-1);
    DevMenu::SetMode(0);
    // One test has already removed the links itself when it gets here, so a second removal has to
    // be harmless.
    RemoveDeveloperLinks();
    SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, mSaved);
  }
  // 106 is the code in the header's links, so this posts what a click on them would: -1 for the
  // mode, 0 to 2 for a tab.
  static void Click(int argument) { PostUIEvent(UIEvent{106, argument}, 1); }
  int32_t mSaved = 1;
};

TEST_F(DevMenuCommands, TheHeaderCyclesTheModesAndTheTabsOpen) {
  // The clicks below depend on this call: without the developer codes the command is refused and
  // neither mode nor tab would change.
  EnableDeveloperCodes();
  // SetUp leaves mode H, so the first click gives T. The third wraps from S back to H, and the
  // fourth ends on T, the mode that the rest of the test relies on.
  const char expected[] = {'T', 'S', 'H', 'T'};
  for (char letter : expected) {
    Click(-1);
    EXPECT_EQ("HTS"[DevMenu::Mode()], letter);
  }
  Click(2);
  EXPECT_EQ(DevMenu::Category(), 2);
  EXPECT_EQ(DevMenu::Mode(), 1) << "a tab keeps the mode";
  Click(1);
  EXPECT_EQ(DevMenu::Category(), 1);
  // The menu the frame draws shows it: mode "T" with the pointer over the
  // column, the Cutscene tab marked.
  UpdateHoverAt(200, 400);
  // Build gathers the view itself from the current mode, tab and pointer, where Text is handed
  // one. The point (200, 400) is below the top edge, so it is the column alone that makes the menu
  // show.
  const std::string text = DevMenu::Build();
  EXPECT_EQ(text.rfind(Header('T', 1), 0), 0u) << text.substr(0, 120);
  EXPECT_NE(text.find("</118,17>OUTRO <!>"), std::string::npos);
  // Away from the column nothing is drawn in mode "T".
  UpdateHoverAt(700, 400);
  EXPECT_EQ(DevMenu::Build(), "");
}

TEST_F(DevMenuCommands, RefusedWhileTheDeveloperSwitchIsOff) {
  // With the option at 1 the command is refused. One click of each kind is tried, a mode step and
  // a tab, and both values must stay where SetUp put them.
  SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, 1);
  Click(-1);
  Click(2);
  EXPECT_EQ(DevMenu::Mode(), 0);
  EXPECT_EQ(DevMenu::Category(), 0);
}

TEST_F(DevMenuCommands, TheGameShowsItsMusicAndCameraThroughTheInstalledLinks) {
  const DevMenuLinks& links = GetDevMenuLinks();
  // These are assertions that end the test, since the text checked further down is built from what
  // the links supply.
  ASSERT_NE(links.scorePath, nullptr);
  ASSERT_NE(links.shotName, nullptr);
  ASSERT_NE(links.cameraEye, nullptr);
  EnableDeveloperCodes();
  // Two steps from H reach S, where the menu shows at any pointer position, so the place where an
  // earlier test left the pointer doesn't matter.
  Click(2);  // Misc
  Click(-1);
  Click(-1);  // "S"
  const std::string text = DevMenu::Build();
  // Score cue paths have the music's form; the shot without a rig or shot
  // is the free camera.
  EXPECT_NE(text.find("\n\r</122,0>Music/Score/"), std::string::npos);
  // This piece runs from the end of cue 0 into cue 1, so it checks the file ending and that the
  // two lines follow each other directly.
  EXPECT_NE(text.find(".ogg<!>\n\r</122,1>Music/Score/"), std::string::npos);
  EXPECT_NE(text.find("\nCamPos: "), std::string::npos);
  EXPECT_NE(text.find("\n</102>FX: "), std::string::npos);
  RemoveDeveloperLinks();
  // The links are fetched again after the removal, and an empty scorePath shows that it took
  // effect.
  EXPECT_EQ(GetDevMenuLinks().scorePath, nullptr);
}

// A tool's mode that may bring a debug menu of its own.
class ToolMode : public UIMode {
 public:
  // The menu is a plain public string, so a test can change what the tool offers between two
  // builds.
  std::string DebugText() override { return mMenu; }
  std::string mMenu;
};

TEST_F(DevMenuCommands, AnOpenToolsMenuTakesThePlaceOfTheFirstTrialLinks) {
  // Register is given the address of this object. Static storage keeps that address good for as
  // long as the mode list may hold it.
  static ToolMode tool;
  UIMode::Register(&tool, -1);
  EnableDeveloperCodes();
  Click(2);
  Click(-1);
  Click(-1);  // "S"
  // The trial links give way only when the mode is active and its menu has text. The first two
  // rows each lack one of these, and the third has both.
  struct Case {
    bool active;
    const char* menu;
    bool trialLinks;
  } const cases[] = {
      {false, "\n</221>Load Tech<!>", true},
      {true, "", true},  // an active mode without a menu appends nothing
      {true, "\n</221>Load Tech<!>", false},
  };
  for (const Case& c : cases) {
    tool.mActive = c.active;
    tool.mMenu = c.menu;
    // The menu is built anew for each row, so it must read the tool's present state and keep
    // nothing from the row before.
    const std::string text = DevMenu::Build();
    SCOPED_TRACE(std::string(c.active ? "active " : "inactive ") + c.menu);
    EXPECT_EQ(text.find("\n</131>Reset Combat<!>") != std::string::npos, c.trialLinks);
    EXPECT_EQ(text.find("</221>Load Tech<!>") != std::string::npos, !c.trialLinks);
    EXPECT_NE(text.find("\n</136>Universal Trials<!>"), std::string::npos) << "the other trials stay";
  }
  // The object outlives the test, so it is switched off as well as taken out of the list.
  tool.mActive = false;
  UIMode::Unregister(&tool);
}

}  // namespace

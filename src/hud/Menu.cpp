/*
 * Builds the full-screen menus as columns of buttons and carries out the commands for going back,
 * paging and opening links. Fill() deletes and remakes the children of the title, slot and choice
 * menus, so their entries follow the present saves and game state; help and story get a single
 * element at construction, which Fill() leaves alone. Buttons are first added at a provisional
 * place, and a layout step then positions them by their order among the children. The order of
 * adding is therefore the order on screen, and whatever stands outside the column must be added
 * after the layout.
 */
#include "hud/Menu.h"

#include <algorithm>

#include "battle/RArena.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/CutsceneControl.h"
#include "events/EventCodes.h"
#include "gui/text/MarkupStyles.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/HelpScreen.h"
#include "gui/widgets/HelpTopics.h"
#include "gui/widgets/Story.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "hud/HUD.h"
#include "hud/SaveSlots.h"
#include "hud/ShellLinks.h"
#include "platform/os/Shell.h"
#include "strategy/difficulty/Difficulty.h"
#include "worldmap/scavenging/RScav.h"

namespace {

const TitleVariant kVariants[3] = {
    {"GUI/Background0.png", 9, true, false},
    {"GUI/Background1.png", 8, false, true},
    {"GUI/Background2.png", 8, true, true},
};

constexpr const char* kWebSite = "https://ormhold.example/";
constexpr const char* kCommunityPage = "https://ormhold.example/community";
constexpr const char* kEmptySlotLabel = "--- EMPTY SLOT ---";
constexpr const char* kDamagedSlotLabel = "--- DAMAGED SLOT ---";

float W() { return float(UIScreenSize.w); }
float H() { return float(UIScreenSize.h); }

void DeleteChildren(UIRect& element) {
  while (!element.children.empty()) {
    // The child leaves the list before it is deleted, so the list never holds a dead pointer and
    // the loop comes to an end.
    UIRect* child = element.children.back();
    element.RemoveChild(child);
    delete child;
  }
}

}  // namespace

// The clamp keeps the index inside the table of three whatever number the shell reports.
const TitleVariant& GetTitleVariant() { return kVariants[std::clamp(ShellTitleVariant(), 0, 2)]; }

// Each test is a veto, and saving is allowed only when none applies. FillTitle asks this when the
// menu is filled, so a menu left standing keeps its earlier answer until the next Fill().
bool CanSaveNow() {
  // The live arena's battle record stands from the battle's start through
  // the won site's expedition; its tactical view is on while it holds a
  // location.
  const RArena* live = RArena::GetAt(0);
  if (live && (live->mBattle || live->mLiveFlag)) return false;
  // A trial's battles are no game of the player's: nothing of them is saved.
  for (int i = 0; i < RArena::kCount; ++i)
    if (const RArena* arena = RArena::GetAt(i); arena && arena->mSimulationFlag) return false;
  if (RScav::Get().Running()) return false;
  // Nor while a cutscene plays over the game. One waiting in the background
  // (the opening waits there for the true mission, as long as the player
  // takes) does not hold saves back; a save never keeps a cutscene.
  if (IsCutsceneBlocking()) return false;
  return true;
}

// Gives the first topic whose title contains "Credits", matched with its capital. Without a topic
// list or a match the result is -1, and FillTitle then leaves the button out.
int CreditsTopic() {
  HelpTopicList* help = HelpTopicList::Get();
  if (!help) return -1;
  for (int i = 0; i < help->TopicCount(); ++i)
    if (HelpTopic* topic = help->Topic(i); topic && topic->mTitle.find("Credits") != std::string::npos) return i;
  return -1;
}

// mIndex has to be set before OnCreate, which chooses the content by it.
Menu::Menu(int index) : mIndex(index) { OnCreate(); }

UIButton* Menu::AddButton(const std::string& label, int code, int argument) {
  auto* button = new UIButton(label, code, argument);
  button->mLargeText = true;
  button->mDoubleText = true;
  // A provisional place: CentreColumn keeps this x and replaces y, while LayoutTitleColumn
  // replaces both.
  button->SetRect(W() / 2 - 175, H() / 2, 250, 48);
  AddChild(button);
  return button;
}

UIButton* Menu::AddLevelButton(const std::string& label, int code, int argument) {
  auto* button = new UILevelButton(label, code, argument);
  button->mDoubleText = true;
  button->SetRect(W() / 2 - 100, H() / 2, 200, 48);
  AddChild(button);
  return button;
}

void Menu::OnCreate() {
  if (mIndex == HELP) {
    auto* help = new InterfaceHelp;
    help->SetRect(0, 0, W(), H());
    AddChild(help);
  } else if (mIndex == STORY) {
    auto* story = new UIStory;
    story->SetRect(0, 0, W(), H());
    AddChild(story);
  }
}

void Menu::Fill() {
  switch (mIndex) {
    case MAIN:
    case INGAME:
      DeleteChildren(*this);
      FillTitle();
      break;
    case LOAD:
    case SAVE:
      DeleteChildren(*this);
      FillSlots(mIndex == SAVE);
      break;
    case DIFFICULTY:
    case TRAINING:
      DeleteChildren(*this);
      FillChoices();
      break;
    default:
      break;
  }
}

void Menu::FillTitle() {
  if (mIndex == MAIN) {
    AddButton("New Game", START_GAME, -1);
    AddButton("Load Game", SHOW_MENU, LOAD);
    AddButton("Options", SHOW_OPTIONS, -1);
    AddButton("Help", SHOW_MENU, HELP);
    if (const int credits = CreditsTopic(); credits >= 0) AddButton("Credits", HELP_ITEM, credits);
    AddButton("Quit", QUIT_GAME, -1);
  } else {
    AddButton("Continue", SHOW_MENU, -1);
    // One test governs both entries: while saving is barred, loading is not offered in the game
    // either.
    if (CanSaveNow()) {
      AddButton("Load Game", SHOW_MENU, LOAD);
      AddButton("Save Game", SHOW_MENU, SAVE);
    }
    AddButton("Options", SHOW_OPTIONS, -1);
    AddButton("Help", SHOW_MENU, HELP);
    AddButton("Quit to Menu", SHOW_MENU, MAIN);
  }
  // The layout must come first. It places every child, so a logo or version text added earlier
  // would be pulled into the button column, and AddTitleBlock takes its bearings from the first
  // button's final x.
  LayoutTitleColumn();
  AddTitleBlock();
}

void Menu::FillSlots(bool save) {
  SlotCatalogue rows;
  ReadSlotCatalogue(rows);
  for (const SaveSlotInfo& row : rows) {
    // Quick and automatic saves can be loaded from the list but not chosen as the target of a
    // manual save.
    if (save && (IsQuickSaveSlot(row.slot) || IsAutoSaveSlot(row.slot))) continue;
    UIFileButton* button = nullptr;
    if (row.used) {
      button = new UIFileButton(row.name, save ? SAVE_GAME : LOAD_GAME, row.slot);
      button->mInfo = row.description;
    } else if (save) {
      // A damaged file may be saved over like an empty slot.
      button = new UIFileButton(row.damaged ? kDamagedSlotLabel : kEmptySlotLabel, SAVE_GAME, row.slot);
    } else {
      // One label for a free slot in both lists; a damaged one in a red that
      // reads on the dark row.
      button = new UIFileButton(UIColourTag(row.damaged ? 9 : 3) + "\t" +
                                    (row.damaged ? kDamagedSlotLabel : kEmptySlotLabel) + "<#>",
                                -1, -1);
    }
    // Read before AddChild, so the first button is row 0 and skipped slots leave no gap in the
    // numbering.
    button->mRow = int(children.size());
    button->mDoubleText = true;
    button->SetRect(W() / 2 - 400, H() / 2, 800, 48);
    AddChild(button);
  }
  AddButton("Cancel", MENU_BACK, -1);
  CentreColumn();
  // Needs the centred positions, so it follows CentreColumn.
  KeepBelowHotkeyBar();
}

void Menu::KeepBelowHotkeyBar() {
  // The bar is drawn with the seventh row, one row high from the top edge.
  if (children.size() <= 6 || children.front()->y >= kHotkeyBarBottom) return;
  // The whole column moves by the first row's shortfall, which keeps the spacing between rows; a
  // long list may reach further down for it.
  const float shift = kHotkeyBarBottom - children.front()->y;
  for (UIRect* child : children) child->y += shift;
}

void Menu::FillChoices() {
  std::vector<UIButton*> choices;
  if (mIndex == DIFFICULTY) {
    for (int level = 0; level < DifficultyCount(); ++level) choices.push_back(new UIDifficultyButton(level));
  } else {
    choices.push_back(new UITutorialsButton(0, "Show Tutorial", "Display Training Materials In-Game"));
    choices.push_back(new UITutorialsButton(1, "Free Play", "Skip Training for a Streamlined Game"));
  }
  for (UIButton* button : choices) {
    button->mLargeText = true;
    button->mDoubleText = true;
    button->SetRect(W() / 2 - 175, H() / 2, 250, 48);
    AddChild(button);
  }
  AddButton("Cancel", MENU_BACK, -1);
  CentreColumn();
  // Overwrites the heights CentreColumn has just set and keeps the rest.
  SpaceChoices();
}

void Menu::SpaceChoices() {
  // Everything but the last child counts as a choice, so "Cancel" must be added last, and the list
  // must not be empty or the unsigned subtraction would wrap.
  const size_t n = children.size() - 1;
  // Choices stand 120 apart around the middle: two of them on a screen 720 high get y 240 and 360.
  // "Cancel" goes to the bottom edge instead.
  for (size_t i = 0; i < n; ++i) children[i]->y = (float(i) - float(n) * 0.5f) * 120.0f + H() / 2;
  children.back()->y = H() - 48;
}

void Menu::LayoutTitleColumn() {
  const TitleVariant& variant = GetTitleVariant();
  const size_t n = children.size();
  for (size_t i = 0; i < n; ++i) {
    UIRect* child = children[i];
    // Counts up from the bottom, so the last button ends 96 above the screen's edge however many
    // there are: with six on a screen 720 high the first is at 336 and the last at 576.
    child->y = H() - 96 - 48.0f * float(n - i);
    // On the left the column starts at x 46. On the right its edge is 146 from the screen's, or 82
    // in variant 1.
    if (!variant.buttonsRight)
      child->x = 96 - 50;
    else
      child->x = W() - child->width - 146 + (ShellTitleVariant() == 1 ? 64.0f : 0.0f);
  }
}

void Menu::CentreColumn() {
  const float n = float(children.size());
  // Centres the column as a block: five rows on a screen 720 high run from y 240 to 480, around
  // 360.
  for (size_t i = 0; i < children.size(); ++i) children[i]->y = (float(i) - n / 2) * 48.0f + H() / 2;
}

void Menu::AddTitleBlock() {
  if (children.empty()) return;
  const UIRect* first = children.front();
  const float w1 = first->width, x1 = first->x;
  const TitleVariant& variant = GetTitleVariant();

  // The logo's size follows the button width: 250 gives 562.5 by 281.25. On the left its centre is
  // at 96 + 125 + 93.75 = 314.75, and on the right at the same distance from the other edge.
  const float L = 2.25f * w1;
  const float c = variant.logoRight ? W() - w1 / 2 - 96 - L / 6 : 96 + w1 / 2 + L / 6;
  auto* logo = new UIImage;
  logo->mImage = "GUI/titleimage4.png";
  // The centre is 96 below the top edge, so at that size the top of the image lies about 45 pixels
  // above the screen.
  logo->SetRect(c - L / 2, 96 - L / 4, L, L / 2);
  AddChild(logo);

  auto* version = new InterfaceCentreAlignedText;
  version->mText = "<#ffff>Ormhold v1.01<#>";
  version->SetRect(x1 + w1 / 2 + 50, H() - 18, 400, 24);
  AddChild(version);

  if (mIndex == MAIN) {
    UIButton* site = AddButton(kWebSite, GOTO_WEBSITE, -1);
    site->mPlate = false;
    // Added after the column was laid out, so this place is final and replaces the one AddButton
    // gave.
    site->SetRect(x1 + w1 / 2 + 50 - 250, H() - 82, 450, 48);
  }
}

bool Menu::OnCommand(const UIEvent& event) {
  HUD* hud = HUD::Get();
  switch (event.code) {
    case MENU_BACK:
      // Goes to the menu to return to if there is one; 0 counts as a menu, hence the test for
      // negative. Otherwise a stopped game leads to the main menu, and a running one to no menu at
      // all.
      if (hud->ReturnMenu() >= 0)
        hud->ShowMenu(hud->ReturnMenu());
      else
        hud->ShowMenu(ShellGameStopped() ? MAIN : -1);
      return true;
    case MENU_NEXT: {
      HelpTopicList* help = HelpTopicList::Get();
      // On the last topic, or without a topic list, going on acts as going back: with ten topics
      // and mCurrent 9, 10 < 10 fails.
      if (help && help->mCurrent + 1 < help->TopicCount()) {
        InterfaceHelp::ShowTopic(help->mCurrent + 1);
        return true;
      }
      return OnCommand(UIEvent{MENU_BACK, -1});
    }
    case GOTO_WEBSITE:
      os::OpenInDesktop(kWebSite);
      return true;
    case BETA_FEEDBACK:
      os::OpenInDesktop(kCommunityPage);
      return true;
    case OPTION_NEXT:
      NextStoryPage();
      return true;
    case OPTION_SKIP:
      SkipStory();
      return true;
    default:
      // False tells the caller that the command was not handled here.
      return false;
  }
}

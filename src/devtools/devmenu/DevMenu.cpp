/*
 * Builds the developer menu's text purely from a View, keeping no changing state between calls.
 * Text settles the mode, asks ShowsHeader and ShowsBody what the pointer reveals, then has the
 * open tab's function append to the one output string. The tab functions write their links through
 * AppendLink, directly or from constant tables through AppendRows. The order of appending is the
 * order on screen, so moving a block here moves it in the menu.
 */
#include "devtools/devmenu/DevMenu.h"

#include "core/math/NumberText.h"
#include "cutscenes/CutsceneControl.h"
#include "events/EventCodes.h"
#include "events/messages/EventMessage.h"
#include "strategy/base/Player.h"

namespace DevMenu {

namespace {

// One command link: the separator text before it, its lead, its event code,
// an argument when hasArgument is set, and the piece that follows (which
// begins with "," and an argument, or with ">" and the label).
struct LinkRow {
  const char* separator;
  const char* lead;
  int code;
  bool hasArgument;
  // Ignored unless hasArgument is set. A row may carry its argument in the piece instead: the two
  // MICRO_EXPANSION rows share a code and send 1 and 10 that way.
  int argument;
  const char* piece;
};

void AppendLink(std::string& out, const char* lead, int code, const std::string& piece) {
  out += lead;
  out += std::to_string(code);
  out += piece;
}

// Prefixes the piece with a comma and the argument, then leaves the rest to the shorter overload:
// code 106 with argument 2 is written as 106,2 and the piece follows.
void AppendLink(std::string& out, const char* lead, int code, int argument, const std::string& piece) {
  AppendLink(out, lead, code, "," + std::to_string(argument) + piece);
}

void AppendRows(std::string& out, const LinkRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const LinkRow& row = rows[i];
    out += row.separator;
    if (row.hasArgument)
      AppendLink(out, row.lead, row.code, row.argument, row.piece);
    else
      AppendLink(out, row.lead, row.code, row.piece);
  }
}

// Takes the row count from the array's type, so a table can grow without a count to update.
template <size_t N>
void AppendRows(std::string& out, const LinkRow (&rows)[N]) {
  AppendRows(out, rows, N);
}

constexpr const char* kTabNames[3] = {"Default", "Cutscene", "Misc"};

// The mode indexes the three letters directly, so it must be 0 to 2; Text ensures that before
// calling. A tab outside 0 to 2 merely leaves the three tabs marked 0.
void AppendHeader(std::string& out, int mode, int tab) {
  // The mode link sends -1 and the tab links send 0 to 2, so one event code serves both and the
  // argument tells them apart.
  AppendLink(out, "\n\n</", DEBUG_BUTTONS, std::string(",-1>Mode:") + "HTS"[mode] + "<!>   ");
  for (int t = 0; t < 3; ++t)
    AppendLink(out, "</", DEBUG_BUTTONS, t, std::string(">") + kTabNames[t] + ":" + (t == tab ? "1" : "0") + "<!>   ");
  out += "\n";
}

void AppendDefaultTab(std::string& out, const View& view) {
  AppendLink(out, "\n</", TWEAK_TOGGLE, ">Tweaks<!>");
  out += "\n\n";
  AppendLink(out, "\n</", CT_TOGGLE_LOCATION, "> Location: Location<!>");
  out += "\n";
  AppendLink(out, "\n</", CT_CYCLE_LOCATION, "> Enc: " + std::to_string(view.testEncounter) + "<!>");
  // The auto-play links post codes the auto-play controller takes.
  static const LinkRow kRows[] = {
      {"\n\n", "\n</", TEST_CUSTOM_BATTLE, false, 0, ">Test Custom Battle<!>"},
      {"\n\n", "\n</", DUMP_PROGRESS, false, 0, ">Dump Progress Script<!>"},
      {"\n\n", "\n</", SET_GAME_SPEED, true, 0, ">PAUSE: Absolute<!>"},
      {"", "\n</", SET_GAME_SPEED, true, 2, ">PAUSE: Active<!>"},
      {"", "\n</", SUPER_PAUSE, false, 0, ">Super Pause<!>"},
      {"\n\n", "\n\n</", STEP_PROGRESSION, false, 0, ",1>Step Progression<!>"},
      {"", "\n\n</", MICRO_EXPANSION, false, 0, ",1>Micro Expansion<!>"},
      {"", "\n\n</", MICRO_EXPANSION, false, 0, ",10>Micro x10<!>"},
      {"", "\n\n</", GOTO_EXPANSION, false, 0, ",10>Goto Tag<!>"},
      {"", "\n\n</", MACRO_EXPANSION, false, 0, ">Macro Expansion<!>"},
      {"", "\n\n</", STEP_AUTOPLAY, false, 0, ">Step Autoplay<!>"},
      {"", "\n\n</", FULL_AUTOPLAY, false, 0, ">Full Autoplay<!>"},
  };
  AppendRows(out, kRows);
}

// Both loops include their upper bound: 7 form links, then 26 cutscene links, each labelled by a
// name lookup on its number.
void AppendCutsceneTab(std::string& out) {
  for (int form = 0; form <= 6; ++form)
    AppendLink(out, "\n</", FORM_TYPE, form, ">Form: " + MessageFormName(form) + "<!>");
  out += "\n\n";
  for (int id = 0; id <= 25; ++id)
    AppendLink(out, "</", TRIGGER_CUTSCENE, id, std::string(">") + CutsceneName(id) + " <!>\n\r");
}

std::string CameraLine(const char* label, const Vec3& v) {
  return std::string(label) + FloatToString(v.x, 3) + "," + FloatToString(v.y, 3) + "," + FloatToString(v.z, 3) +
         ", ";
}

// The view's previewEntries, battleText and modeMenus are appended as they come, so they must
// bring their own line breaks and link markup.
void AppendMiscTab(std::string& out, const View& view) {
  static const LinkRow kTools[] = {
      {"", "\n\n</", CT_TOGGLE_NEST, false, 0, ">Toggle Nest<!>"},
      {"", "\n\n</", CT_SCAVENGE, false, 0, ">Trigger Scavenge<!>"},
      {"", "\n\n</", CT_SCAVENGE_MODE, false, 0, ">Scavenge Mode<!>"},
      {"\n", "\n</", TAP_MEDICAL, false, 0, ",-1>Tap Medical<!>"},
      {"", "\n</", SUICIDE, false, 0, ",1>Suicide<!>"},
      {"\n", "\n\n</", TEST_DAMAGE, false, 0, ">TestDamage<!>\n\n"},
  };
  AppendRows(out, kTools);
  out += view.batch ? "Batch-On" : "Batch-Off";
  out += " " + view.environmentLabel;
  AppendLink(out, "\n</", CYCLE_EVENT, 42, ">Cycle Event<!>");
  AppendLink(out, "\n</", SHOW_PANEL, 41, std::string(">") + PageShortName(26) + "<!>");
  if (view.storyPageShown) {
    static const LinkRow kStory[] = {
        {"", "\n</", FAC_SEQ_SAVE, false, 0, ">Save Faction Sequence<!>"},
        {"", "\n</", FAC_SEQ_LOAD, false, 0, ">Load Faction Sequence<!>"},
        {"\n", "\n</", FAC_CELL_SAVE, false, 0, ">Save Cell Sequence<!>"},
        {"", "\n</", FAC_CELL_LOAD, false, 0, ">Load Cell Sequence<!>"},
    };
    AppendRows(out, kStory);
    out += "\n";
  }
  // The effect and sound preview choices (CT_CYCLE_FX, CT_CYCLE_SFX) sit
  // with the other previews, before the score cues.
  out += view.previewEntries;
  // Cues 0 to 12 match the 13 entries of scorePaths; a higher bound would read past the array. An
  // empty path gives a link with no label that still sends its cue.
  for (int cue = 0; cue <= 12; ++cue)
    AppendLink(out, "\n\r</", PLAY_TRACK, cue, ">" + view.scorePaths[cue] + "<!>");
  out += "\n";
  out += view.battleText;

  // A set scene flag drops the editors, the open tools' menus and the first trials together; the
  // trials table after this block is appended either way.
  if (!view.sceneFlag) {
    static const LinkRow kEditors[] = {
        {"", "\n</", CT_TOGGLE_ANIM_DETAIL, false, 0, ">Anim Detail<!>"},
        {"", "\n</", GUI_EDITOR, false, 0, ">GUI Editor<!>"},
        {"", "\n</", FACE_EDITOR, false, 0, ">Face Editor<!>"},
        {"", "\n</", CT_TOGGLE_MOTION_TEST, false, 0, ">Motion Test<!>"},
        {"", "\n</", WORLD_EDITOR, false, 0, ">World Editor<!>"},
        {"", "\n</", TEST_BONUS, false, 0, ">Bonus Test<!>"},
    };
    AppendRows(out, kEditors);
    out += "\n\n";
    // An open tool's own menu takes the place of the first trial links.
    out += view.modeMenus;
    // Tests the flag and not the string, so code that fills a View must keep the two in step, as
    // Gather does by deriving anyModeMenu from modeMenus.
    if (!view.anyModeMenu) {
      static const LinkRow kFirstTrials[] = {
          {"\n", "\n</", RESET_COMBAT, false, 0, ">Reset Combat<!>"},
          {"", "\n</", COMBAT_TRIALS, false, 0, ">Combat Trials<!>\n"},
          {"", "\n</", ROLE_TRIALS, false, 0, ">Role Trials<!>\n"},
          {"", "\n</", LOCKSTEP_TRIALS, false, 0, ">Lockstep Trials<!>"},
          {"\n", "\n</", SIMULATION_TRIALS, false, 0, ">Simulation Trials<!>"},
      };
      AppendRows(out, kFirstTrials);
    }
  }
  static const LinkRow kTrials[] = {
      {"\n", "\n</", THREATFLAT_TRIALS, false, 0, ">[[[Threat Flat Trials]]]<!>"},
      {"\n", "\n</", UNIVERSAL_TRIALS, false, 0, ">Universal Trials<!>"},
      {"\n", "\n</", SINGLE_TRIAL, false, 0, ">Single Trial<!>"},
      {"\n", "\n</", GRADIENT_TRIALS, false, 0, ">[[[Gradient Trials]]]<!>"},
      {"\n", "\n</", UNITIMPACT_TRIALS, false, 0, ">[[[Unit Impact Trials]]]<!>"},
      {"\n", "\n</", UNITEQUIP_TRIALS, false, 0, ">[[[Unit Equip Trials]]]<!>"},
      {"\n", "\n</", TUNEENC_TRIALS, false, 0, ">[[[Tune Enc Trials]]]<!>"},
  };
  AppendRows(out, kTrials);
  out += "\n";

  static const char* const kChapters[8] = {"Range0", "Range1",      "Refuel",       "StormTravel",
                                           "Range2", "Spire", "ExpertTravel", "EndGame"};
  out += "\nCHAPTERS:";
  for (int i = 0; i < 8; ++i) {
    // The cast is needed because 'A' + i is an int, which cannot be added to a std::string. For i
    // = 2 the row offers Set C, Save and Load, each sending 2, and ends with Refuel.
    AppendLink(out, "\n</", SET_CHAPTER, i, std::string(">  Set ") + char('A' + i) + "<!>");
    AppendLink(out, "\t</", SAVE_CHAPTER, i, ">Save<!>   ");
    AppendLink(out, "   </", LOAD_CHAPTER, i, ">Load<!>   ");
    out += kChapters[i];
  }

  AppendLink(out, "\n\n</", CYCLE_CAM,
             ">CAM: " + std::to_string(view.cameraShot) + " " + view.cameraShotName + "<!>");
  out += CameraLine("\nCamPos: ", view.cameraEye);
  out += CameraLine("\nCamDir: ", view.cameraLook);

  static const LinkRow kDumps[] = {
      {"", "\n\n</", FIT_CAMERA, false, 0, ">Fit Camera<!>\n"},
      {"", "\n\n</", BALANCE_THREAT, false, 0, ">[[[Balance Threat]]]<!>\n"},
      {"", "\n\n</", DUMP_GROUNDSITES, false, 0, ">Dump Groundsites<!>\n"},
      {"", "\n\n</", DUMP_ENC_POWER, false, 0, ">Dump Enc Power<!>\n"},
  };
  AppendRows(out, kDumps);
  if (view.puffEditorOn) {
    static const LinkRow kFluid[] = {
        {"", "\n\n</", FLUID_INIT, false, 0, ">FLUID_INIT<!>\n"},
        {"", "\n\n</", FLUID_CAPTURE, false, 0, ">FLUID_CAPTURE<!>\n"},
        {"", "\n\n</", FLUID_FILTER, false, 0, ">FLUID_FILTER<!>\n"},
        {"", "\n\n</", FLUID_SAVE, false, 0, ">FLUID_SAVE<!>\n"},
        {"", "\n\n</", FLUID_LOAD, false, 0, ">FLUID_LOAD<!>\n"},
    };
    AppendRows(out, kFluid);
  }
}

// The column's bounds are strict and the top edge is inclusive: at y = 300, x = 160 is outside and
// x = 161 inside, while y = 47 counts at any x. The column has no lower end.
bool Near(int mode, float x, float y) { return mode == 2 || (x > 160.0f && x < 340.0f) || y <= 47.0f; }

}  // namespace

// In mode 1 header and body share one test, so they come and go together. With the pointer at
// (200, 300), mode 0 shows nothing and mode 1 shows both.
bool ShowsHeader(int mode, float x, float y) {
  return (mode == 1 && Near(mode, x, y)) || (mode == 0 && y <= 47.0f) || mode == 2;
}

bool ShowsBody(int mode, float x, float y) { return mode == 2 || (mode == 1 && Near(mode, x, y)); }

std::string Text(const View& view) {
  std::string out;
  // An unknown mode such as 3 or -1 becomes 0, which also keeps the letter lookup in AppendHeader
  // within bounds.
  const int mode = view.mode >= 0 && view.mode <= 2 ? view.mode : 0;
  if (ShowsHeader(mode, view.mouseX, view.mouseY)) AppendHeader(out, mode, view.tab);
  if (!ShowsBody(mode, view.mouseX, view.mouseY)) return out;
  switch (view.tab) {
    case 0:
      AppendDefaultTab(out, view);
      break;
    case 1:
      AppendCutsceneTab(out);
      break;
    case 2:
      AppendMiscTab(out, view);
      break;
    // Unlike the mode, a bad tab is not corrected: the text ends after the header, whose tab links
    // still offer the valid ones.
    default:
      break;
  }
  return out;
}

}  // namespace DevMenu

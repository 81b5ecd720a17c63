/*
 * Turns a tooltip's id and argument into marked-up text and paints it in a framed box. Build is
 * the entry: when a rebuild is flagged it has Compose choose the text and a placement rule, then
 * it resolves that rule to an anchor. Draw measures the text, PlaceBox fits a padded box round it
 * and keeps it above the bottom edge, and FlipsLeft decides on which side of the anchor it lies.
 * An empty text is the common way to say that there is nothing to show. Positions switch between
 * pixels, with y down, and screen units, with y up.
 */
#include "hud/TooltipText.h"

#include <cmath>

#include "battle/FirstAid.h"
#include "battle/Formations.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "core/math/ScreenCoords.h"
#include "core/tweaks/Tweaks.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/panels/GuiPanel.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIPanel.h"
#include "hud/BattleCasualties.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/HudTextPieces.h"
#include "hud/HudTexts.h"
#include "hud/Loadouts.h"
#include "hud/ShellLinks.h"
#include "hud/TimeBar.h"
#include "hud/TooltipRequest.h"
#include "render/gfx/Gfx.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/texts/BaseTexts.h"
#include "worldmap/WorldMapTexts.h"
#include "strategy/crew/CrewManager.h"
#include "screens/CrewStatusTexts.h"
#include "screens/ItemTooltips.h"
#include "screens/MapPanelTexts.h"
#include "screens/ModuleTexts.h"
#include "screens/StatusTips.h"
#include "strategy/crew/CrewTexts.h"
#include "strategy/crew/PerkList.h"
#include "strategy/insights/Insight.h"
#include "worldmap/scavenging/RScav.h"

namespace TooltipText {

namespace {

std::string Title(const std::string& t) { return MarkupTitle(t); }
std::string Heading(const std::string& t) { return MarkupHeading(t); }
std::string Highlight(const std::string& t) { return MarkupHighlight(t); }
std::string Icon(int n) { return MakeSmallIconTag(n); }

std::string Hint(int id, int arg) { return EventHintLine(id, arg); }
// The separator is added only when there is a hint, so a text without one doesn't end in blank
// lines.
std::string Opt(int id, int arg) {
  const std::string h = Hint(id, arg);
  return h.empty() ? h : "\n\r" + h;
}

// Without a crew manager or a matching perk the text is empty and Build draws nothing. The
// requirement line is left out when the perk has no requirements.
std::string PerkText(int index) {
  const CrewManager* crew = CrewManager::Get();
  const Perk* perk = crew ? crew->PerkAt(index) : nullptr;
  if (!perk) return "";
  std::string text = Title(ToUpper(perk->mName)) + "\n\r" + perk->mDescription;
  const std::string needs = PerkRequirementText(*perk);
  if (!needs.empty()) text += "\n\r" + needs;
  return text + "\n\r" + perk->mEffects + "\n";
}

std::string InsightText(int row) {
  const Insight* insight = InsightAt(row);
  if (!insight) return "";
  // The internal name stands in when no pretty name is set.
  return Title(ToUpper(insight->mPrettyName.empty() ? insight->mName : insight->mPrettyName)) + "\n\r" +
         insight->mTip + "\n\r" + insight->DescribeLevels();
}

std::string TutorialProgressText() {
  int p = 1;
  if (const TutorialMgr* tutorial = TutorialMgr::Get()) {
    const auto [done, total] = tutorial->Progress();
    if (total > 0) p = int(float(done) / float(total) * 100.0f);
  }
  // The figure stays within 1 to 99, so a finished tutorial shows 99% and one not begun, or not
  // present, shows 1%. Three steps of eight give 37.5, cut to 37.
  p = std::clamp(p, 1, 99);
  return Title("TUTORIAL") + "\n\r" + Heading("Completed:\t") + "<b1>" + std::to_string(p) + "%<b0>\n\r";
}

// The move-order block that the order chooser and the move buttons share,
// ending in its last separator.
std::string MoveOrderBlock(const char* last) {
  return Highlight("Hold and drag to set Formation direction") + "\n\n\r" +
         ActionHintLine(11, "Attack Move" + Highlight(" Move and engage enemy. (AI movement after contact)")) +
         "\n\r" + ActionHintLine(689, "Guard Move" + Highlight(" Move and stay fixed at destination")) + "\n\r" +
         Highlight("(OR Hold SHIFT+") + Icon(11) + Highlight(" for Guard Move)") + "\n\r" + "\n" +
         ActionHintLine(12, "Deselect" + Highlight(" Stop issuing orders")) + last;
}

std::string CommandLines(int c) {
  return Heading(Icon(CombatActionIcon(c)) + " " + CombatActionName(c)) + "\n\r" + Highlight(CombatActionText(c)) +
         "\n\r";
}

// Tactic chooser options are combat actions 2..12; other ids have no
// setting to name and show nothing.
std::string CommandText(int c) {
  if (c < 2 || c > 12) return "";
  // Slots count from 1 and setting names from 0, hence slot - 1. Only the first three slots add
  // the action's own lines, which matches the s < 3 test in OrderChoiceText.
  const int slot = ActionSlotOfCommand(c);
  std::string text = Title(ToUpper(FireteamSettingName(slot - 1))) + "\n\r";
  if (slot <= 3) text += CommandLines(c);
  return text;
}

// The argument packs two numbers: the setting in the low byte and the fireteam above it. 515 is 2
// * 256 + 3, so it asks for setting 3 of fireteam 2. Both are range-checked before they index the
// squad row, and a bad one gives an empty text.
std::string OrderChoiceText(int arg) {
  const int s = arg & 255;
  if (s > 3) return "";
  const int f = arg >> 8;
  if (f < 0 || f >= RBattlefield::kSquadCount) return "";
  // The setting the fireteam's record holds for this chooser.
  const int v = RBattlefield::SquadRow(f)[s];
  std::string text = Title(ToUpper(FireteamSettingName(s))) + "\n\r";
  // The meaning of v depends on the setting: for 0 to 2 it is a combat action, for 3 a formation,
  // which also brings the move-order help.
  if (s < 3) text += CommandLines(v);
  if (s == 3)
    text += Heading(Icon(FormationId(v)) + " " + FormationName(v)) + "\n\r" +
            Heading("Click on Map to Order Movement") + "\n\r" + MoveOrderBlock("\r");
  return text + "\n" + ActionHintLine(11, std::string("Choose ") + FireteamSettingName(s));
}

std::string FireteamText(int arg) {
  if (arg < 0 || arg > 9) return "";
  // Fireteams count from 0 but their keys follow the digit row: 0 to 8 use keys 1 to 9, and the
  // tenth, 9, uses key 0.
  const int key = arg == 9 ? 0 : arg + 1;
  return Title(ToUpper("FIRETEAM")) + "\n\r" + Heading("Shortcut Key: ") + " " + UIColourTag(5) + "<b1>" +
         std::to_string(key) + "<b0><#>\n\r" + Highlight("Select a Fireteam to issue a move order.") + "\n\r" +
         Highlight("<b1>Drag Units to change Fireteam<b0>.") + "\n\r";
}

// Handles the same four levels as TimeBar::kLevels. Level 2 has no button there and gets no text
// here.
std::string SpeedButtonText(int level) {
  switch (level) {
    case 1: return "<#F93><b1>Pause<b0><#>\nKeystroke: <b1>Space<b0>\n(Toggle)";
    case 3: return "<#F93><b1>Slow Time<b0><#>\nKeystroke: <b1>Space<b0>\n(Toggle)";
    case 4: return "<#F93><b1>Advance to Event<b0><#>\nKeystroke: <b1>Ctrl<b0>\n(Toggle)";
    case 5: return "<#F93><b1>Fast Time<b0><#>\nKeystroke: <b1>Hold TAB<b0>";
    default: return "";
  }
}

// True while the HUD's rename box is the modal target. Compose uses it to hold back the "change
// name" tooltip during typing.
bool RenameActive() {
  const CModalMgr* modal = CModalMgr::Get();
  HUD* hud = HUD::Get();
  return modal && hud && modal->Target() == &hud->Rename();
}

// A top-bar tab, asked for with its tab group: the group's own summary.
std::string PageTabTooltip(int group) { return CPlayer::Get().GroupSummary(group); }

std::string Fallback(int id, int arg) {
  return "I am tooltip\nnumber " + std::to_string(id) + "\nid " + std::to_string(arg);
}

}  // namespace

// Returns the text and fills in where it goes. The placement is reset first, so a case that
// doesn't call pointer() keeps the default rule and nothing carries over from an earlier tooltip.
// The placement is set even when the text comes back empty, which is harmless because Build then
// skips drawing.
std::string Compose(int id, int arg, Placement& at) {
  using P = Placement;
  // A zero offset selects the plain pointer rule; any other selects the offset rule. The offsets
  // are in pixels, and Build converts the anchor to pixels before adding them.
  auto pointer = [&](float dx = 0, float dy = 0) {
    at.rule = (dx == 0 && dy == 0) ? P::POINTER : P::POINTER_OFFSET;
    at.dx = dx, at.dy = dy;
  };
  at = Placement{};
  switch (id) {
    case 5:
      pointer(12, 0);
      return CellTooltip(arg);
    case 14: return SpeedButtonText(arg);
    case 21: pointer(); return "Close Panel\n\r<#888>(Right-Click Anywhere " + Icon(12) + ")<#>";
    case 23: return Tweaks::Get().KeyBindingsText(arg);
    case 24: pointer(); return TechItem::ProjectTooltip(arg);
    case 25: {
      pointer();
      const TechItem* item = TechAt(arg);
      if (!item || !item->NeedsModuleAlert()) return "";
      return "Construct " + UIColourTag(4) + item->mName + "<#>\nto unlock new research options";
    }
    case 26: {
      const RScav& scav = RScav::Get();
      // The argument indexes the node list directly, so it must be checked against the current
      // size first.
      if (arg < 0 || arg >= static_cast<int>(scav.mNodes.size())) return "";
      return Title(ToUpper(scav.mNodes[static_cast<size_t>(arg)]->GetName())) + "\n\r" + UIColourTag(3) +
             "<b1>ID:<b0><#> " + std::to_string(arg);
    }
    // Perk text wraps at half the width that Build starts with. Case 70 shows the same text with
    // the default placement and a hint.
    case 27: pointer(); at.wrap = 0.5f; return PerkText(arg);
    case 28: {
      const TechItem* item = TechAt(arg);
      if (!item) return "";
      // The parts are joined without separators here; only Opt brings its own, and only when a
      // hint exists.
      return ItemTooltipText(*item) + AugmentImpactText(*item) + BuildCostText(*item, false, 0, 1.0f) + Opt(28, arg);
    }
    case 29: case 30: case 31: case 34: {
      const TechItem* item = TechAt(arg);
      // All four ids share one text; 31 and 34 differ only in the flag they pass.
      return item ? ProductionTooltipText(*item, id == 31 || id == 34) : "";
    }
    case 32: return InsightText(arg);
    case 33:
      // Story: StoryEntry::VaultText of vault entry arg;
      return "";
    case 36: return SquadStatText(arg);
    case 35: return StatusTipText(arg);
    case 37: return ModuleInfoText(arg);
    case 38: return ModuleConditionText(arg);
    case 39: {
      pointer();
      const TechItem* item = TechAt(arg);
      return item ? ItemTooltipText(*item) : "";
    }
    case 40: pointer(); return FirstAidTooltip(arg);
    case 41: pointer(8, 8); return BattleReportPreviewText();
    case 42: pointer(8, 8); return (arg >= 0 && arg < 16) ? CombatActionTip(arg) : "";
    // The argument is not used: the text describes the unit hovered at the moment of composing.
    case 43:
      pointer(8, 8);
      // The hovered unit: a squad bar row or the battle's picking sets it.
      return ActorTooltipText(RActor::GetHovered());
    case 44: pointer(); return SlotTooltip(arg);
    case 45:
      // Strategy: FateTooltipText ();
      return "";
    case 46:
      pointer();
      return Title("RAGE TRACKER") + "\n\r" +
             Highlight("Tracks the underlying mood and\ntactical strength of your\nadversaries on the planet.\n\n"
                       "Rage grows over time, and with it danger.\n\nComplete Missions to reduce Rage.");
    case 47: pointer(); return ResearchSphere::StatusText(arg);
    case 48: pointer(12, 12); return ResearchSphere::StatusText(arg) + "\n\r" + Hint(48, arg);
    case 49:
      pointer();
      return PageTabTooltip(arg);
    case 50: pointer(); return (arg >= 0 && arg < 4) ? EventPendingText(arg) : "";
    case 51: {
      pointer();
      const TutorialMgr* tutorial = TutorialMgr::Get();
      return tutorial ? tutorial->HelpTooltipText() : "";
    }
    case 52: pointer(); return CampaignProgressText();
    case 53: pointer(); return Title("TOGGLE HUD") + "\n\r";
    case 54: pointer(); return Title("TOGGLE MARKERS") + "\n\r";
    case 55: pointer(8, 8); return DamageTypeTip(arg);
    case 56:
      pointer(8, 0);
      if (RenameActive()) return "";
      return Title("CHANGE NAME") + "\n\r" + Highlight("Enter your own Callsign\nfor this crew member\n\n") +
             ActionHintLine(11, "Enter New Callsign");
    case 57: pointer(); return SkillTooltip(arg);
    case 58: {
      pointer();
      static const char* const kViews[3] = {"SHOW SPHERE TREE", "SHOW PROJECT DETAILS", "TOGGLE PROJECT NAMES"};
      return (arg >= 0 && arg < 3) ? Title(kViews[arg]) : "";
    }
    case 59: pointer(); return TutorialProgressText();
    case 60: pointer(8, 8); return OrderChoiceText(arg);
    case 61: pointer(8, 8); return CommandText(arg);
    case 62: pointer(8, 8); return FireteamText(arg);
    case 63:
      pointer(8, 8);
      // The argument is the icon number, and it also picks the wording: 862 reads as a guard move,
      // everything else as an attack move.
      return Title(ToUpper("MOVE ORDER")) + "\n\r" +
             Heading(Icon(arg) + (arg == 862 ? " Guard Move" : " Attack Move")) + "\n\r" + MoveOrderBlock("\n\r");
    // The crew member's line is the crew tooltip of the base texts.
    case 64: return CrewTooltip(arg) + "\n\r";
    case 65: return CrewCapacityTipText() + "\n\r" + CrewTooltip(arg) + "\n\r" + Hint(65, arg);
    case 66: return CrewTooltip(arg) + "\n\r" + Hint(66, arg);
    case 67: return Hint(67, arg);
    case 68: return ResearchSphere::StatusText(arg) + "\n\r" + Hint(68, arg);
    case 69: {
      const TechItem* item = TechAt(arg);
      return item ? ItemTooltipText(*item) + Opt(69, arg) : "";
    }
    case 70: at.wrap = 0.5f; return PerkText(arg) + Opt(70, arg);
    case 71: {
      pointer();
      const LoadoutSlot* slot = PlayerLoadouts().Slot(arg);
      // No slot at all gives no tooltip, while an existing but empty slot is shown as EMPTY
      // without the restore hint.
      if (!slot) return "";
      std::string text = Title("LOADOUT SLOT " + slot->name) + "\n\r";
      if (slot->IsEmpty()) return text + UIColourTag(3) + "EMPTY" + "<#>\n\r";
      return text + UIColourTag(5) + "SAVED" + "<#>\n\r" + ActionHintLine(12, "Restore: Make this the Active Loadout");
    }
    default: return Fallback(id, arg);
  }
}

// The rectangle is x, y, width, height in pixels. Its left edge decides the side. On a screen 1920
// wide, an element at x = 100 with width 24 puts the anchor at 136, to its right; one at x = 1800
// puts it at 1818 and asks for a flip, so that the box opens to the left. The anchor's height is
// the middle of the element.
void AnchorBeside(const TooltipRequest& request, Vec2& anchor, bool& flip) {
  const float* r = request.anchorRect;
  Vec2 pixel{0, r[1] + r[3] / 2};
  if (r[0] < float(UIScreenSize.w / 2)) {
    pixel.x = r[0] + r[2] + 12;
    flip = false;
  } else {
    pixel.x = r[0] + 18;
    flip = true;
  }
  PixelToScreen(anchor, pixel);
}

// b holds the text's left, bottom, right and top in screen units, where one pixel is 2 / h. The
// padding is therefore 32 pixels at the sides and 8 above and below, plus small fixed margins.
Box PlaceBox(const float b[4], float pointerY, float styleScale, float h) {
  Box box{b[0] - 0.01f - 64 / h, b[1] - 0.01f - 16 / h, b[2] + 0.02f + 64 / h, b[3] + 0.01f + 16 / h, 0};
  const float height = box.y1 - box.y0;
  // If the box would hang below the screen's bottom at -1, it is moved to rest on it: y0 = -0.9
  // and y1 = -0.5 with the pointer at -0.7 give a shift of -0.1 and a box from -1 to -0.6.
  // Otherwise it drops by a little over the style's scale. The shift is returned because Draw must
  // move the text by the same amount.
  box.shift = pointerY - height < -1 ? -box.y0 - 1 : -styleScale - 0.05f;
  box.y0 += box.shift;
  box.y1 += box.shift;
  return box;
}

bool FlipsLeft(bool flip, float anchorX, float boxWidth, float w, float h) { return flip || anchorX + boxWidth > w / h; }

namespace {

// Two sets of body and corner panels, since the skin is tied to the panel's name: the F set is
// drawn when the box lies to the left of its anchor.
struct TipPanels {
  UIPanel body{"TipBody", UIInsets{}};
  UIPanel corner{"TipCorner", UIInsets{}};
  UIPanel bodyF{"TipBodyF", UIInsets{}};
  UIPanel cornerF{"TipCornerF", UIInsets{}};
};

TipPanels& Panels() {
  static TipPanels* panels = new TipPanels;  // kept for the life of the process
  return *panels;
}

// The flag belongs to the skin held by the renderer, not to this panel, so it affects whatever
// else draws with that skin. The index is looked up by name once and cached in the panel; if no
// skin is found, nothing changes.
void SetSkinFlag(UIPanel& panel, bool on) {
  GUIRenderer& gui = GUIRenderer::Get();
  if (panel.mSkinIndex < 0) panel.mSkinIndex = gui.FindPanel(panel.mSkinName);
  if (panel.mSkinIndex < 0 || panel.mSkinIndex >= gui.PanelCount()) return;
  GuiPanel* skin = gui.Panel(panel.mSkinIndex);
  skin->flags = on ? (skin->flags | 0x80u) : (skin->flags & ~0x80u);
}

void Draw(const TooltipRequest& request, Vec2 anchor, bool flip, float wrap) {
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  TextSwitches& sw = GetTextSwitches();
  // Set before measuring, so that the measured and the final text use the same spacing.
  sw.mLineSpacing = 0.9f;
  // The link may be unset, so it is tested before it is called; without it the normal style is
  // used.
  const bool large = GetShellLinks().largeTooltips && GetShellLinks().largeTooltips();
  TextStyle style = large ? TextStyle(10, 20.0f) : TextStyle(1, -1.0f);
  style.UpdateScale();
  Vec2 text{anchor.x + 72 / H, anchor.y + 16 / H};
  float bounds[4] = {0, 0, 0, 0};
  float* kept = sw.mBounds;
  // The text system writes the extents into this local array during the next call. The previous
  // pointer has to go back right after, or it would refer to an array that is gone once Draw
  // returns.
  sw.mBounds = bounds;
  DrawWrappedTextAt(request.text, text, style, wrap);
  sw.mBounds = kept;
  const Box box = PlaceBox(bounds, request.pointer.y, style.mScale, H);
  text.y += box.shift;
  Vec2 p, right, bottom;
  // y1 is the upper edge in screen units, so p becomes the top-left corner in pixels and both w
  // and h come out positive.
  ScreenToPixel(p, Vec2{box.x0, box.y1});
  ScreenToPixel(right, Vec2{box.x1, box.y1});
  ScreenToPixel(bottom, Vec2{box.x0, box.y0});
  const float w = right.x - p.x, h = bottom.y - p.y;

  TipPanels& panels = Panels();
  panels.corner.mStyleBits |= 0x40;
  panels.cornerF.mStyleBits |= 0x40;
  panels.body.mStyleBits |= 0x843;
  panels.bodyF.mStyleBits |= 0x843;
  const bool left = FlipsLeft(flip, anchor.x, box.x1 - box.x0, W, H);
  UIPanel& body = left ? panels.bodyF : panels.body;
  // The body is painted twice: first 4 pixels smaller with the skin flag on and opaque colours,
  // then at full size with the flag off and translucent colours. Ending on the second pass leaves
  // the shared skin with its flag cleared.
  for (int pass = 0; pass < 2; ++pass) {
    SetSkinFlag(body, pass == 0);
    const float bw = pass == 0 ? w - 4 : w, bh = pass == 0 ? h - 4 : h;
    panels.body.width = panels.bodyF.width = bw;
    panels.body.height = panels.bodyF.height = bh;
    body.mColour1 = body.mColour2 = pass == 0 ? 0xFFFFFFFFu : 0x88FFFFFFu;
    Gfx::SetColour(pass == 0 ? 0xFFFFFFFFu : 0x40FFFFFFu);
    // Done in the first pass only, because p and text keep their new values for the second. Both
    // move left by w - 6 pixels, the text in screen units: for w = 306 that is 300 pixels, or 600
    // / H.
    if (left && pass == 0) {
      p.x += 6 - w;
      text.x += (6 - w) * 2 / H;
    }
    body.Draw(p);
    if (pass == 1) {
      if (!left) {
        panels.corner.Draw(p);
        Gfx::SetColour(0xFFFFFFFFu);
        DrawSymbolAt(32, Vec2{p.x + 12, p.y + 26});
      } else {
        // Mirrors the unflipped case by measuring the corner and the symbol from the box's right
        // edge instead of its left.
        panels.cornerF.Draw(Vec2{p.x + w - 19, p.y});
        Gfx::SetColour(0xFFFFFFFFu);
        DrawSymbolAt(34, Vec2{p.x + w - 32, p.y + 26});
      }
    }
  }
  // Drawn after both passes so that it lies on top of the box, at the position corrected by the
  // shift and the flip.
  DrawWrappedTextAt(request.text, text, style, wrap);
  SetSmallTextScale();
}

}  // namespace

void Build(TooltipRequest& request) {
  if (request.shown != 1) return;
  Vec2 anchor = request.pointer;
  bool flip = false;
  float wrap = 1.0f;
  if (request.rebuild) {
    // Cleared before composing, so one raise of the flag in Track leads to one new text.
    request.rebuild = false;
    request.reserved = 0;
    RefreshTooltipBlur(Vec4{0.5668104f, 1.0f, 0.9676724f, 0.9849138f});
    Placement at;
    request.text = Compose(request.id, request.arg, at);
    wrap = at.wrap;
    if (at.rule == Placement::ELEMENT) {
      AnchorBeside(request, anchor, flip);
    } else if (at.rule == Placement::POINTER_OFFSET) {
      // The offset is in pixels and the anchor in screen units, so the anchor goes to pixels and
      // back.
      Vec2 pixel;
      ScreenToPixel(pixel, anchor);
      PixelToScreen(anchor, Vec2{pixel.x + at.dx, pixel.y + at.dy});
    }
  }
  // Compose suppresses a tooltip by returning an empty text, for instance for an argument out of
  // range; no box is drawn then.
  if (request.id == -1 || request.text.empty()) return;
  Draw(request, anchor, flip, wrap);
}

}  // namespace TooltipText

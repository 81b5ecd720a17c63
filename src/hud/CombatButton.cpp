/*
 * Works out how a battle command button looks and draws it, with the group's panel behind it when
 * the button has a label. Draw takes its state from State, which gathers the hover flag, the
 * battlefield's action slots and the research, and leaves the decision to CombatButtonStateOf. The
 * panel sizes live in a table shared by all buttons: RefreshCombatPanels copies the tweak values
 * into the rows, so it has to run before CombatPanel is read.
 */
#include "hud/CombatButton.h"

#include <algorithm>
#include <string>

#include "battle/RBattlefield.h"
#include "core/tweaks/Tweaks.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/Draw2D.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "research/NodeCards.h"
#include "research/TechItem.h"

namespace {

// The tweaks' values and the rows drawn from them this frame.
float gTweakRows[5][4] = {{-21.1207f, -6.4655f, 145.2586f, 42.6724f},
                          {-19.8276f, -27.5862f, 149.138f, 50.8621f},
                          {-19.8276f, -27.5862f, 211.2069f, 50.8621f},
                          {-19.8276f, -6.4655f, 81.4656f, 42.6724f},
                          {-19.8276f, -27.5862f, 71.5518f, 50.8621f}};
// All zero until the first RefreshCombatPanels.
CombatGroupPanel gRows[5];

void RegisterPanelTweaks() {
  static bool done = false;
  if (done) return;
  done = true;
  static const char* const kNames[5] = {"UI.0_QZ_CAMERA", "UI.1_QZ_AGRO", "UI.2_QZ_PRIORITY", "UI.3_QZ_BOMB",
                                        "UI.4_QZ_FLEE"};
  for (int i = 0; i < 5; ++i) {
    float lo[4], hi[4];
    // Each value may move 100 either way from its default: row 0's X of -21.1207 ranges from
    // -121.1207 to 78.8793.
    for (int k = 0; k < 4; ++k) lo[k] = gTweakRows[i][k] - 100, hi[k] = gTweakRows[i][k] + 100;
    Tweaks::AddParam(kNames[i], gTweakRows[i], lo, hi, "X", "Y", "Z", "W");
  }
}

bool Researched(int index) {
  // A null item counts as not researched.
  const TechItem* item = TechAt(index);
  return item && item->GetProgress() >= 1.0f;
}

// One horizontal three-part strip: caps as wide as half its height, the
// middle between them, from the sheet's frame cell.
void Strip(float x, float y, float w, float h, float uLeft, float uRight, float vTop, float vBottom) {
  constexpr float kInner = 0.49875f;
  // A 145.2586 by 42.6724 strip gets caps of 21.3362 and a middle of 102.5862. When the strip is
  // narrower than it is high, the caps take half the width each and the middle shrinks to nothing.
  const float cap = std::min(h / 2, w / 2);
  Draw2D::TexturedQuad(Vec2{x, y}, Vec2{cap, h}, TexCorner{uLeft, vTop}, TexCorner{kInner, vBottom});
  // Both corners use the same u, so the middle repeats one texture column and stretches to any
  // width without distortion.
  Draw2D::TexturedQuad(Vec2{x + cap, y}, Vec2{w - 2 * cap, h}, TexCorner{kInner, vTop}, TexCorner{kInner, vBottom});
  Draw2D::TexturedQuad(Vec2{x + w - cap, y}, Vec2{cap, h}, TexCorner{kInner, vTop}, TexCorner{uRight, vBottom});
}

}  // namespace

int CombatPanelRow(int slot) {
  // A command without a slot (a negative value) also lands in row 0.
  if (slot <= 0) return 0;
  if (slot <= 2) return 1;
  if (slot == 3) return 2;
  if (slot <= 5) return 3;
  return 4;
}

void RefreshCombatPanels() {
  RegisterPanelTweaks();
  // Row 1 starts with Y -27.5862 and W 50.8621 but takes row 0's -6.4655 and 42.6724 here, so
  // edits to Y and W count only in row 0.
  for (int i = 1; i < 5; ++i) gTweakRows[i][1] = gTweakRows[0][1], gTweakRows[i][3] = gTweakRows[0][3];
  for (int i = 0; i < 5; ++i) gRows[i] = {gTweakRows[i][0], gTweakRows[i][1], gTweakRows[i][2], gTweakRows[i][3]};
}

const CombatGroupPanel& CombatPanel(int row) { return gRows[row < 0 ? 0 : row > 4 ? 4 : row]; }

// Decides in order: hidden, then greyed, then lit. Null slots mean no battlefield: nothing is in
// force, and neither the charges nor the evacuation slot can hide or grey the button.
CombatButtonState CombatButtonStateOf(int code, bool hovered, const int32_t* slots, bool megaBomb, bool emp) {
  CombatButtonState s;
  const int slot = ActionSlotOfCommand(code);
  if ((code == 13 && !megaBomb) || (code == 14 && !emp) || (code == 15 && slots && slots[ACT_EVAC] == 0)) {
    s.shown = false;
    return s;
  }
  s.inForce = slots && slot >= 0 && slots[slot] == code;
  if ((code == 13 && slots && slots[ACT_MEGA_BOMB] <= 0) || (code == 14 && slots && slots[ACT_EMP] <= 0))
    s.available = false;
  // Clearing hovered here also keeps a greyed button from glowing, growing or asking for its
  // tooltip in Draw.
  if (!s.available) {
    s.inForce = s.hovered = false;
    s.colour = 6;
    return s;
  }
  s.hovered = hovered;
  // Hover wins over in force for the colour, though both flags stay set and both enlarge the icon.
  s.colour = hovered ? 5 : s.inForce ? 4 : 3;
  return s;
}

CombatButton::CombatButton(int icon, int code, int argument, float size)
    : UIPanel(nullptr, UIInsets{}), mIcon(icon) {
  mEvent = {code, argument};
  width = height = size;
  mColour1 = mColour2 = GetUIColour(2);
  hitTestable = true;
}

bool CombatButton::IsInForce() const {
  RBattlefield* field = RBattlefield::Get();
  const int slot = ActionSlotOfCommand(Code());
  return field && slot >= 0 && *field->GetActionSlot(slot) == Code();
}

CombatButtonState CombatButton::State() const {
  // Looked up once for the program.
  static const int emp = FindTechIndex("EMP"), megaBomb = FindTechIndex("Mega-Bomb");
  RBattlefield* field = RBattlefield::Get();
  return CombatButtonStateOf(Code(), hover, field ? field->GetActionSlot(0) : nullptr, Researched(megaBomb),
                             Researched(emp));
}

std::string CombatButton::LabelText() const {
  const int slot = ActionSlotOfCommand(Code());
  if (slot != ACT_MEGA_BOMB && slot != ACT_EMP) return mLabel;
  RBattlefield* field = RBattlefield::Get();
  // For the two specials the slot holds a number of charges, so two charges append ": x2", with
  // the count in colour 5; without a battlefield it reads x0.
  const int charges = field ? *field->GetActionSlot(slot) : 0;
  return mLabel + ": " + UIColourTag(5) + "x" + std::to_string(charges) + "<#>";
}

void CombatButton::Draw(const Vec2& p) {
  const CombatButtonState state = State();
  if (!state.shown) return;
  RefreshCombatPanels();
  if (!mLabel.empty()) {
    const CombatGroupPanel& row = CombatPanel(CombatPanelRow(ActionSlotOfCommand(Code())));
    if (Texturehandler* textures = Texturehandler::Get()) {
      Gfx::Enable(Gfx::GFX_TEXTURE_2D);
      textures->Bind(textures->gettextureid(TEX_ICONS), 0);
      Gfx::SetColour(0xFFFFFFFFu);
      Gfx::Begin(Gfx::GFX_QUADS);
      Strip(p.x + row.x, p.y + row.y, row.width, row.height, 0.5324f, 0.4651f, 0.6841f, 0.7489f);
      HoverClaimsTooltip(p.x + row.x, p.y + row.y, row.width, row.height);
      // The header strip uses the same texture cell with u and v both swapped, which turns it half
      // round. It ends 3.4482 above the button, overlapping the default panel below it by about 3
      // pixels.
      Strip(p.x + row.x, p.y - 25.431f, row.width, 21.9828f, 0.4651f, 0.5324f, 0.7489f, 0.6841f);
      HoverClaimsTooltip(p.x + row.x, p.y - 25.431f, row.width, 21.9828f);
      Gfx::End();
      textures->Bind(-1, 0);
    }
    Gfx::SetColour(GetUIColour(3));
    DrawTextAt(LabelText(), Vec2{p.x - 4.7414f, p.y - 8.1897f}, TextStyle(4, 16.0f));
  }
  const bool lit = state.inForce || state.hovered;
  const Vec2 q{p.x, lit ? p.y : p.y + 0.15f * height};
  UIPanel::Draw(p);
  // k is the icon's growth beyond the button's width. For a code above 1 the factor 1.333 becomes
  // 1.4663 in force, and about 1.54 when hovered as well.
  float k = Code() > 1 ? 0.333f : 0.0f;
  if (state.inForce) k = (k + 1) * 1.1f - 1;
  if (state.hovered) k = (k + 1) * 1.05f - 1;
  const float lift = 0.13f * height;
  if (lit) {
    Gfx::SetColour(GetUIColour(state.hovered ? 5 : 3));
    const float glow = 2.25f * width;
    // The offset 0.625 is half of 2.25 - 1, which centres the glow on the button before the lift.
    HudAtlas::Draw(1, Vec2{q.x - 0.625f * width, q.y - 0.625f * height - lift}, Vec2{glow, glow});
  }
  {
    TechniqueScope technique(state.inForce ? "OutlineGUI" : "IconGUI");
    SetEffectColour("g_IcoBody", GetUIColour(state.inForce ? 4 : state.available ? 3 : 6));
    SetEffectColour("g_IcoLine", GetUIColour(2));
    DrawIconClip(mIcon, 0);
    Gfx::SetColour(GetUIColour(5));
    const float size = (1 + k) * width;
    // Moving back by half the growth keeps the enlarged icon centred.
    HudAtlas::Draw(mIcon, Vec2{q.x - k * width / 2, q.y - k * height / 2 - lift}, Vec2{size, size});
  }
  if (state.hovered) RequestTooltip(42, Code());
}

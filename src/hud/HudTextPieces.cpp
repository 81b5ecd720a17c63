/*
 * Assembles markup strings for tooltips from actor, crew and insight data, and makes and draws the
 * blurred screen copy. The text builders return strings and change nothing; input with nothing to
 * show mostly gives an empty string, so callers can append results without testing them. The blur
 * pair works in order: RefreshTooltipBlur renders the copy, then DrawBlurredScreen stretches it
 * over the screen. Both touch global drawing state, and SetSmallTextScale changes a global text
 * switch.
 */
#include "hud/HudTextPieces.h"

#include <algorithm>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextState.h"
#include "hud/HudTexts.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/screen/PostProcess.h"
#include "render/screen/RenderTargets.h"
#include "render/textures/Texturehandler.h"
#include "screens/PageTaps.h"
#include "strategy/base/texts/BaseTexts.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"

namespace {

const char* const kEtaPhrases[4] = {"Distant Future", "Near Future", "Soon", "Imminent"};

// "1:Alpha" .. "10:Juliet", the squads' names.
const char* const kFireteamNames[10] = {"1:Alpha", "2:Bravo", "3:Charlie", "4:Delta", "5:Echo",
                                        "6:Foxtrot", "7:Golf", "8:Hotel", "9:India", "10:Juliet"};

// Damage type t is described by insight row 9 + t.
const Insight* DamageInsight(int type) { return (type >= 0 && type < 6) ? InsightAt(9 + type) : nullptr; }

}  // namespace

std::string ActionHintLine(int icon, const std::string& text) {
  return MakeColourTag(0xFFFFFFFFu) + MakeSmallIconTag(icon) + "<#> <b1>" + MakeColourTag(0xFFE8AE4Au) + text +
         "<b0><#>\n ";
}

std::string EventHintLine(int code, int argument) {
  // The right click's label, a hint line when there is one.
  const std::string d = DescribeUIEvent(code, argument);
  // An event without a description must give no line at all, or the bare mouse icon would still
  // appear.
  return d.empty() ? std::string() : ActionHintLine(12, d);
}

const char* EtaPhrase(int etaClass) { return (etaClass >= 0 && etaClass < 4) ? kEtaPhrases[etaClass] : ""; }

std::string EventPendingText(int etaClass) {
  return MarkupTitle("EVENT PENDING") + "\n\r" + MarkupHeading("ETA:") + "\t" + EtaPhrase(etaClass) + "\n";
}

std::string DamageTypeTip(int type) {
  const Insight* row = DamageInsight(type);
  if (!row) return "";
  return MarkupTitle(MakeSmallIconTag(row->mIcon) + " " + ToUpper(row->mName)) + "\n\r" +
         MarkupHighlight(DamageTypeText(type));
}

// The shift drops each channel's lowest bit into the top bit of the channel below, and the mask
// removes it. 0xFFFF8800 becomes 0xFF7F4400.
uint32_t DarkenColour(uint32_t argb) { return ((argb >> 1) & 0x7F7F7Fu) | 0xFF000000u; }

std::string StatValueLine(const std::string& label, int value, int max, uint32_t colour) {
  if (max <= 0) return "";
  return MarkupHeading(label + ":") + "\t     <r><b1>" + MakeColourTag(colour) + std::to_string(value) + "<#><b0>\b" +
         MakeColourTag(DarkenColour(colour)) + " / " + std::to_string(max) + "<#>\n";
}

// Builds the text top down: name and job or class, then state, stats, fireteam and status lines.
// Crew data wins over critter data when the actor has both.
std::string ActorTooltipText(const RActor* u) {
  if (!u) return "";
  std::string text;
  const CUnit* crew = u->GetCrew();
  if (crew) {
    text += MarkupTitle(ToUpper(crew->mName)) + "\n\n";
    if (const JobDisplay* job = JobDisplayOf(crew->mJob))
      text += MakeColourTag(job->mColour) + MakeSmallIconTag(job->mIcon) + " " + job->mTitle + "<#>\n\n";
  } else {
    const CritterClass* kind = u->GetClass();
    text += MarkupTitle(ToUpper(kind ? kind->mName : std::string())) + "\n\r";
    if (const CritterUnit* row = u->GetCritterUnit()) text += MakeColourTag(0xFFFF8800u) + row->mName + "<#>\n\n";
  }
  // A fallen actor's text ends here, without stats, fireteam or status lines.
  if (!u->IsAlive()) return text + MarkupHeading("Status:") + "  K.O.";
  if (u->mBrain && u->mBrain->mMarker > 0)
    text += MakeColourTag(u->mEnemy ? 0xFFFF4411u : 0xFF66AAFFu) + MakeSmallIconTag(361) + "Targetted by " +
            std::to_string(u->mBrain->mMarker) + " Units<#>\n\r";
  // The casts drop fractions, so 0.6 health reads 0. A maximum below 1 becomes 0 and StatValueLine
  // then leaves the line out, which is how actors without armour or shields lose those rows.
  text += StatValueLine("Health", int(u->mHealth), int(u->mHealthMax), 0xFFFF0000u);
  text += StatValueLine("Armor", int(u->mArmourDurability), int(u->mArmourDurabilityMax), 0xFF888888u);
  text += StatValueLine("Shields", int(u->GetShield()), int(u->GetShieldMax()), 0xFFFFCC00u);
  const int squad = u->GetSquad();
  // The range matches the ten names in kFireteamNames; an actor outside it gets no fireteam line.
  if (squad >= 0 && squad < 10) {
    text += "\n" + MarkupHeading("Fireteam: ") + kFireteamNames[squad] + "\r\n";
    if (crew) text += MakeSmallIconTag(11) + MarkupHighlight(" <b1>Drag to change Fireteam<b0>\n");
  }
  std::string status;  // StatusText writes its lines afresh
  if (u->mStats) u->mStats->StatusText(status);
  return text + status;
}

void RefreshTooltipBlur(const Vec4& v) {
  Vec4& blur = PostProcess::PostBlur();
  // A copy, not a reference: PostBlur hands out the shared vector, which holds v only while
  // RenderBlur runs and must then get its old value back.
  const Vec4 kept = blur;
  blur = v;
  PostProcess::RenderBlur();
  blur = kept;
  // Back to the 2D drawing state.
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  Gfx::AlphaFunc(Gfx::GFX_ALWAYS, 1.0f / 255.0f);  // reference 1
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  if (D3DDevice) D3DDevice->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::Filter::Linear));
  Gfx::Enable(Gfx::GFX_BLEND);
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  Gfx::Disable(Gfx::GFX_CULL_FACE);  // state 32
}

void DrawBlurredScreen() {
  gfx::Texture* copy = RenderTargets::Get().Target(RenderTargets::BLUR_A);
  if (!copy || !D3DDevice) return;
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  // The division is between integers: at 1920 x 1080 the quad grows by 7 and 4 pixels, so it runs
  // from -1 to 1927 across and from -1 to 1084 down, past the right and bottom edges.
  const float ex = std::max(0.0f, float(UIScreenSize.w / 256)), ey = std::max(0.0f, float(UIScreenSize.h / 256));
  Vec2 a, b;
  PixelToScreen(a, Vec2{-1, -1});
  PixelToScreen(b, Vec2{-1 + W + ex + 1, -1 + H + ey + 1});
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  // Set on the device directly because the copy is a render target, not a texture with a handler
  // id; the Bind(-1, 0) at the end clears stage 0 for later drawing.
  D3DDevice->SetTexture(0, copy);
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetTexCoord(0, 0);
  Gfx::Vertex2(a.x, a.y);
  Gfx::SetTexCoord(1, 0);
  Gfx::Vertex2(b.x, a.y);
  Gfx::SetTexCoord(1, 1);
  Gfx::Vertex2(b.x, b.y);
  Gfx::SetTexCoord(0, 1);
  Gfx::Vertex2(a.x, b.y);
  Gfx::End();
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
}

// The value stays in force for all later text until something else sets it.
void SetSmallTextScale() { GetTextSwitches().mLineSpacing = 0.75f; }

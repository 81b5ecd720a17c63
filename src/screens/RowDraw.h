#pragma once
// Drawing and text routines the list rows share with the strategy pages: the
// icon frames, the crew portrait, the job badge, the row of slot icons, the
// count and cost lines of items, gradient and progress boxes, the research
// sphere indicators, and a few small text builders. All draw in UI pixels
// through the immediate-mode layer and the HUD atlas.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "hud/HudTextPieces.h"

class CUnit;
class TechItem;

// ---- colours and lookups (DarkenColour is the HUD's, hud/HudTextPieces.h)
// Each channel v (0..1) becomes 1 - (0.9 (1 - v))^2; opaque.
uint32_t LightenColour(uint32_t argb);
// Each channel times 0.75; opaque.
uint32_t ShadeColour(uint32_t argb);
// Palette 4 scaled by 0.75 + 0.3 sin(6 t) of the real frame time; opaque.
uint32_t PulseColour();
uint32_t PulseColourAt(double realTime);
// The tech item at a valid index of the tech list.
TechItem* ItemByIndex(int index);
// The ingredient a variant of 1 or more counts: always the first.
int VariantIngredientIndex(const TechItem& item, int variant);
// The base resource a module item uses: 1, 0, 2, -2 (crew quarters) or -1.
int ModuleResourceKind(const TechItem& item);
// The used share of that resource; 0 for an item without one.
float ModuleResourceRatio(const TechItem& item);

// ---- icons and portraits (top-left corners in UI pixels)
// A colour of 0 takes the default (frame palette 1, body palette 3).
void DrawIconFrame(const Vec2& topLeft, int icon, bool selected, bool faded, uint32_t body = 0, uint32_t frame = 0);
void DrawResearchIconFrame(const Vec2& topLeft, int icon, bool outlined);
// The face atlas tile face (a crew member's tile is its id) over a square
// of side size. A tint of 0 is white; the portrait fades towards grey and
// frost as the crew member dies or sleeps; an empty tile shows nothing.
void DrawCrewPortrait(const CUnit& crew, const Vec2& topLeft, int face, float size, bool octagonal, uint32_t tint);
// A quad batch on the HUD atlas, for DrawSlotIcon and the badges.
void BeginAtlasQuads();
void EndAtlasQuads();
// Slot icon i of a row, inside an open atlas batch: the icon at 28 pixels
// from (54 + 29 i, 21), the overlay at 18 pixels at its lower right;
// negative icons are skipped.
void DrawSlotIcon(int i, const Vec2& rowTopLeft, int icon, int overlay, uint32_t colour, uint32_t overlayColour);
struct SlotIconLook {
  int icon = -1, overlay = -1;
  uint32_t colour = 0, overlayColour = 0;
};
// The six slot icons of a row in one batch.
void DrawSlotIcons(const Vec2& rowTopLeft, const SlotIconLook (&icons)[6]);
// The badge in the job's colour when colour is 0.
void DrawJobBadge(const CUnit& crew, const Vec2& topLeft, float width, float height, uint32_t colour);
// Portrait and badge under the pointer while a crew row is dragged.
void DrawCrewDragIcon(int crewIndex);
void DrawEquippedMark(const Vec2& topLeft, const Vec2& size);

// The job table, jobs 0..4: badge icon, badge colour, kit text ("" outside).
int JobIcon(int job);
uint32_t JobColour(int job);
const char* JobKitText(int job);

// ---- boxes and bars
// Upper half top to middle colour, lower half middle to bottom colour.
void DrawGradientBox(const Vec2& topLeft, const Vec2& size, uint32_t bottom, uint32_t middle, uint32_t top);
void DrawBevelBox(const Vec2& topLeft, const Vec2& size, uint32_t colour);
void DrawFlatBox(const Vec2& topLeft, const Vec2& size, uint32_t colour);
void DrawProgressBox(const Vec2& topLeft, const Vec2& size, float value, float backValue, int segments, uint32_t bar,
                     uint32_t back, uint32_t frame);
// Whether the sphere takes research effort now.
bool SphereReceivesEffort(int sphere);
void DrawSphereProgress(const Vec2& rowTopLeft, int sphere);
// The sphere's priority or alert icon at half the size; nothing unless the
// sphere is current.
void DrawSphereIcon(int sphere, const Vec2& topLeft, float size, bool skipPlain);
// The sprite DrawSphereIcon draws, -1 for none.
int SphereIconSprite(int sphere, bool skipPlain);

// ---- item lines (row top-left and size)
void DrawItemCount(const Vec2& rowTopLeft, const Vec2& rowSize, const TechItem& item);
std::string BuildIngredientIcons(const TechItem& item, bool hovered);
// Whether an item category shows a cost line.
bool ShowsCostLine(int type);
void DrawCostLine(bool hovered, const Vec2& rowSize, const Vec2& rowTopLeft, int item);
void DrawItemCountDelta(const Vec2& topLeft, const Vec2& size, const TechItem& item, uint32_t colour, int delta,
                        uint32_t deltaColour);

// ---- text builders
std::string FormatSignedValue(float value, float sign, bool percent);
std::string WrapAtSpaces(const std::string& text, int width);
std::string LoadStatusText(int loadCode, int overload);
// Through a 1024-byte memory archive; false when the record does not fit.
bool CopyCrewMember(CUnit& destination, CUnit& source);

#pragma once
// Small builders of marked-up text shared by the tooltip and several
// screens (mouse hints, stat lines, the battle unit's tooltip, the pending
// event, damage types), and the screen-blur routines behind tooltips and
// the tutorial panel. The popup's cut-corner box is DrawTooltipBox
// (gui/widgets/Tooltip.h).

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

class RActor;

// White icon n, then the text bold in amber, as one hint line.
std::string ActionHintLine(int icon, const std::string& text);
// What a right click on the element with this event does, as a hint line;
// empty when it does nothing.
std::string EventHintLine(int code, int argument);
// Classes 0..3, the nearest last; "" outside.
const char* EtaPhrase(int etaClass);
std::string EventPendingText(int etaClass);
// Types 0..5; empty outside.
std::string DamageTypeTip(int type);
// Empty when max <= 0.
std::string StatValueLine(const std::string& label, int value, int max, uint32_t colour);
// Empty for null.
std::string ActorTooltipText(const RActor* unit);
// Halves red, green and blue; opaque.
uint32_t DarkenColour(uint32_t argb);

// The blurred copy of the screen, made with the blur vector v.
void RefreshTooltipBlur(const Vec4& v);
// That copy over the whole screen in the current colour.
void DrawBlurredScreen();
// The global text scale (the wrapper's line advance) back to 0.75, the scale
// for dense text; the wrapped labels set 1.0 while they draw.
void SetSmallTextScale();

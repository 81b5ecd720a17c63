#pragma once
// What the portrait builder reads of a crew member's body: the robotic look
// code, the synthetic look and the Sign row.

#include <cstdint>

class CUnit;

int32_t RoboticLookCode(const CUnit& unit);
void SyntheticLook(const CUnit& unit, uint32_t& bits, bool& head, float& tint, float& share, int32_t& value);
// The Primary value of the item in the Sign slot, -1 when it is empty.
int32_t SignRow(const CUnit& unit);

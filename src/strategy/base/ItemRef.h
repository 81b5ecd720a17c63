#pragma once
// A content reference (kind, index) exchanged as one code: kind x 1000 +
// index, -1 for empty. Kind 0 a tech item, 1 a crew member or a module, 2 a
// perk; 3 and above go only into the auxiliary slots.

#include <cstdint>

struct ItemRef {
  int32_t mKind = -1;
  int32_t mIndex = -1;

  static int32_t Encode(int32_t kind, int32_t index) { return kind < 0 || index < 0 ? -1 : kind * 1000 + index; }
  static ItemRef Decode(int32_t code) {
    if (code < 0) return {};
    return {code / 1000, code % 1000};
  }
  int32_t Code() const { return Encode(mKind, mIndex); }
  void SetKind1(int32_t index) { mKind = 1, mIndex = index; }
  void SetPerk(int32_t index) { mKind = 2, mIndex = index; }
  bool Empty() const { return Code() < 0; }
};

enum ItemKind : int32_t { IK_ITEM = 0, IK_CREW = 1, IK_PERK = 2 };

#include "gui/text/TextServices.h"

namespace {
bool gDataText = false;

// Data text opens help topics, shows a page or a message; nothing else.
constexpr int kDataLinkCodes[] = {
    2,   // SHOW_PANEL
    6,   // HELP_ITEM
    26,  // SHOW_MESSAGE
};

constexpr uint32_t kUIColourTable[14] = {
    0xFFFF00FF, 0xFFFFFFFF, 0xFF18130F, 0xFF51AB92, 0xFFFC9A37, 0xFFEAF5BB, 0xFF27382E,
    0xFF2E5143, 0xFF382E27, 0xFFE32728, 0xFF80FE07, 0xFF52AC93, 0xFF861112, 0xFF1285C4,
};
}  // namespace

TextServices& GetTextServices() {
  static TextServices services;
  return services;
}

bool IsDataLinkCommand(int code) {
  for (int allowed : kDataLinkCodes)
    if (code == allowed) return true;
  return false;
}

bool IsDrawingDataText() { return gDataText; }

DataTextScope::DataTextScope() : mWas(gDataText) { gDataText = true; }
DataTextScope::~DataTextScope() { gDataText = mWas; }

void OfferHoveredLink(int code, int argument) {
  if (gDataText && !IsDataLinkCommand(code)) return;
  if (auto set = GetTextServices().mSetHoveredLink) set(code, argument);
}

uint32_t GetUIColour(int n) { return n >= 0 && n < 14 ? kUIColourTable[n] : kUIColourTable[0]; }

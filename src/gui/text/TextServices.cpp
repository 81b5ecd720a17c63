#include "gui/text/TextServices.h"

namespace {
bool gDataText = false;

// Data text opens help topics, shows a page or a message; nothing else.
constexpr int kDataLinkCodes[] = {
    2,   // SHOW_PANEL
    6,   // HELP_ITEM
    26,  // SHOW_MESSAGE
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

/*
 * Holds two independent numbers: a mode stepped by negative arguments and a category stored from
 * the rest.
 */
#include "gui/pages/DevMenuMode.h"

namespace {
int sMode = 0;
int sCategory = 0;
}  // namespace

int DevMenu::SetMode(int n) {
  if (n < 0) {
    sMode = (sMode + 1) % 3;
    return sMode == 0 ? 1 : 0;
  }
  sCategory = n;
  return n;
}

int DevMenu::Mode() { return sMode; }
int DevMenu::Category() { return sCategory; }

// The battle's cursor ray comes from the view: the shell's link set-up
// installs it, and without a device there is no ray (so nothing is hovered).

#include <gtest/gtest.h>

#include "app/shell/LayerLinks.h"
#include "battle/BattlePicking.h"
#include "battle/view/PickingView.h"
#include "render/gfx/D3DDevice.h"

namespace {

TEST(PickingView, TheShellInstallsTheViewsCursorRay) {
  SetBattlePickLinks(BattlePickLinks{});
  InstallLayerLinks();
  EXPECT_EQ(GetBattlePickLinks().cursorRay, &PickingView::CursorRay);
  Ray ray{};
  ASSERT_EQ(D3DDevice, nullptr);
  EXPECT_FALSE(PickingView::CursorRay(ray));
}

}  // namespace

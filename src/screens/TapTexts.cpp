// The right-click labels of the pages' rows, which the tooltip appends. Each
// asks the action's own text form, so nothing here changes the game.

#include "gui/pages/ProtoPage.h"
#include "hud/HUD.h"
#include "research/ResearchSphere.h"
#include "screens/PageTaps.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"

std::string DescribeUIEvent(int code, int argument) {
  std::string text;
  CPlayer& player = CPlayer::Get();
  switch (code) {
    case 65:  // a cryo row
      player.CryoAction(argument, &text);
      break;
    case 66: {  // a squad row
      const HUD* hud = HUD::Get();
      if (hud && hud->CurrentScreenIndex() == kDecoyPageScreen) player.DecoySquadButton(argument, &text);
      else player.SquadButton(argument, &text);
      break;
    }
    case 28:
    case 69:  // an item
      BuildQuickSetText(argument, &text);
      break;
    case 70:  // a perk
      BuildQuickSetText(ItemRef::Encode(IK_PERK, argument), &text);
      break;
    case 48:
    case 68:  // a research sphere
      ResearchSphere::PriorityMenu(argument, &text);
      break;
    default:
      break;
  }
  return text;
}

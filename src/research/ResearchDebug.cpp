// The research debug menu: command links that reload and export the tech
// table, bank research points, research everything and hand out resources.
// The links post their codes through PostUIEvent; the research mode, as an
// active UI mode layer, receives them here.

#include <string>

#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "research/RResearch.h"
#include "strategy/links/CampaignLinks.h"

namespace {
constexpr float kGrantedPoints = 1000000.0f;

void Link(std::string& text, int code, const char* label) {
  text += "\n</" + std::to_string(code) + label;
}
}  // namespace

std::string RResearch::DebugText() {
  std::string text = "\n";
  Link(text, RES_POINTS, ">Give Points<!>\n");
  Link(text, RES_ALL, ">Research All Available<!>\n");
  Link(text, RES_TOTAL, ">Research All<!>\n");
  Link(text, GIVE_RESOURCES, ">Give Resources<!>\n");
  Link(text, RES_LOAD, ">Load Tech<!>");
  Link(text, RES_SAVE, ">Save Tech<!>");
  return text;
}

void RResearch::OnUIEvent(const UIEvent& event, int /*button*/) { OnEvent(event.code); }

void RResearch::OnEvent(int32_t code) {
  switch (code) {
    case RES_LOAD:
      LoadTechTable();
      break;
    case RES_SAVE:
      ExportTechTable();
      break;
    case RES_POINTS:
      // Banked points grow: the player's store takes a negative amount.
      if (PlayerLinks* player = PlayerLinks::Get()) player->TakeStored(-kGrantedPoints);
      break;
    case RES_ALL:
      CompleteAvailableResearch();
      break;
    case RES_TOTAL:
      ResearchAndStockEverything();
      break;
    case GIVE_RESOURCES:
      GiveResources();
      break;
    default:
      break;
  }
}

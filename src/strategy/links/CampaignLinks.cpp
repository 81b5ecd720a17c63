/*
 * Holds the installed player and campaign providers and passes calls on to them, each checked on
 * its own, so one may be present without the other. The pointers are not owned: a provider has to
 * be removed with null before it is destroyed.
 */
#include "strategy/links/CampaignLinks.h"

namespace {
PlayerLinks* gPlayer = nullptr;
CampaignLinks* gCampaign = nullptr;
}  // namespace

int32_t gEncountersFinished = 0;
int32_t HighestFinishedEncounter = 0;

PlayerLinks* PlayerLinks::Get() { return gPlayer; }
void PlayerLinks::Install(PlayerLinks* links) { gPlayer = links; }
CampaignLinks* CampaignLinks::Get() { return gCampaign; }
void CampaignLinks::Install(CampaignLinks* links) { gCampaign = links; }

bool PlayerIsFlag(int bit) { return gPlayer && gPlayer->IsFlag(bit); }
void PlayerSetFlag(int bit) {
  if (gPlayer) gPlayer->SetFlag(bit);
}
void PlayerMarkDirty() {
  if (gPlayer) gPlayer->MarkDirty();
}
void FireTrigger(const std::string& name) {
  if (gCampaign) gCampaign->FireTrigger(name);
}
void Notify(const std::string& text) {
  if (gCampaign) gCampaign->Notify(text);
}

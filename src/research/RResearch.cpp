/*
 * Manages the lifetime of the research data and mode. The constructor registers the mode and loads
 * the tech table, then the spheres; the destructor unregisters it, clears the spheres and deletes
 * the items. The selected index and tree switch are file globals, so they outlive the object.
 */
#include "research/RResearch.h"

#include "gui/tree/UIRouting.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/links/ScreenLinks.h"

namespace {
RResearch* gResearch = nullptr;
int gSelectedTech = -1;
bool gResearchViewSwitch = false;
}  // namespace

RResearch::RResearch() {
  UIMode::Register(this, -1);
  gResearch = this;
  LoadTechTable();
  ResearchSphere::LoadTable();
}

RResearch::~RResearch() {
  UIMode::Unregister(this);
  // Checked so that destroying an older object leaves a newer one reachable through Get.
  if (gResearch == this) gResearch = nullptr;
  ResearchSphere::ClearAll();
  // The list holds raw pointers, so clearing it alone would leak the items.
  for (TechItem* item : GetTechList()) delete item;
  GetTechList().clear();
}

RResearch* RResearch::Get() { return gResearch; }

bool RResearch::OnMouseButton(int button, bool released) {
  ScreenLinks::ResearchMouse(button, released, GetUIMousePosition());
  return false;
}

int GetSelectedTech() { return gSelectedTech; }
void SetSelectedTech(int index) { gSelectedTech = index; }

void SetResearchViewSwitch(bool on) { gResearchViewSwitch = on; }
bool IsResearchTreeState() { return gResearchViewSwitch; }

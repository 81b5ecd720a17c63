#include "research/RResearch.h"

#include "research/ResearchSphere.h"
#include "research/TechItem.h"

namespace {
RResearch* gResearch = nullptr;
int gSelectedTech = -1;
}  // namespace

RResearch::RResearch() {
  UIMode::Register(this, -1);
  gResearch = this;
  LoadTechTable();
  ResearchSphere::LoadTable();
}

RResearch::~RResearch() {
  UIMode::Unregister(this);
  if (gResearch == this) gResearch = nullptr;
  ResearchSphere::ClearAll();
  for (TechItem* item : GetTechList()) delete item;
  GetTechList().clear();
}

RResearch* RResearch::Get() { return gResearch; }

int GetSelectedTech() { return gSelectedTech; }
void SetSelectedTech(int index) { gSelectedTech = index; }

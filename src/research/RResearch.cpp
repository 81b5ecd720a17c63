#include "research/RResearch.h"

#include "research/TechItem.h"

namespace {
RResearch* gResearch = nullptr;
int gSelectedTech = -1;
}  // namespace

RResearch::RResearch() {
  gResearch = this;
  LoadTechTable();
  // ResearchSphere::LoadTable();  (the research spheres are not built yet)
}

RResearch::~RResearch() {
  if (gResearch == this) gResearch = nullptr;
  for (TechItem* item : GetTechList()) delete item;
  GetTechList().clear();
}

RResearch* RResearch::Get() { return gResearch; }

int GetSelectedTech() { return gSelectedTech; }
void SetSelectedTech(int index) { gSelectedTech = index; }

#include "research/RResearch.h"

#include "gui/tree/UIRouting.h"
#include "research/ResearchDraw.h"
#include "research/ResearchSphere.h"
#include "research/ResearchView.h"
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

bool RResearch::OnMouseButton(int button, bool released) {
  ResearchMouseButton(button, released, GetUIMousePosition());
  return false;
}

void RResearch::DrawTree(ResearchView& view) { DrawResearchTree(view); }

void RResearch::DrawPreview(int item, const Vec2& origin, const Vec2& size) { DrawResearchPreview(item, origin, size); }

int GetSelectedTech() { return gSelectedTech; }
void SetSelectedTech(int index) { gSelectedTech = index; }

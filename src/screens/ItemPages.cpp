/*
 * Leads from a tech index to a page's selection; OpenItemReport also switches the screen, while
 * SelectBuildItem leaves it alone.
 */
#include "screens/ItemPages.h"

#include "gui/pages/ProtoPage.h"
#include "hud/HUD.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"

namespace {
// The research tab's pages.
constexpr int kResearchPage = 11, kArchivePage = 12;
}  // namespace

void OpenItemReport(int32_t tech) {
  const TechItem* item = TechAt(tech);
  const int page = item && item->mResearched ? kArchivePage : kResearchPage;
  // Without a HUD the item is still selected.
  if (HUD* hud = HUD::Get()) hud->ShowScreen(HUD::kFirstPage + page);
  SelectTech(tech);
}

void SelectBuildItem(int32_t tech) {
  StoreSelection(SEL_ITEM, tech);
  SetPageDirty();
}

// The status text of a research sphere, shown beside the sphere map.

#include <algorithm>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/calendar/TimeText.h"

namespace {
std::string StatusLine(const std::string& s) { return MarkupHeading("Status:<#>\t\t") + UIColourTag(5) + s + "<#>\r\n"; }
std::string NeedsCampaign() { return "\n" + UIColourTag(3) + MakeSmallIconTag(1001) + " Requires Campaign Progress<#>\r\n"; }
}  // namespace

// Every sphere gets the heading and note, but a complete one returns right after its status line,
// so the rate, project count and priority lines appear just for open and unavailable spheres. A
// number outside the list gives an empty text.
std::string ResearchSphere::StatusText(int n) {
  const ResearchSphere* sphere = SphereAt(n);
  if (!sphere) return "";
  std::string text = MarkupTitle(ToUpper(sphere->mPretty)) + "\n\r" + MarkupTitle("Research Sphere") + "\n\r" +
                     UIColourTag(3) + sphere->mNote + "<#>\n" + "\n";
  const int state = GetState(n);
  if (state == kComplete) return text + StatusLine("Complete");

  const int next = FindNextProject(n);
  const RResearch* research = RResearch::Get();
  const float share = next >= 0 && research ? research->ShareOf(next) : 0.0f;
  // The share is a fraction that is cut to whole percent, not rounded: 0.256 shows as 25. Without
  // a next project or a research mode it is 0.
  const int rate = std::min(static_cast<int>(share * 100.0f), 100);
  text += MarkupHeading("Research Rate:\t\t   ") + "<b1>" + UIColourTag(4) + std::to_string(rate) + "%<#><b0>\r\n\r";
  text += MarkupHeading("Projects Complete:\t\t   ") + "<b1>" + UIColourTag(4) + std::to_string(CountResearched(n)) +
          "<#>" + UIColourTag(3) + " / " + std::to_string(sphere->mProjects.size()) + "<#><b0>\r\n\r";

  if (state == kUnavailable) {
    text += StatusLine("Unavailable");
    // The campaign lock is tested first, so the parents, each with an icon for complete or
    // incomplete, are listed only when no such lock holds.
    if (IsLocked(n)) {
      text += NeedsCampaign();
    } else if (!sphere->mParents.empty()) {
      text += "\n" + MarkupHeading("Requires:") + "\n\n";
      for (int p : sphere->mParents) {
        const ResearchSphere* parent = SphereAt(p);
        text += "     " + UIColourTag(5) + MakeSmallIconTag(parent->mIcon) + "   " + parent->mPretty + "<#>    " +
                (GetState(p) == kComplete ? UIColourTag(10) + MakeSmallIconTag(227)
                                          : UIColourTag(3) + MakeSmallIconTag(226)) +
                "<#>\n\n";
      }
    }
  } else {
    // An unbuilt module takes precedence over the next project, so the player is told to construct
    // it even if a project could be named.
    const int module = FindUnbuiltModuleProject(n);
    const TechItem* item = TechAt(next);
    if (module >= 0) {
      text += StatusLine("Needs Module!") + "\n" + UIColourTag(4) + MakeSmallIconTag(359) + " Construct " +
              TechAt(module)->mName + "\n\r     To Access New Research!<#>\n\n";
    } else if (item && item->mAvailable) {
      text += MarkupHeading("Researching:<#>\t\t") + UIColourTag(5) + item->mName + "<#>\r\n";
      const int progress = std::clamp(static_cast<int>(item->mResearchProgress * 100.0f), 0, 100);
      text += MarkupHeading("Progress:<#>\t\t") + UIColourTag(5) + std::to_string(progress) + "%<#>\r\n";
      // One day's points for this project turn the remaining cost into days: cost 2000 at progress
      // 0.25 with 50 points a day gives 1500 / 50 = 30. The threshold below keeps a project
      // without points at N/A instead of dividing by zero.
      const float points = research ? research->PointsFor(next, ResearchPointsForStep(1.0f)) : 0.0f;
      std::string eta = "N/A";
      if (points > 1e-9f)
        eta = "<b1>" +
              TimeText(static_cast<float>(item->GetResearchCost()) * (1.0f - item->mResearchProgress) / points) +
              "<b0>";
      text += MarkupHeading("ETA:") + "\t\t" + UIColourTag(5) + eta + "<#>\r\n";
    } else if (item) {
      text += StatusLine("Locked") + NeedsCampaign();
    } else {
      text += StatusLine("Missing Module\r\n");
    }
  }
  return text + "\n" + MarkupHeading("Priority:\t\t<b1>") + UIColourTag(5) + PriorityName(sphere->mPriority) +
         "<#><b0>\r\n";
}

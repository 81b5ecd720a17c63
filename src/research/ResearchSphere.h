#pragma once
// Research spheres: named groups of research projects worked through in a
// fixed order, one per row of the "TechSpheres" sheet. A sphere opens when
// the campaign allows it and its parents are complete; inside an open sphere
// only the first unresearched project receives points, shared among the
// spheres by their priorities.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SArc;

using ShareList = std::vector<std::pair<int32_t, float>>;

class ResearchSphere {
 public:
  enum State { kOpen = 0, kUnavailable = 1, kComplete = 2 };
  static constexpr int kPriorityCount = 5;
  static constexpr float kTotalCost = 75000.0f;

  int32_t mNumber = -1;
  std::string mName, mPretty, mNote;
  float mResCost = 0.0f;
  int32_t mIcon = -1;
  float mX = 0.0f, mY = 0.0f;
  bool mNew = true;
  int32_t mPriority = 2;
  float mSparkLevel = 0.0f, mGlowLevel = 0.0f;
  std::vector<int32_t> mParents;
  std::vector<int32_t> mProjects;

  // Builds the spheres from the sheet and spreads the costs of their projects.
  static void LoadTable();
  static void ClearAll();
  static void DistributeCosts(float total);

  static int GetState(int sphere);
  static bool IsLocked(int sphere);
  static bool ParentsComplete(int sphere);
  static bool IsBlocked(int sphere);
  static int CountResearched(int sphere);
  static int FindNextProject(int sphere);           // item index or -1
  static int FindUnbuiltModuleProject(int sphere);  // item index or -1
  static bool AnyUrgentOpen();
  static bool IsResearching(int sphere);
  static int IndexOfProject(int sphere, int item);
  // Appends to an empty list: each open sphere's next project with its share.
  static void BuildShares(ShareList& shares);
  // Without a label: cycles the priority (a complete sphere gets Normal).
  // With one: an open sphere's label becomes the adjust-priority hint.
  static void PriorityMenu(int sphere, std::string* label);
  static std::string StatusText(int sphere);
  static void SelectSphere(int sphere);
  static int ShownTech();
  static void ResetAll();
  // The spheres' part of the player section (saves above version 123), which
  // the research section (ResearchSaved) writes after the research state and
  // loads in two steps, so that it refuses both together.
  static bool ReadSaved(SArc& arc, std::vector<std::pair<bool, int32_t>>& saved);
  static void ApplySaved(const std::vector<std::pair<bool, int32_t>>& saved);
};

std::vector<ResearchSphere*>& GetSpheres();
ResearchSphere* SphereAt(int n);  // null outside the list
int SphereCount();
// The sphere number of a "TechSpheres" row by its name, read from the sheet
// itself (so the tech table can use it before the spheres exist); -1 for none.
int FindSphereByName(const std::string& name);
const char* PriorityName(int priority);  // "" outside 0..4
float PriorityWeight(int priority);      // 0 outside 0..4

int GetSelectedSphere();
int GetHoveredSphere();
void SetHoveredSphere(int sphere);
// Selects an item of the research tree, and with it its sphere.
void SelectTech(int item);

// Researchers' points for a step of the given length in days, with what the
// bank may add; read only, for the ETA.
float ResearchPointsForStep(float length);
float ResearcherRate();
constexpr float kResearchRateFactor = 0.33823779f;

/*
 * Lets a test write a small tech sheet and sphere sheet and run the sphere rules against a fake
 * base. A test calls Write, then the inherited Load, and reads the results by name through Sphere
 * and S. FakeBase answers the game's questions from plain fields, so a test changes the flags or
 * the research rate by assignment and the next query sees it.
 */
#pragma once
// A small research world written by the test: a tech sheet with sphere
// columns, a "TechSpheres" sheet, and stand-ins for the player's base (flags,
// researchers, banked points, modules) and the campaign (triggers and
// notifications, recorded in order).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResearchDataFixture.h"
#include "research/ResearchSphere.h"
#include "strategy/links/CampaignLinks.h"
#include "support/RuleWorld.h"

// Installs itself as both link objects while it lives and clears them on destruction, so no
// pointer to a dead fake stays behind. Two at once would replace each other.
class FakeBase : public PlayerLinks, public CampaignLinks {
 public:
  FakeBase() {
    PlayerLinks::Install(this);
    CampaignLinks::Install(this);
  }
  ~FakeBase() override {
    PlayerLinks::Install(nullptr);
    CampaignLinks::Install(nullptr);
  }
  bool IsFlag(int bit) const override { return (mFlags >> bit) & 1u; }
  // The 64-bit one matters: shifting a plain int would fail for the upper half of mFlags. Bits
  // must lie in 0 to 63.
  void SetFlag(int bit) override { mFlags |= uint64_t{1} << bit; }
  float ResearcherRate() const override { return mRate; }
  float StoredResearch() const override { return mStored; }
  void TakeStored(float amount) override { mStored -= amount; }
  float InsightPoints() const override { return 0; }
  void SetInsightPoints(float) override {}
  void MarkDirty() override {}
  void MonthlyOps(float) override {}
  void FireTrigger(const std::string& name) override { mEvents.push_back(name); }
  // Shares one list with the triggers to keep their relative order; the prefix tells them apart.
  void Notify(const std::string& text) override { mEvents.push_back("note " + text); }
  void MonthlyStoryHook(int, int) override {}

  uint64_t mFlags = 0;
  float mRate = 0.0f;
  float mStored = 0.0f;
  std::vector<std::string> mEvents;
};

class SphereFixture : public ResearchDataFixture {
 protected:
  // Rows are matched to these columns by position, so a new column shifts the rows of the tests.
  static constexpr const char* kTechHeader = "UID,Name,Type,Flags,Sphere,SphereOrder,Enc,EDelay,Parent1,ResCost,StartAmt";
  static constexpr const char* kSphereHeader = "UID,Name,Pretty,Ico,X,Y,Parent0,Parent1,ResCost,Note";

  void Write(const std::vector<std::string>& tech, const std::vector<std::string>& spheres) {
    std::string text = std::string(kTechHeader) + "\n";
    for (const std::string& row : tech) text += row + "\n";
    WriteData("SortedTech.csv", text);
    text = std::string(kSphereHeader) + "\n";
    for (const std::string& row : spheres) text += row + "\n";
    WriteData("TechSpheres.csv", text);
    WriteData("Words/ResText.txt", "");
  }
  // An unknown name fails the test but returns a shared dummy, so the test runs on without a null
  // reference.
  static ResearchSphere& Sphere(const std::string& name) {
    ResearchSphere* sphere = SphereAt(FindSphereByName(name));
    if (!sphere) ADD_FAILURE() << "no sphere " << name;
    static ResearchSphere none;
    return sphere ? *sphere : none;
  }
  static int S(const std::string& name) { return FindSphereByName(name); }
};

#pragma once
// A scratch data folder whose research sheets the test writes, loaded the
// way the game does: the data library, then the research mode, whose
// constructor loads the tech table.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataFixture.h"
#include "core/data/CSLibrary.h"
#include "research/RResearch.h"
#include "research/TechItem.h"

class ResearchDataFixture : public DataFixture {
 protected:
  void TearDown() override {
    mResearch.reset();
    mLibrary.reset();
    DataFixture::TearDown();
  }
  void Load() {
    mResearch.reset();
    mLibrary = std::make_unique<CSLibrary>();
    mResearch = std::make_unique<RResearch>();
  }
  static TechItem& Item(const std::string& name) {
    TechItem* item = TechAt(FindTechIndex(name));
    if (!item) ADD_FAILURE() << "no item " << name;
    static TechItem none;
    return item ? *item : none;
  }

  std::unique_ptr<CSLibrary> mLibrary;
  std::unique_ptr<RResearch> mResearch;
};

#pragma once
// A scratch data folder with a "SortedTech" sheet and research texts written
// by the test, loaded the way the game does: the data library, then the
// research mode, whose constructor loads the tech table.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataFixture.h"
#include "core/data/CSLibrary.h"
#include "research/RResearch.h"
#include "research/TechItem.h"

class TechFixture : public DataFixture {
 protected:
  static constexpr const char* kHeader =
      "UID,Name,ShortName,Type,Flags,Parent,Parent1,Parent2,Thread,ReqA,EDelay,Primary,StartAmt,ResCost,"
      "Scrap,Tools,Slotname,RFX,Sphere";

  void TearDown() override {
    mResearch.reset();
    mLibrary.reset();
    DataFixture::TearDown();
  }
  // Rows after the header, joined with the line end given.
  void WriteSheet(const std::vector<std::string>& rows, const char* eol = "\n") {
    std::string text = std::string(kHeader) + eol;
    for (const std::string& row : rows) text += row + eol;
    WriteData("SortedTech.csv", text);
  }
  void WriteTexts(const std::string& text) { WriteData("Words/ResText.txt", text); }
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

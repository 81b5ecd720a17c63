#pragma once
// A scratch data folder with a "SortedTech" sheet and research texts written
// by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResearchDataFixture.h"

class TechFixture : public ResearchDataFixture {
 protected:
  static constexpr const char* kHeader =
      "UID,Name,ShortName,Type,Flags,Parent,Parent1,Parent2,Thread,ReqA,EDelay,Primary,StartAmt,ResCost,"
      "Scrap,Tools,Slotname,RFX,Sphere";

  // Rows after the header, joined with the line end given.
  void WriteSheet(const std::vector<std::string>& rows, const char* eol = "\n") {
    std::string text = std::string(kHeader) + eol;
    for (const std::string& row : rows) text += row + eol;
    WriteData("SortedTech.csv", text);
  }
  void WriteTexts(const std::string& text) { WriteData("Words/ResText.txt", text); }
};

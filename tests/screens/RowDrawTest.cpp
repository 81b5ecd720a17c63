// The small colour, lookup and text routines the list rows share.

#include <gtest/gtest.h>

#include "ListFixture.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "screens/ListSources.h"
#include "screens/RowDraw.h"

namespace {

// The alpha that goes in is dropped: inputs with 0x40, 0x00 and 0x80 all come back with 0xFF.
TEST(RowDraw, ColoursLightenShadeAndPulse) {
  // Three quarters of each channel: 0xC0 is 192, and 192 * 0.75 = 144 = 0x90.
  EXPECT_EQ(ShadeColour(0x40C08040u), 0xFF906030u);
  // 1 - (0.9 (1 - v))^2 for v = 0, 0.5 and 1.
  EXPECT_EQ(LightenColour(0x00000000u), 0xFF303030u);
  EXPECT_EQ(LightenColour(0x80FF8000u), 0xFFFFCC30u);
  // Palette 4 (0xfffc9a37) at 0.75 with the sine at 0.
  EXPECT_EQ(PulseColourAt(0.0), 0xFFBD7329u);
  // Halves are cut, not rounded: 255 / 2 = 127.5 gives 127 = 0x7F.
  EXPECT_EQ(DarkenColour(0x80FF8844u), 0xFF7F4422u);
}

TEST(RowDraw, JobTableAndTexts) {
  // Job 5 lies past the table and must give -1, 0 and an empty text. Job 0 has no kit either, so
  // an empty kit text alone does not mark an unknown job.
  const struct {
    int job, icon;
    uint32_t colour;
    const char* kit;
  } jobs[] = {{0, 42, 0xff9d152du, ""},
              {1, 875, 0xff7a7533u, "+ Scavenging Kit"},
              {2, 103, 0xffd9891eu, "+ Work Tools"},
              {3, 104, 0xff7aba48u, "+ Analysis Devices"},
              {4, 70, 0xff1285c4u, "+ Medical Bag"},
              {5, -1, 0u, ""}};
  for (const auto& j : jobs) {
    EXPECT_EQ(JobIcon(j.job), j.icon) << j.job;
    EXPECT_EQ(JobColour(j.job), j.colour) << j.job;
    // Compares characters, and a null pointer would not match "", so a job without a kit must
    // still return a string.
    EXPECT_STREQ(JobKitText(j.job), j.kit) << j.job;
  }
  // With -1 the code picks the text. An overload of 0 already counts and wins over the code, even
  // over the unknown code 7.
  const struct {
    int code, overload;
    const char* text;
  } loads[] = {{1002, -1, "Light Load"}, {1003, -1, "Medium Load"}, {1004, -1, "Heavy Load"},
               {1001, -1, ""},           {1002, 0, "TOO HEAVY!"},   {7, 12, "TOO HEAVY!"}};
  for (const auto& l : loads) EXPECT_EQ(LoadStatusText(l.code, l.overload), l.text) << l.code << " " << l.overload;

  // The width is a threshold, not a maximum: a space becomes a break once the line is longer than
  // it. "one" has exactly 3 characters and runs on; "one two" has 7 and breaks.
  EXPECT_EQ(WrapAtSpaces("one two three four", 3), "one two\nthree\nfour");
  EXPECT_EQ(WrapAtSpaces("unbreakable word", 4), "unbreakable\nword");
  EXPECT_EQ(WrapAtSpaces("a b c", 10), "a b c");

  const std::string gain = MakeColourTag(GetUIColour(10)), loss = MakeColourTag(GetUIColour(9));
  // The value's sign times the second argument picks the colour; the printed sign stays the
  // value's own.
  EXPECT_EQ(FormatSignedValue(12, 1, false), gain + "+12<#>");
  EXPECT_EQ(FormatSignedValue(-3, 1, true), loss + "-3%<#>");
  EXPECT_EQ(FormatSignedValue(-3, -1, false), gain + "-3<#>");  // a cost that falls is a gain
  EXPECT_EQ(FormatSignedValue(2.5f, 1, true), gain + "+2.5%<#>");
  EXPECT_EQ(FormatSignedValue(0, 1, false), "");
}

class RowLookups : public ListFixture {};

TEST_F(RowLookups, ModuleResourcesAndAbilityGroupsFromTheFlagWord) {
  using testsupport::Bit;
  // Neighbouring rows share a flag, which pins the order of precedence: PROD, MED, RES, then
  // QUARTERS. No match gives -1.
  const struct {
    uint64_t flags;
    int kind;
  } kinds[] = {{Bit(TF_PROD) | Bit(TF_MED), 1}, {Bit(TF_MED) | Bit(TF_RES), 0}, {Bit(TF_RES) | Bit(TF_QUARTERS), 2},
               {Bit(TF_QUARTERS), -2},          {Bit(TF_BIO), -1}};
  for (const auto& k : kinds) {
    TechItem& item = mTech.Add("M", TT_MODULE, k.flags);
    EXPECT_EQ(ModuleResourceKind(item), k.kind) << k.flags;
  }
  BaseStats& s = CPlayer::Get().mStats;
  s.mStaffCount[2] = 3, s.mStaffCapacity[2] = 12;
  s.mAwake = 30, s.mHousing = 40;
  // Items 2 and 3 are the third and fourth rows added above, so reordering that table breaks these
  // lines. Kind 2 reads staff, 3 / 12; quarters read housing, 30 / 40.
  EXPECT_FLOAT_EQ(ModuleResourceRatio(*TechAt(2)), 0.25f);
  EXPECT_FLOAT_EQ(ModuleResourceRatio(*TechAt(3)), 0.75f);

  const struct {
    uint64_t flags;
    int group;
  } groups[] = {{Bit(TF_TEMPORAL) | Bit(TF_TRANCE), 2}, {Bit(TF_TRANCE) | Bit(TF_BUFF), 0},
                {Bit(TF_BUFF) | Bit(TF_KINETIC), 1},    {Bit(TF_KINETIC) | Bit(TF_ENERGY), 3},
                {Bit(TF_ENERGY) | Bit(TF_BIO), 4},      {Bit(TF_BIO) | Bit(TF_PSI), 5},
                {Bit(TF_PSI), 6},                       {Bit(TF_STORM), 7}};
  for (const auto& g : groups) EXPECT_EQ(AbilityGroupOf(mTech.Add("A", TT_ABILITY, g.flags)), g.group) << g.flags;

  // The ingredient icons: short ones in the shortfall colour, none for an
  // item without recipe.
  TechItem& scrap = mTech.Add("Scrap", TT_RESOURCE);
  scrap.mIcon = 400, scrap.mStock = 0;
  TechItem& wire = mTech.Add("Wire", TT_RESOURCE);
  wire.mIcon = 401, wire.mStock = 9;
  TechItem& mast = mTech.Add("Mast", TT_BASE_DEFENSE);
  mast.mIngredients = {{scrap.mIndex, 2.0f}, {wire.mIndex, 3.0f}};
  const float req = mast.ProdReq();
  // These bounds make the colours below certain: scrap needs more than 0.8 with 0 in stock, wire
  // less than 9 with 9 in stock.
  ASSERT_GT(req, 0.4f);
  ASSERT_LT(req, 3.0f);
  EXPECT_EQ(BuildIngredientIcons(mast, false),
            MakeColourTag(GetUIColour(12)) + MakeMiniIconTag(400) + "<#> " + MakeColourTag(0xff4b9901u) +
                MakeMiniIconTag(401) + "<#> ");
  // The flag changes only the two colours; icons, order and the space after each icon stay.
  EXPECT_EQ(BuildIngredientIcons(mast, true),
            MakeColourTag(GetUIColour(9)) + MakeMiniIconTag(400) + "<#> " + MakeColourTag(GetUIColour(10)) +
                MakeMiniIconTag(401) + "<#> ");
  EXPECT_EQ(BuildIngredientIcons(scrap, false), "");
  EXPECT_TRUE(ShowsCostLine(TT_BASE_DEFENSE));
  EXPECT_TRUE(ShowsCostLine(TT_SHIP));
  EXPECT_FALSE(ShowsCostLine(TT_WEAPON));
  EXPECT_FALSE(ShowsCostLine(TT_DRONE));
}

TEST_F(RowLookups, CopyCrewMemberKeepsARecordLongerThanItsFirstBuffer) {
  const std::string name(3000, 'x');
  CUnit& from = Crew(name.c_str(), JOB_MEDICAL);
  from.mXp = 321;
  // The target starts with another name and job, so a copy that did nothing would fail.
  CUnit& to = Crew("Bob", JOB_SOLDIER);
  ASSERT_TRUE(CopyCrewMember(to, from));
  EXPECT_EQ(to.mName, name);
  EXPECT_EQ(to.mJob, JOB_MEDICAL);
  EXPECT_FLOAT_EQ(to.mXp, 321);
}

}  // namespace

// The puff type table, its files and its tweaks.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/math/NumberText.h"

namespace {

using PuffFileTest = ParticleWorld;

// Distinct values in every float of every keyframe, none exact in three digits.
void Distinct(PuffKeyframe* keys) {
  // With ten sections of four floats, k * 40 + s * 4 + c is a different number for each cell, so a
  // value read into the wrong place cannot go unnoticed.
  for (int k = 0; k < kPuffKeyframes; ++k)
    for (int s = 0; s < kPuffSections; ++s)
      for (int c = 0; c < 4; ++c) keys[k].sections[s][c] = float(k * 40 + s * 4 + c) * 0.12345f - 7.0f;
}

void WriteText(const std::string& path, const std::string& text) {
  // The stream does not create folders, so they have to exist first.
  CreatePathFolders(path);
  // Binary mode keeps the \r and \n bytes as given. The stream is a temporary, so the file is
  // written and closed by the end of the statement, before a caller reads it.
  std::ofstream(path, std::ios::binary) << text;
}

// Passes text through a real file, since the reader takes an open FILE, and returns the number of
// rows it refused. in.csv is overwritten on each call.
int Read(const std::string& text, PuffKeyframe* keys) {
  WriteText("in.csv", text);
  FILE* f = PakFOpen("in.csv", "rb");
  EXPECT_NE(f, nullptr);
  const int refused = ReadPuffCsv(f, keys);
  PakFClose(f);
  return refused;
}

// Lerp and Tint work on the value sections: the index stays out of the blend, and a tint
// multiplies the colours and passes over the adjustments.
TEST(PuffKeyframe, DefaultsLerpAndTint) {
  PuffKeyframe a, b;
  a.SetDefaults();
  EXPECT_EQ(a.Section(PS_META)[3], 1.0f);
  EXPECT_FLOAT_EQ(a.Section(PS_ADJUST_FIRE)[0], -2.8f);
  EXPECT_FLOAT_EQ(a.Section(PS_ADJUST_DENSITY)[1], 1.26f);
  EXPECT_FLOAT_EQ(a.Section(PS_COL_GLOW_B)[1], 0.9f);
  b.SetDefaults();
  b.Section(PS_COL_C)[1] = 1.5f;
  b.index = 4;
  PuffKeyframe out;
  out.index = 9;
  // From 0.5 to 1.5 at 1.5 gives 2.0, beyond b. The frame lookup depends on this when an age runs
  // past the last segment.
  out.Lerp(a, b, 1.5f);  // not clamped
  EXPECT_FLOAT_EQ(out.Section(PS_COL_C)[1], 0.5f + 1.5f * 1.0f);
  EXPECT_EQ(out.index, 9);
  out.SetDefaults();
  // ColC (1, 0.5, 0) becomes 0.5 and 1.0 in red and green; the glow's blue goes from 0.1 to 0.1 *
  // 0.25 = 0.025.
  out.Tint(0.5f, 2.0f, 0.25f);
  EXPECT_FLOAT_EQ(out.Section(PS_COL_C)[0], 0.5f);
  EXPECT_FLOAT_EQ(out.Section(PS_COL_C)[1], 1.0f);
  EXPECT_FLOAT_EQ(out.Section(PS_COL_GLOW_A)[2], 0.025f);
  EXPECT_FLOAT_EQ(out.Section(PS_ADJUST_FIRE)[0], -2.8f);  // not a colour
}

// A duration close to 0 is replaced by 1, which keeps a segment from having no length to divide
// by. 0.25 is long enough to stay; 0 and 0.005 are not.
TEST(PuffType, ShortDurationsBecomeOneAndTheLastNeverCounts) {
  PuffType type;
  type.Init();
  const float durations[] = {0.5f, 2.0f, 0.25f, 0.0f, 0.005f, 9.0f};
  for (int k = 0; k < kPuffKeyframes; ++k) type.keys[k].sections[PS_PARAM][3] = durations[k];
  type.FixDurations();
  EXPECT_EQ(type.keys[3].Duration(), 1.0f);
  EXPECT_EQ(type.keys[4].Duration(), 1.0f);
  EXPECT_EQ(type.keys[5].Duration(), 9.0f);
  // The total is 4.75. Five segments lie between six keyframes, so the last keyframe's 9 starts no
  // segment; it is left as it is and stays out of the sum.
  EXPECT_FLOAT_EQ(type.totalDuration, 0.5f + 2.0f + 0.25f + 1.0f + 1.0f);
}

// Saving loses precision on purpose of the format: the file holds three significant digits, so
// what comes back equals the text and not the float that was saved.
TEST_F(PuffFileTest, ASaveReadsBackAsItsThreeDigitText) {
  PuffKeyframe keys[kPuffKeyframes], back[kPuffKeyframes];
  Distinct(keys);
  ASSERT_TRUE(TransferPuffFile(keys, "out/Explode.csv", false));
  std::ifstream in("out/Explode.csv", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // -6.87655 becomes -6.88 and -6.62965 becomes -6.63. A whole number keeps its decimal point, as
  // in "-7.", and rows end in CR LF.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "0,Meta,-7.,-6.88,-6.75,-6.63\r\n");
  // Six keyframes of ten sections make 60 rows, with no header line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 60);
  // Saving also numbers the keyframes in place, 0 to 5.
  for (int k = 0; k < kPuffKeyframes; ++k) EXPECT_EQ(keys[k].index, k);
  // Other values than the saved ones, so a cell that the load skipped would be caught.
  for (PuffKeyframe& k : back) k.SetDefaults();
  ASSERT_TRUE(TransferPuffFile(back, "out/Explode.csv", true));
  for (int k = 0; k < kPuffKeyframes; ++k)
    for (int s = 0; s < kPuffSections; ++s)
      for (int c = 0; c < 4; ++c) {
        const float v = keys[k].sections[s][c];
        EXPECT_FLOAT_EQ(back[k].sections[s][c], float(std::stod(FloatToString(v, 3))));
        // Three significant digits are off by at most half a unit in the third, which is 0.5
        // percent of the value at worst; the small constant covers values near 0.
        EXPECT_NEAR(back[k].sections[s][c], v, std::fabs(v) * 0.005f + 1e-6f);
      }
}

// A row names one keyframe and one section and touches nothing else. Its empty third value leaves
// that float as it was, and the row still counts as good.
TEST_F(PuffFileTest, OneRowChangesItsFourFloatsOnly) {
  PuffKeyframe keys[kPuffKeyframes], before[kPuffKeyframes];
  Distinct(keys);
  std::copy(keys, keys + kPuffKeyframes, before);
  EXPECT_EQ(Read("2,ColC,0.5,0.25,,-3\n", keys), 0);
  for (int k = 0; k < kPuffKeyframes; ++k)
    for (int s = 0; s < kPuffSections; ++s)
      for (int c = 0; c < 4; ++c) {
        // Skips the three cells the row does write; the empty one, c = 2, stays in the comparison.
        if (k == 2 && s == PS_COL_C && c != 2) continue;
        EXPECT_EQ(keys[k].sections[s][c], before[k].sections[s][c]) << k << " " << s << " " << c;
      }
  EXPECT_EQ(keys[2].Section(PS_COL_C)[0], 0.5f);
  EXPECT_EQ(keys[2].Section(PS_COL_C)[1], 0.25f);
  EXPECT_EQ(keys[2].Section(PS_COL_C)[3], -3.0f);  // the empty cell still counts a column
}

// Refusal goes by whole rows: a bad index, an unknown section or a value that is no finite float
// leaves all four floats alone.
TEST_F(PuffFileTest, RowsOutsideTheKeyframesOrSectionsAreRefused) {
  struct Case {
    const char* row;
  };
  // Valid keyframes are 0 to 5, so 6 tests the first one past the end and -2147483648 the smallest
  // 32-bit integer. Section names are case-sensitive, hence "cola"; 1e39 and -1e40 do not fit a
  // float.
  for (const Case c : {Case{"7,ColA,1,1,1,1\n"}, Case{"6,ColA,1,1,1,1\n"}, Case{"-1,ColA,1,1,1,1\n"},
                       Case{"-2147483648,Meta,1,1,1,1\n"}, Case{"0,cola,1,1,1,1\n"}, Case{"0,Bogus,1,1,1,1\n"},
                       Case{"0,ColA,nan,inf,1e39,-1e40\n"}}) {
    PuffKeyframe keys[kPuffKeyframes], before[kPuffKeyframes];
    Distinct(keys);
    std::copy(keys, keys + kPuffKeyframes, before);
    EXPECT_EQ(Read(c.row, keys), 1) << c.row;
    for (int k = 0; k < kPuffKeyframes; ++k)
      for (int s = 0; s < kPuffSections; ++s)
        for (int i = 0; i < 4; ++i) ASSERT_EQ(keys[k].sections[s][i], before[k].sections[s][i]) << c.row;
  }
  // A good row after a refused one still lands; later rows overwrite earlier ones.
  PuffKeyframe keys[kPuffKeyframes];
  Distinct(keys);
  // Row 9 is refused and counted, the next sets keyframe 1, and the last changes just its duration
  // from 2 to 3, since its other cells are empty.
  EXPECT_EQ(Read("9,ColA,1,1,1,1\r\n1,Param,0.5,0.5,0.5,2\r\n1,Param,,,,3\r\n", keys), 1);
  EXPECT_EQ(keys[1].Section(PS_PARAM)[0], 0.5f);
  EXPECT_EQ(keys[1].Duration(), 3.0f);
}

// A mod's damaged puff file: the rows that are sound are taken, and the file
// is named with what was passed over. A byte-order mark and lone CR line
// ends, as editors save them, read as the rows they are.
TEST_F(PuffFileTest, DamagedRowsOfAModsFileAreNamedAndTheSoundOnesTaken) {
  // One damaged or oddly saved file, with the exact message it should cause and two values that
  // show which rows were taken.
  struct Case {
    const char* what;
    std::string text;
    const char* said;  // after "ormhold: cannot read Particles/Puffs/Smoke.csv: "; empty for nothing
    float colA0, colA1;  // keyframes 0 and 1's first ColA value after the read
  };
  // In the byte-order mark case the literal is split after \xBF, because a hex escape runs on as
  // long as digits follow and would swallow the 0 of the first row.
  const Case cases[] = {
      {"a section and a keyframe of none", "0,ColA,0.5,0,0,0\r\n0,Bogus,1,1,1,1\r\n9,ColA,1,1,1,1\r\n",
       "2 rows name no keyframe 0 to 5 and section, or hold a value that is no number; they are passed over", 0.5f, -2.0f},
      {"a value that is no number", "1,ColA,abc,1,1,1\r\n",
       "1 rows name no keyframe 0 to 5 and section, or hold a value that is no number; they are passed over", -2.0f,
       -2.0f},
      {"byte-order mark and CR line ends", "\xEF\xBB\xBF" "0,ColA,0.5,0,0,0\r1,ColA,0.25,0,0,0\r", "", 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    PuffKeyframe keys[kPuffKeyframes];
    // -2 appears in none of the rows, so a keyframe still holding it was not written.
    for (PuffKeyframe& k : keys) k.Section(PS_COL_A)[0] = -2.0f;
    // Written below mods but loaded by its plain path: the mod's file is found under the name the
    // game asks for, and that is also the name in the message.
    WriteText("mods/Particles/Puffs/Smoke.csv", c.text);
    testing::internal::CaptureStderr();
    // Refused rows do not make the load fail; it returns true and the sound rows stay in effect.
    EXPECT_TRUE(TransferPuffFile(keys, "Particles/Puffs/Smoke.csv", true)) << c.what;
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.said) {
      EXPECT_EQ(said, std::string("ormhold: cannot read Particles/Puffs/Smoke.csv: ") + c.said + "\n") << c.what;
    } else {
      EXPECT_EQ(said, "") << c.what;
    }
    EXPECT_EQ(keys[0].Section(PS_COL_A)[0], c.colA0) << c.what;
    EXPECT_EQ(keys[1].Section(PS_COL_A)[0], c.colA1) << c.what;
  }
}

// A load tries the named file, then Base.csv beside it. When neither exists it returns false and
// leaves the keyframes as they were.
TEST_F(PuffFileTest, MissingFilesFallBackToBaseThenFail) {
  PuffKeyframe keys[kPuffKeyframes];
  Distinct(keys);
  const float kept = keys[0].Section(PS_COL_A)[0];
  EXPECT_FALSE(TransferPuffFile(keys, "Particles/Puffs/Smoke.csv", true));
  EXPECT_EQ(keys[0].Section(PS_COL_A)[0], kept);
  WriteText("Particles/Puffs/Base.csv", "0,ColA,0.75,0,0,0\n");
  PakManager::Get().LoadDirectories();
  // Smoke.csv is still missing, so the 0.75 below can only have come from Base.csv.
  EXPECT_TRUE(TransferPuffFile(keys, "Particles/Puffs/Smoke.csv", true));
  EXPECT_EQ(keys[0].Section(PS_COL_A)[0], 0.75f);
}

// The return value counts the types that failed. Whether loading or saving, and whatever the files
// do, types 1, 3, 4 and 5 end with lit at 0 and the others keep theirs.
TEST_F(PuffFileTest, LoadAndSaveUnlightFourTypesAndSaveUnderOut) {
  for (int t = 0; t < kPuffTypeCount; ++t) GetPuffType(t).lit = 1;
  // No files at all: every load fails, values stay, the flags still clear.
  EXPECT_EQ(LoadOrSavePuffs(true), kPuffTypeCount);
  const uint8_t expected[] = {1, 0, 1, 0, 0, 0, 1};
  for (int t = 0; t < kPuffTypeCount; ++t) EXPECT_EQ(GetPuffType(t).lit, expected[t]) << t;
  // Set again, so that the save has to clear the flags itself and does not pass on what the load
  // left.
  for (int t = 0; t < kPuffTypeCount; ++t) GetPuffType(t).lit = 1;
  // A value that can be found in the saved text, to show that the table's current floats are what
  // gets written.
  GetPuffType(PT_FIRE).keys[3].Section(PS_COL_B)[2] = 0.5f;
  EXPECT_EQ(LoadOrSavePuffs(false), 0);
  for (int t = 0; t < kPuffTypeCount; ++t) EXPECT_EQ(GetPuffType(t).lit, expected[t]) << t;
  EXPECT_TRUE(std::filesystem::exists("Out/Particles/Puffs/Fire.csv"));
  // Saving puts Out in front of the path, so the files the game loads are not overwritten.
  EXPECT_FALSE(std::filesystem::exists("Particles/Puffs/Fire.csv"));
  // No temporary file is left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists("Out/Particles/Puffs/Fire.csv.tmp"));
  std::ifstream in("Out/Particles/Puffs/Fire.csv");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("3,ColB,0.,0.,0.5,0.\r\n"), std::string::npos);
}

TEST_F(PuffFileTest, AFileThatCannotBeWrittenIsReported) {
  // A folder with the file's own name makes the write fail on any platform without touching
  // permissions.
  std::filesystem::create_directories("Out/Particles/Puffs/Base.csv");  // a folder in the way
  PuffKeyframe keys[kPuffKeyframes];
  Distinct(keys);
  EXPECT_FALSE(TransferPuffFile(keys, "Out/Particles/Puffs/Base.csv", false));
  // One failure does not stop the others: the remaining types are saved and the count is 1.
  EXPECT_EQ(LoadOrSavePuffs(false), 1);
}

// Six keyframes of ten sections give 60 tweaks, and they are handed out once: the second call to
// RegisterPuffTweaks adds nothing, or the count would be 120.
TEST_F(PuffFileTest, TheEditedTypeGetsSixtyTweaksOnce) {
  // Static so that the lambdas below, which capture nothing, can fill them.
  static std::vector<std::string> sNames;
  static std::vector<float*> sTargets;
  sNames.clear(), sTargets.clear();
  PuffTweakSink sink;
  sink.addParam = [](const char* name, float* values, const float* lo, const float* hi, const char* l0,
                     const char*, const char*, const char* l3) {
    sNames.push_back(name);
    sTargets.push_back(values);
    // Ranges and labels depend on the section, so two of them are sampled: Meta has a name for its
    // fourth value, while Density has a plain "w" there.
    if (sNames.back() == "Puff00.Meta") {
      EXPECT_EQ(lo[0], 0.0f);
      EXPECT_EQ(hi[3], 1.0f);
      EXPECT_STREQ(l0, "FlipX");
      EXPECT_STREQ(l3, "Speed");
    }
    if (sNames.back() == "Puff03.Density") {
      EXPECT_EQ(lo[1], -6.0f);
      EXPECT_EQ(hi[2], 6.0f);
      EXPECT_STREQ(l0, "Contrast");
      EXPECT_STREQ(l3, "w");
    }
  };
  sink.addColour = [](const char* name, float* rgba) {
    sNames.push_back(name);
    sTargets.push_back(rgba);
  };
  SetPuffTweakSink(sink);
  RegisterPuffTweaks();
  RegisterPuffTweaks();
  // Removed before the assertion, which leaves the test when it fails and would otherwise leave
  // the sink in place for later tests.
  SetPuffTweakSink(PuffTweakSink{});
  ASSERT_EQ(sNames.size(), 60u);
  EXPECT_EQ(sNames.front(), "Puff00.Meta");
  // Names follow keyframe and then section: 12 = 1 * 10 + 2, the third section of keyframe 1.
  EXPECT_EQ(sNames[12], "Puff01.Fire");
  EXPECT_EQ(sNames.back(), "Puff05.ColGlowB");
  // Straight at the Muzzle type's floats.
  EXPECT_EQ(sTargets.back(), GetPuffType(PT_MUZZLE).keys[5].Section(PS_COL_GLOW_B));
}

}  // namespace

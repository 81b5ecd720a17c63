/*
 * Pins the fixed sound tables: effect and voice cues by number, the paths of stream cues, the
 * names and lengths of score cues, and the cooldown rules of barks. Each test calls the lookup
 * functions directly, with no sound manager and no sound files, so the tests share no state and
 * can run in any order. The rows are samples, so a change between two listed numbers can go
 * unnoticed here.
 */
#include <gtest/gtest.h>

#include "app/audio/SoundCues.h"

TEST(SoundCueTable, EffectRowsNamesPathsAndOffsets) {
  EXPECT_TRUE(SoundCue(0).path.empty());
  EXPECT_TRUE(SoundCue(0).name.empty());
  struct Row {
    int n;
    const char* name;
    const char* path;
    int offset;
  };
  // A path can't be derived from an effect's name: cues 16 and 17 play the same wave and differ
  // only in name and volume offset.
  const Row rows[] = {
      {1, "CursorOver", "SFX/CursorOver.wav", -1800}, {3, "Click", "SFX/Click.wav", -1200},
      {10, "Error", "SFX/Error.wav", 0},              {16, "Dedovu", "SFX/Dedovu.wav", 0},
      {17, "DedovuSoft", "SFX/Dedovu.wav", -1200},    {21, "CannonA", "SFX/CannonA.wav", 0},
      {44, "RocketLauncherExplosion", "SFX/RocketLauncherExplosion.wav", 0},
      {69, "InsectChitter", "SFX/InsectChitter.wav", 1000}, {70, "Launch", "SFX/Launch.wav", 1000},
      {71, "Entry", "SFX/Entry.wav", 200},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SoundCue(r.n).name, r.name) << r.n;
    EXPECT_EQ(SoundCue(r.n).path, r.path) << r.n;
    EXPECT_EQ(SoundCue(r.n).offset, r.offset) << r.n;
  }
}

TEST(SoundCueTable, VoiceRowsSortedAsText) {
  struct Row {
    int n;
    const char* name;
    int offset;
  };
  // Text order puts EXERT_10 and EXERT_11 (81, 82) ahead of EXERT_2 (83); sorting by the number
  // would move all three.
  const Row rows[] = {
      {72, "F_Engineer_0_DEATH_0", 0},       {79, "F_Engineer_0_EXERT_0", 0},
      {80, "F_Engineer_0_EXERT_1", 0},       {81, "F_Engineer_0_EXERT_10", 0},
      {82, "F_Engineer_0_EXERT_11", 0},      {83, "F_Engineer_0_EXERT_2", 0},
      {95, "F_Engineer_0_UNITSELECT_0", 0},  {96, "F_Medic_0_DEATH_0", 0},
      {174, "F_Soldier_1_UNITSELECT_0", 0},  {269, "M_Researcher_2_DEATH_0", -200},
      {322, "M_Soldier_2_DEATH_0", -500},    {342, "M_Soldier_2_UNITSELECT_0", -500},
      {358, "M_Soldier_4_DEATH_0", -200},    {377, "M_Soldier_4_UNITSELECT_2", -200},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SoundCue(r.n).name, r.name) << r.n;
    EXPECT_EQ(SoundCue(r.n).path, std::string("SFX/") + r.name + ".wav") << r.n;
    EXPECT_EQ(SoundCue(r.n).offset, r.offset) << r.n;
  }
  // 377 is the last cue; a number past either end gives an empty row.
  EXPECT_TRUE(SoundCue(378).name.empty());
  EXPECT_TRUE(SoundCue(-1).name.empty());
}

TEST(SoundCueTable, StreamCuesScoreCuesAndBarkRules) {
  // Only 1 to 10 have a path, and the numbers on both sides give an empty string.
  EXPECT_EQ(StreamCuePath(0), "");
  EXPECT_EQ(StreamCuePath(1), "Sounds/1.ogg");
  EXPECT_EQ(StreamCuePath(10), "Sounds/10.ogg");
  EXPECT_EQ(StreamCuePath(11), "");
  EXPECT_STREQ(ScoreCueAt(0).name, "Combat1");
  EXPECT_FLOAT_EQ(ScoreCueAt(3).length, 120.25f);
  EXPECT_STREQ(ScoreCueAt(12).name, "Story4");
  EXPECT_FLOAT_EQ(ScoreCueAt(12).length, 59.03f);
  EXPECT_FLOAT_EQ(BarkCooldown(BARK_MOVEORDER), 0.25f);
  EXPECT_FLOAT_EQ(BarkCooldown(BARK_EXERT), 0.2f);
  EXPECT_FLOAT_EQ(BarkCooldown(BARK_DEATH), 0.1f);
  EXPECT_TRUE(BarkIsOneShot(BARK_NEEDHELP));
  EXPECT_FALSE(BarkIsOneShot(BARK_UNITSELECT));
  EXPECT_TRUE(BarkIsCooldownGated(BARK_EXERT));
  EXPECT_FALSE(BarkIsCooldownGated(BARK_ENGAGING));
}

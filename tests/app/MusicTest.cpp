/*
 * Checks which piece the music player chooses and when it starts, repeats or gives way to another.
 * Most tests describe the screen in a MusicView and pass it to Update, or call PlayScore or
 * SetMood directly, then read the chosen file and playing state back from the sound manager's
 * streams. The player and gScoreCounter outlive a single test, so the fixture puts them back to a
 * known start. Mood tests must write the CSV and call Load before they ask for a mood.
 */
#include "app/audio/Music.h"

#include <set>

#include "SoundFixture.h"

namespace {

class MusicTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The manager comes first: the player is not handed one, yet the calls below act on its
    // streams.
    mMgr = std::make_unique<CSoundMgr>();
    gScoreCounter = 0;
    Music::Get().Clear();
    Music::Get().PlayScore(-1, false);
    // No stinger waits: an earlier test's battle start queues one, and no
    // music update of that test played it.
    Music::Get().QueueStinger(-1);
  }
  // The name of the last chosen file, set even if that file does not exist. Whether anything
  // sounds has to be asked separately with IsMusicPlaying.
  const std::string& Playing() { return mMgr->Streams()->Name(); }
  void WriteScore(const char* name) { WriteOgg(std::string("Music/Score/") + name + ".ogg"); }
  MusicView Strategy() {
    MusicView v;
    v.hudScreen = 20;
    return v;
  }
};

}  // namespace

TEST_F(MusicTest, StingerPlaysOnTheThirdUpdateAndRepeatsAtItsLength) {
  WriteScore("Combat1");
  gScoreCounter = 8;
  MusicView battle;
  battle.hudScreen = 42;
  battle.battleRunning = true;
  Music& music = Music::Get();
  music.QueueStinger(1);
  music.Update(battle);
  music.Update(battle);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  // Two updates have passed and one is left, so the next one starts the piece, empties the queue
  // and raises the score counter from 8 to 9.
  EXPECT_EQ(music.StingerCountdown(), 1);
  music.Update(battle);
  EXPECT_EQ(Playing(), "Music/Score/Combat1.ogg");
  EXPECT_TRUE(mMgr->Streams()->Repeat());
  EXPECT_EQ(gScoreCounter, 9);
  EXPECT_EQ(music.StingerQueued(), -1);
  // Stinger 1 is score 0, Combat1.
  EXPECT_EQ(music.CurrentScore(), 0);
  const int slot = mMgr->Streams()->Current();
  // These two steps bracket the repeat: nothing changes at 31 s, but by 31.5 s the piece has
  // started again, in the other slot.
  mMgr->Update(31.0f);
  EXPECT_EQ(mMgr->Streams()->Current(), slot);
  mMgr->Update(0.5f);
  EXPECT_NE(mMgr->Streams()->Current(), slot);
}

TEST_F(MusicTest, SecondQueueRestartsTheCountdown) {
  MusicView battle;
  battle.hudScreen = 42;
  battle.battleRunning = true;
  Music& music = Music::Get();
  music.QueueStinger(1);
  music.Update(battle);
  music.Update(battle);
  // Queued again with one update to go, the stinger needs three more: it still waits after two and
  // is taken by the third.
  music.QueueStinger(1);
  music.Update(battle);
  music.Update(battle);
  EXPECT_EQ(music.StingerQueued(), 1);
  music.Update(battle);
  EXPECT_EQ(music.StingerQueued(), -1);
  EXPECT_EQ(Playing(), "Music/Score/Combat1.ogg");
}

TEST_F(MusicTest, MenuPlaysStory1AndStrategyScreensCycleTheAmbientPieces) {
  MusicView menu;
  menu.menuPanelShown = true;
  Music::Get().Update(menu);
  EXPECT_EQ(Playing(), "Music/Score/Story1.ogg");
  // The menu piece leaves the counter alone, so the ambient cycle below still begins at Amb1.
  EXPECT_EQ(gScoreCounter, 0);
  EXPECT_EQ(Music::Get().CurrentMood(), -1);
  // No files: each piece "ends" at once, and the next update picks the next.
  for (const char* next : {"Amb1", "Amb2", "Amb3", "Amb1"}) {
    Music::Get().Update(Strategy());
    EXPECT_EQ(Playing(), std::string("Music/Score/") + next + ".ogg");
  }
  // The loop ended on Amb1, so Amb2 is the next choice and the only file needed. Now that it
  // really plays, a further update must not move on to Amb3.
  WriteScore("Amb2");
  Music::Get().Update(Strategy());
  EXPECT_TRUE(mMgr->IsMusicPlaying());
  Music::Get().Update(Strategy());
  EXPECT_EQ(Playing(), "Music/Score/Amb2.ogg");  // still playing: no new choice
}

TEST_F(MusicTest, MessageScreenPutsStoryUnderAmbientButKeepsCombat) {
  WriteScore("Amb2");
  WriteScore("Combat1");
  WriteScore("Story2");
  MusicView messages;
  messages.hudScreen = 42;
  Music::Get().PlayScore(7, false);
  // From a counter of 1 the message screen picks Story2 and leaves 2 behind.
  gScoreCounter = 1;
  Music::Get().Update(messages);
  EXPECT_EQ(Playing(), "Music/Score/Story2.ogg");
  // There are two slots, so 1 minus the current one is the other: the ambient piece fades out
  // there instead of being cut.
  EXPECT_TRUE(mMgr->Streams()->SlotAt(1 - mMgr->Streams()->Current()).mFading);
  // A story piece already playing is kept, and the counter stays at 2.
  Music::Get().Update(messages);
  EXPECT_EQ(Playing(), "Music/Score/Story2.ogg");
  EXPECT_EQ(gScoreCounter, 2);
  Music::Get().PlayScore(0, true);
  Music::Get().Update(messages);
  EXPECT_EQ(Playing(), "Music/Score/Combat1.ogg");
  EXPECT_EQ(gScoreCounter, 2);
}

TEST_F(MusicTest, PlayScoreRepeatNeedsALengthAndMinusOneStops) {
  WriteScore("Win");
  Music::Get().PlayScore(4, true);
  EXPECT_EQ(Playing(), "Music/Score/Win.ogg");
  // Repeat was asked for, but this piece has no known length to time it by, so it plays once.
  EXPECT_FALSE(mMgr->Streams()->Repeat());
  EXPECT_TRUE(mMgr->IsMusicPlaying());
  Music::Get().PlayScore(-1, false);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  EXPECT_EQ(Music::Get().CurrentScore(), -1);
  // With the music flag off, the score is still recorded as current although nothing plays.
  GetSoundSettings().soundFlags = SOUND_EFFECTS_ON;
  Music::Get().PlayScore(4, false);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  EXPECT_EQ(Music::Get().CurrentScore(), 4);
  EXPECT_EQ(Music::ScorePath(11), "Music/Score/Story3.ogg");
}

TEST_F(MusicTest, MoodListsFromTheCsvWithUnsafePathsRefused) {
  testsupport::WriteFile("Music/music.csv",
                         "File,Title,Composer,Mood,Bpm,Notes\r\n"
                         "alpha.ogg,Alpha,us,Combat,120,\r\n"
                         "../escape.ogg,,,Combat,,\r\n"
                         "beta.ogg,Beta,us,Combat,90,\r\n"
                         "/etc/abs.ogg,,,Combat,,\r\n"
                         "sub\\..\\..\\up.ogg,,,Combat,,\r\n"
                         "c:\\drive.ogg,,,Combat,,\r\n"
                         ",,,Combat,,\r\n"
                         "gamma.ogg,Gamma,us,Combat,100,x,extra,cells\r\n"
                         "delta.ogg,,,combat,,\r\n"
                         "quiet.ogg,,,Moody Non-Combat,,\r\n"
                         "dead.ogg,,,Dead\n");
  Music& music = Music::Get();
  music.Load();
  // All eleven data rows are kept, even those whose file is refused; the filtering shows only in
  // the mood lists.
  EXPECT_EQ(music.Rows().size(), 11u);
  std::set<std::string> combat;
  for (const Music::Row* r : music.MoodList(1)) combat.insert((*r)[0]);
  // Left out are paths that climb with "..", absolute and drive paths, and the empty name.
  // "combat" in lower case does not match the mood either.
  EXPECT_EQ(combat, (std::set<std::string>{"alpha.ogg", "beta.ogg", "gamma.ogg"}));
  EXPECT_EQ(music.MoodList(4).size(), 1u);
  EXPECT_EQ(music.MoodList(3).size(), 1u);
  EXPECT_EQ(music.MoodList(0).size(), 0u);
  // Row 7 is gamma, counted with the refused rows before it; its surplus cells do not disturb the
  // sixth.
  EXPECT_EQ(music.Rows()[7][5], "x");
}

TEST_F(MusicTest, MoodPlaysEachTrackThenNeverTheSameTwiceInARow) {
  testsupport::WriteFile("Music/music.csv",
                         "File,Title,Composer,Mood,Bpm,Notes\n"
                         "alpha.ogg,,,Combat,,\nbeta.ogg,,,Combat,,\ngamma.ogg,,,Combat,,\n"
                         "quiet.ogg,,,Moody Non-Combat,,\n");
  Music& music = Music::Get();
  music.Load();
  std::vector<std::string> played;
  for (int i = 0; i < 12; ++i) {
    // Asking for the current mood changes nothing, so each round goes through mood 4 to force a
    // new combat choice.
    music.SetMood(4);
    EXPECT_EQ(Playing(), "Music/ogg/quiet.ogg");
    music.SetMood(1);
    played.push_back(Playing());
    music.SetMood(1);  // the same mood again: nothing new
    EXPECT_EQ(Playing(), played.back());
  }
  // The first three choices cover all three tracks, in any order. After that only an immediate
  // repeat is ruled out.
  EXPECT_EQ(std::set<std::string>(played.begin(), played.begin() + 3),
            (std::set<std::string>{"Music/ogg/alpha.ogg", "Music/ogg/beta.ogg", "Music/ogg/gamma.ogg"}));
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
  EXPECT_EQ(music.CurrentMood(), 1);
}

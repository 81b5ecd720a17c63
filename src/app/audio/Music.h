#pragma once
// What the music streams play: the score cues (combat stingers, win and
// lose, ambient and story pieces), chosen every frame by the screen the
// player is on, and the mood tracks listed in "Music/music.csv".

#include <string>
#include <vector>

// What the music choice reads of the screen each frame.
struct MusicView {
  int hudScreen = -1;           // the HUD's current screen index (42: messages)
  bool battleRunning = false;   // the current arena's battle runs (state not -1)
  bool menuPanelShown = false;  // a menu panel of the HUD is showing
};

// Shared by the stinger, story and ambient choices: each takes it and adds 1.
extern int gScoreCounter;

class Music {
 public:
  static constexpr int kMoodCount = 5;
  static constexpr int kCsvCells = 6;
  using Row = std::vector<std::string>;  // kCsvCells cells

  static Music& Get();

  void Load();
  void Clear();
  void PlayScore(int cue, bool repeat);
  static std::string ScorePath(int cue);
  void QueueStinger(int value);
  void SetMood(int mood);
  // The frame step, reading the screen from the HUD and the arena.
  void Update();
  void Update(const MusicView& view);

  static const char* MoodName(int mood);
  const std::vector<const Row*>& MoodList(int mood) const { return mMoods[mood]; }
  const std::vector<Row>& Rows() const { return mRows; }
  int CurrentScore() const { return mCurrentScore; }
  int CurrentMood() const { return mCurrentMood; }
  int StingerQueued() const { return mStingerQueued; }
  int StingerCountdown() const { return mStingerCountdown; }

 private:
  Music();

  int mStingerCountdown = 0;
  int mStingerQueued = -1;
  int mCurrentScore = -1;
  int mCurrentMood = 0;
  std::vector<Row> mRows;
  std::vector<const Row*> mMoods[kMoodCount];
  int mMoodPosition[kMoodCount] = {-1, -1, -1, -1, -1};
};

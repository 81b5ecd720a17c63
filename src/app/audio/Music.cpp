/*
 * Chooses the music and hands its path to the sound manager's streams. The first Get() builds the
 * one instance, which reads the track table and sorts its rows into shuffled mood lists. From then
 * on SetMood steps through those lists, while the frame step starts a queued stinger or fills a
 * silence with a score cue. Both ways force their track, so the newest request replaces what is
 * playing.
 */
#include "app/audio/Music.h"

#include <cstdio>
#include <utility>

#include "app/audio/SoundCues.h"
#include "app/audio/SoundMgr.h"
#include "core/data/CsvTable.h"
#include "core/files/PakFile.h"
#include "platform/os/CRand.h"

int gScoreCounter = 0;

namespace {

// Indexed by mood number and compared letter for letter with the fourth cell of a track row.
const char* const kMoods[Music::kMoodCount] = {"Ambient", "Combat", "Dramatic", "Dead", "Moody Non-Combat"};
constexpr int kMessageScreen = 42;
// Positions in the score table: Amb1 to Amb3 are 6 to 8, Story1 to Story4 are 9 to 12. Reordering
// that table means changing these.
constexpr int kFirstAmbient = 6;
constexpr int kFirstStory = 9;

// The standard shuffle over the C runtime's generator.
void Shuffle(std::vector<const Music::Row*>& list, size_t from) {
  // Slots before from stay put, and each later slot i swaps with one in from..i, possibly itself.
  for (size_t i = from + 1; i < list.size(); ++i)
    std::swap(list[i], list[from + size_t(os::CRand()) % (i - from + 1)]);
}

// A track name stays inside the music folder: no absolute path, no "..".
bool IsSafeTrackName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  size_t start = 0;
  // The <= lets an empty last part through, as in "a/", while start stays a valid position for
  // compare. Only whole parts are tested, so "a..b.ogg" passes.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

void Play(const std::string& path, bool force, bool repeat, float length) {
  // An empty path becomes null, which PlayStream takes as an order to stop.
  if (CSoundMgr* mgr = CSoundMgr::Get()) mgr->PlayStream(path.empty() ? nullptr : path.c_str(), force, repeat, length);
}

bool MusicPlaying() {
  CSoundMgr* mgr = CSoundMgr::Get();
  return mgr && mgr->IsMusicPlaying();
}

}  // namespace

Music& Music::Get() {
  static Music music;
  return music;
}

Music::Music() {
  Load();
  // At -1 the first SetMood of a mood steps to entry 0.
  for (int& p : mMoodPosition) p = -1;
}

const char* Music::MoodName(int mood) { return mood >= 0 && mood < kMoodCount ? kMoods[mood] : ""; }

void Music::Clear() {
  for (auto& list : mMoods) list.clear();
  mRows.clear();
}

void Music::Load() {
  Clear();
  FILE* file = PakFOpen("Music/music.csv", "rb");
  if (!file) return;
  size_t line = 0, cell = 0;
  std::string text;
  for (;;) {
    const int got = CSVReadCell(file, text);
    // The first line is skipped as headings. The cell is stored before the end flags are tested,
    // so a last line without a line break still counts.
    if (line > 0 && cell < size_t(kCsvCells) && (got & CSV_CELL)) {
      if (mRows.size() < line) mRows.resize(line, Row(kCsvCells));
      mRows[line - 1][cell] = text;
    }
    if (got & CSV_FILE_END) break;
    if (got & CSV_LINE_END) {
      ++line;
      cell = 0;
    } else {
      ++cell;
    }
  }
  PakFClose(file);
  // The lists keep pointers into mRows, so they are filled only after it has stopped growing; a
  // later resize would leave them dangling.
  for (const Row& row : mRows) {
    if (row[0].empty() || !IsSafeTrackName(row[0])) continue;
    for (int m = 0; m < kMoodCount; ++m)
      if (row[3] == kMoods[m]) mMoods[m].push_back(&row);
  }
  for (auto& list : mMoods) Shuffle(list, 0);
}

std::string Music::ScorePath(int cue) { return std::string("Music/Score/") + ScoreCueAt(cue).name + ".ogg"; }

void Music::PlayScore(int cue, bool repeat) {
  mCurrentScore = cue;
  // A cue outside the table stops the music. Any negative number is remembered as -1, a too large
  // one as it is.
  if (cue < 0 || cue >= kScoreCueCount) {
    mCurrentScore = cue < 0 ? -1 : cue;
    Play(std::string(), true, false, 0.0f);
    return;
  }
  const float length = ScoreCueAt(cue).length;
  // Win and Lose have length 0 and so play once even when repeat is asked for.
  Play(ScorePath(cue), true, repeat && length > 0.01f, length);
}

// Only the sign of value matters, as the cue itself comes from gScoreCounter. The countdown runs
// 2, 1, 0, so the stinger starts on the third Update; queueing again restarts it.
void Music::QueueStinger(int value) {
  mStingerQueued = value;
  mStingerCountdown = 3;
}

void Music::SetMood(int mood) {
  if (mood == mCurrentMood || mood < 0 || mood >= kMoodCount) return;
  std::vector<const Row*>& list = mMoods[mood];
  int& position = mMoodPosition[mood];
  if (list.empty()) {
    mCurrentMood = mood;  // nothing to play in this mood
    return;
  }
  if (list.size() == 1) {
    position = 0;
  } else if (position < int(list.size()) - 1) {
    ++position;
  } else {
    // The list has run out. The track just heard moves to the front, outside the shuffle, and play
    // resumes at slot 1, so it cannot follow itself: A B C D becomes D B C A, then the last three
    // are mixed.
    std::swap(list.front(), list.back());
    Shuffle(list, 1);
    position = 1;
  }
  // Package entries are named with forward slashes.
  Play("Music/ogg/" + (*list[size_t(position)])[0], true, false, 0.0f);
  mCurrentMood = mood;
}

void Music::Update() {
  MusicView view;
  // view.hudScreen = HUD::Get()->CurrentScreenIndex();
  // view.battleRunning = RArena::Get()->Battle() && RArena::Get()->Battle()->State() != -1;
  // view.menuPanelShown = HUD::Get()->CurrentMenu() && HUD::Get()->CurrentMenu()->Index() != -1;
  Update(view);
}

void Music::Update(const MusicView& view) {
  if (mStingerQueued >= 0 && --mStingerCountdown < 1) {
    PlayScore(gScoreCounter++ % 4, true);
    mStingerQueued = -1;
    mStingerCountdown = 0;
  }
  if (view.hudScreen == kMessageScreen) {
    if (view.battleRunning) return;
    const bool ambient = mCurrentScore >= kFirstAmbient && mCurrentScore < kFirstAmbient + 3;
    // An ambient piece gives way to a story piece at once; other music is left to finish.
    if (MusicPlaying() && !ambient) return;
    PlayScore(kFirstStory + gScoreCounter++ % 4, false);
    return;
  }
  if (MusicPlaying()) return;
  // SetMood ignores the mood already current, so it is forgotten here to let the same mood start
  // again after its track has ended.
  mCurrentMood = -1;
  if (view.menuPanelShown)
    PlayScore(kFirstStory, false);
  else
    PlayScore(kFirstAmbient + gScoreCounter++ % 3, false);
}

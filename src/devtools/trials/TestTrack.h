#pragma once
// The weapons test track: every weapon against every armour, outside any
// battle. For each pair a lone shooter with the weapon walks in from
// TrackDistance towards a lone target wearing the armour and fires on it
// once in range, twenty duels with fixed seeds; the mean health taken off
// per second forms a weapons-by-armours matrix. The matrix goes to a
// time-stamped CSV file under "Out/TestTrack/" in the per-user folder (the
// working folder when there is none) with row and column
// averages, sorted from weakest to strongest, and to a heat-map bitmap
// beside it. It runs at once, inside the TEST_TRACK developer command.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "imaging/Image.h"

class RActor;

struct TrackEntry {
  std::string name;
  int32_t index = 0;       // its position in the source order
  int32_t techIndex = -1;  // -1 for "None"
  float max = 0.0f;        // the largest result of its row or column
  float sum = 0.0f;        // the sum of its row or column
};

// What a duel's stepper works on.
struct TrackDuel {
  int32_t column = 0;
  int32_t row = 0;
  float elapsed = 0.0f;
  RActor* shooter = nullptr;
  RActor* target = nullptr;
};

// Value n of a source: its name, its actor (made for the duel; the caller
// destroys it) and its tech index; false past the last value. With make
// clear only the name and the index are given.
using TrackSource = bool (*)(int n, std::string& name, RActor** actor, int32_t& techIndex);
using TrackStepper = void (*)(TrackDuel& duel);

// The track's settings: the command sets the distance to 35.
extern float TrackDistance;
extern bool TrackSortResults;
extern int32_t TrackHealth;

// The tech index of the n-th item of the type in tech-list order, -1 when
// there is none.
int NthTechOfType(int type, int n);
// Value n is the n-th weapon; its actor a shooter.
bool TrackWeaponSource(int n, std::string& name, RActor** actor, int32_t& techIndex);
// Value 0 is "None" (tech index -1), value n the (n - 1)-th armour; its
// actor a target.
bool TrackArmourSource(int n, std::string& name, RActor** actor, int32_t& techIndex);
// A lone unit of critter class 15 for side 1 carrying the weapon, or for
// side 2 wearing the armour (none for -1), with TrackHealth health.
RActor* MakeTrackShooter(int32_t techIndex);
RActor* MakeTrackTarget(int32_t techIndex);
// The duel's stepper: 0.02 s steps up to 100 s, the shooter walking along
// +x until its weapons reach the target and firing on it from there; it
// ends early when the target falls.
void TrackApproach(TrackDuel& duel);

// base + " " + mm-dd-yy + " " + hh-mm-ss + extension, of the time given.
std::string TimeStampedPath(const std::string& base, const std::string& extension, const std::tm& when);
// The same of the local time now.
std::string TimeStampedPath(const std::string& base, const std::string& extension);

// The heat map's colour for l = result / max: red 2l, green l, blue l
// squared, each clamped to [0, 1]; packed 0xAARRGGBB, opaque. A scale of 0
// or less (every result 0) gives black.
uint32_t HeatColour(float result, float maxResult);

class TestTrack {
 public:
  // The TEST_TRACK command: distance 35, weapons against armours, the
  // matrix and the heat map written under "Out/TestTrack/" in the per-user
  // folder.
  static void Run();
  // How many runs of the command have finished in this process.
  static int RunCount();

  // Fills the lists from the sources, fights every pair, writes the CSV to
  // path and the heat map to HeatMapPath().
  void RunMatrix(const std::string& path, TrackSource rowSource, TrackSource colSource, TrackStepper stepper);
  // The rows' and columns' maxima and sums and the overall maximum; sorted
  // by sum, ascending, when TrackSortResults is on (equal sums keep their
  // source order), the results following their rows and columns.
  void Summarise();
  // ",Av" and the column names; "Av," and the column averages; each row's
  // name, average and results; numbers with 4 significant digits. A list
  // without entries averages to 0.
  void WriteMatrix(const std::string& path) const;
  // The heat map, cols x rows raised to multiples of 8 with dark green
  // (0, 64, 0) beyond the matrix; bytes red, green, blue, row y the matrix's
  // row y. Empty without rows or columns.
  void HeatMap(CImageRGB& out) const;
  // "Out/TestTrack/Img" + TrackDistance + ".BMP" in the per-user folder.
  static std::string HeatMapPath();

  float Result(int col, int row) const;

  std::vector<TrackEntry> rows;
  std::vector<TrackEntry> cols;
  CImageF results;  // cols x rows, row-major by weapon
  float maxResult = 0.0f;
};

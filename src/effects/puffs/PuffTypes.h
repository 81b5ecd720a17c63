#pragma once
// The seven puff looks of billow particles. Each type holds six keyframes
// that the billboard renderer interpolates by the particle's age; every
// keyframe carries ten sections of four floats (animation switches,
// lighting amounts, three contrast/brightness adjustments of the billow
// atlas's channels, five colours). The table starts with built-in defaults
// and is read from and written to one CSV file per type,
// "Particles/Puffs/" + name + ".csv".

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int kPuffTypeCount = 7;
inline constexpr int kPuffKeyframes = 6;
inline constexpr int kPuffSections = 10;

enum PuffSection : int {
  PS_META = 0,  // FlipX, FlipY, FlipSpeed, Speed (keyframe 0 only)
  PS_PARAM,     // sideLight, amtHollow, amtGlow, Duration
  PS_ADJUST_FIRE,
  PS_ADJUST_DENSITY,
  PS_ADJUST_SHADE,  // Contrast, Brightness, Bend, w
  PS_COL_A,
  PS_COL_B,
  PS_COL_C,
  PS_COL_GLOW_A,
  PS_COL_GLOW_B,
};

enum PuffTypeIndex : int {
  PT_BASE = 0,
  PT_EXPLODE = 1,
  PT_SMOKE = 2,
  PT_POISON = 3,
  PT_FIRE = 4,
  PT_ZERO = 5,
  PT_MUZZLE = 6,
};

struct PuffKeyframe {
  float sections[kPuffSections][4];
  int32_t index = 0;  // the keyframe's position, set before each file pass

  float* Section(int s) { return sections[s]; }
  const float* Section(int s) const { return sections[s]; }
  float Duration() const { return sections[PS_PARAM][3]; }

  void SetDefaults();
  // Every float (1 - f)·a + f·b, f unclamped; the index is left alone.
  void Lerp(const PuffKeyframe& a, const PuffKeyframe& b, float f);
  // The rgb of the five colour sections times (r, g, b).
  void Tint(float r, float g, float b);
};

struct PuffType {
  PuffKeyframe keys[kPuffKeyframes];
  float totalDuration = 0.0f;
  uint8_t lit = 1;

  void Init();
  // Durations of keyframes 0..4 below 0.01 become 1; the total is their sum
  // (the sixth keyframe's Duration never counts).
  void FixDurations();
};

// The section names as the files write them, and their tweak labels.
extern const char* const kPuffSectionNames[kPuffSections];
extern const char* const kPuffSectionLabels[kPuffSections];
extern const char* const kPuffTypeNames[kPuffTypeCount];

// The program-wide table, index 0..6.
PuffType& GetPuffType(int index);
// Every type back to the defaults, lit, tweaks pending.
void InitPuffTypes();
// "Particles/Puffs/" + name + ".csv".
std::string PuffFilePath(int type);

// ---- files (PuffFile.cpp)
// Reads or writes the seven types in index order; afterwards Explode, Poison,
// Fire and Zero are unlit, either way. A load reads PuffFilePath (through
// the packages); a save writes "Out/" + PuffFilePath, as every run-time
// output goes under "Out/". A load reports each file that opens neither as
// itself nor as "Particles/Puffs/Base.csv"; a save each file it cannot
// write. Returns the number of files that failed.
int LoadOrSavePuffs(bool load);
// One type's keyframes: the index fields become 0..5, then the file is read
// (through the packages, falling back to Base.csv) or written (a plain file,
// replaced whole). False when no file could be opened or written; the
// keyframes then keep their values.
bool TransferPuffFile(PuffKeyframe* keys, const std::string& path, bool load);
// The 60 lines of a type's file, each ended with "\r\n".
std::string PuffFileText(const PuffKeyframe* keys);
// Reads cells into the keyframes; rows whose keyframe index lies outside
// 0..5 or whose section name is not one of the ten are refused whole.
// Returns the number of refused rows.
int ReadPuffCsv(FILE* file, PuffKeyframe* keys);

// ---- tweaks (PuffTweaks.cpp)
// The type the fluid editor shows as tweaks.
inline constexpr int kEditedPuff = PT_MUZZLE;
// Where the tweaks go: the shell installs the tweak registry's two calls.
struct PuffTweakSink {
  void (*addParam)(const char* name, float* values, const float minimum[4], const float maximum[4],
                   const char* label0, const char* label1, const char* label2, const char* label3) = nullptr;
  void (*addColour)(const char* name, float* rgba) = nullptr;
};
void SetPuffTweakSink(const PuffTweakSink& sink);
// The tweaks are registered again on the next RegisterPuffTweaks.
void ResetPuffTweaksPending();
// On the first call (and the first after InitPuffTypes) registers the 60
// tweaks of the edited type's six keyframes, Puff00.Meta .. Puff05.ColGlowB.
void RegisterPuffTweaks();
// The ten tweaks of one keyframe, named "Puff" + two digits of n + "." + label.
void RegisterKeyframeTweaks(PuffKeyframe& key, int n);

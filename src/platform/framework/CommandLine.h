#pragma once
// The program's command line: the window-size option "-V" and the options of
// the Linux build.

#include <string>
#include <vector>

namespace fw {

struct LaunchOptions {
  // "-V": given at all, and the size it asked for (1280 x 720 unless it
  // carried two numbers).
  bool sizeOverrideGiven = false;
  int windowWidth = 1280;
  int windowHeight = 720;

  bool headless = false;   // --headless
  int frames = 0;          // --frames N; 0 runs until closed
  std::string screenshot;  // --screenshot FILE
  std::string dataDir;     // --data DIR
  // --trial NAME: a trial started by its event code's name, headless or
  // not; the game ends when the trial does. The name is checked by the game.
  std::string trial;
  // --trial-count N: a short trial (the encounter trial fights the first N
  // encounters); 0 the whole trial.
  int trialCount = 0;
  // --seed N: every random start of the run (the game's, each battle's)
  // seeded from N, so that two runs give the same results.
  bool seedGiven = false;
  unsigned seed = 0;
  // --log-events: a line on standard output for each command, notice,
  // message card and battle step (core/dev/StepEcho.h).
  bool logEvents = false;
  // --autoplay NAME: a new campaign played by the auto-play strategy of that
  // event code's name (FULL_AUTOPLAY, MACRO_EXPANSION); the game ends when
  // it does. The name is checked by the game.
  std::string autoplay;
  // --autoplay-days N: the run stops once the campaign reaches day N.
  int autoplayDays = 0;
  // --autoplay-save FILE: the campaign saved there when the run stops, then
  // loaded back and saved again as FILE + ".reloaded".
  std::string autoplaySave;
};

// The first "-V" anywhere in the text; the text two characters after it is
// read as "%d,%d", and only a pair of numbers replaces the size.
void ParseSizeOption(const std::string& commandLine, LaunchOptions& options);

// The arguments after the program name, joined by blanks, as one text.
std::string JoinArguments(const std::vector<std::string>& args);

// args excludes the program name. False, with a one-line reason in *error,
// for an unknown option, a missing value or a bad one.
bool ParseCommandLine(const std::vector<std::string>& args, LaunchOptions& options, std::string* error);

std::string UsageText();

}  // namespace fw

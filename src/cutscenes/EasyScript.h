#pragma once
// The cutscenes written as text scripts, "Words/Cutscenes/" + name + ".txt":
// a script moves the battle scene to a location, picks a camera shot, fades
// the screen, waits and shows story messages one after another, each
// dismissed by the player on the message screen. One command runs per
// frame; a message open or a wait holds the next.
//
// A command line is "Key: value" with its colon among the first 16
// characters and a key that names a command (one of the fixed keys below or
// a story speaker, with an optional "+", "-" or "!" for the picture's
// mood). Every other line, a colon in it or not, is a body line; the body of
// a command is the run of body lines after it, joined by line feeds and
// trimmed.
//
// Keys: "Fac0"/"Fac1" (faction leader's outcome line, shown when the
// faction's story entry "<letter>10" is done / not done), "Location"
// (encounter index), "Rise", "Spin" (camera shots 0 and 1), "Wait"
// (seconds), "FADE IN", "FADE OUT", "FADE TO WHITE" (optional seconds,
// default 2), "CUT TO BLACK", "Final" (the closing message, titled by the
// value), "n/a" (narration), and speaker names.

#include <cstdint>
#include <deque>
#include <string>

#include "cutscenes/PlayScript.h"

class EasyScript : public PlayScript {
 public:
  explicit EasyScript(const std::string& name);

  // The script's lines, read through the data-line reader with blank lines
  // kept. A missing file gives an empty script (and says so on the output).
  void Load(const std::string& name);
  // The lines of a script text (as a file holds it, LF or CRLF).
  void LoadText(const char* text);

  // The next command (one per call); no command left sets done.
  void Step();

  bool RenderScene() override { return true; }
  void Start() override;
  void End() override;
  void Update(float frameDelta) override;

  // A command line's key and value (spaces trimmed); false for a body line.
  static bool SplitLine(const std::string& line, std::string& key, std::string& value);
  // Whether the key names a command of the script language.
  static bool IsCommandKey(const std::string& key);
  std::string ReadBody();
  void SkipToCommand();
  // Builds and shows a message; false for a key that names no speaker.
  bool PostMessage(const std::string& key, const std::string& value, bool outcome);
  bool FactionLine(const std::string& key, const std::string& value);

  bool mRunning = false;
  bool mDone = false;
  std::deque<std::string> mLines;
  uint32_t mCursor = 0;
  float mWait = 0;
  bool mBlackout = false;
};

// The faction finales: a script played over that faction's siege of the
// Ormhold (the Mechanist, Dominion and Order ones start their battle site
// and freeze the clock while the script steps on).
class CUTSCENE_FINAL_VOLGAR : public EasyScript {
 public:
  CUTSCENE_FINAL_VOLGAR() : EasyScript("FINAL_VOLGAR") {}
};

class FinaleScript : public EasyScript {
 public:
  FinaleScript(const std::string& name, int encounter) : EasyScript(name), mEncounter(encounter) {}
  void Start() override;
  int mEncounter;
};

class CUTSCENE_FINAL_MECHANIST : public FinaleScript {
 public:
  CUTSCENE_FINAL_MECHANIST() : FinaleScript("FINAL_MECHANIST", 128) {}
  bool RenderScene() override;
};

class CUTSCENE_FINAL_DOMINION : public FinaleScript {
 public:
  CUTSCENE_FINAL_DOMINION() : FinaleScript("FINAL_DOMINION", 194) {}
  bool RenderScene() override;
};

class CUTSCENE_FINAL_ORDER : public FinaleScript {
 public:
  CUTSCENE_FINAL_ORDER() : FinaleScript("FINAL_ORDER", 199) {}
  bool RenderScene() override;
};

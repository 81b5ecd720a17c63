/*
 * Turns the program's arguments into launch options and stops at the first bad one with a reason.
 * ParseCommandLine matches the arguments one by one, then checks which options need or exclude
 * each other, and last joins the arguments into one text in which ParseSizeOption looks for "-V".
 * The size is read leniently, as scanf would, while the other numbers must fill their whole
 * argument. Options are stored as they are met, so a failed parse can leave earlier ones set.
 */
#include "platform/framework/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace fw {

namespace {

// One "%d" of scanf: blanks, a sign, digits. A number beyond int, which scanf
// leaves undefined, counts as unreadable.
bool ScanInt(const char*& p, int& out) {
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  // Where long is wider than int, 3000000000 raises no ERANGE, hence the explicit int bounds. The
  // caller's pointer moves only on success.
  if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  p = end;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

void ParseSizeOption(const std::string& commandLine, LaunchOptions& options) {
  const size_t at = commandLine.find("-V");
  if (at == std::string::npos) return;
  options.sizeOverrideGiven = true;
  const char* p = commandLine.c_str() + at + 2;
  int w = 0, h = 0;
  // The tests run left to right, each moving p onwards: number, comma, number. Both values land in
  // locals first, so "-V1600" alone changes neither width nor height, though the override still
  // counts as given.
  if (ScanInt(p, w) && *p++ == ',' && ScanInt(p, h)) {
    options.windowWidth = w;
    options.windowHeight = h;
  }
}

std::string JoinArguments(const std::vector<std::string>& args) {
  std::string text;
  for (size_t i = 0; i < args.size(); ++i) {
    // "-V" and "1600,900" become "-V 1600,900"; ScanInt skips the blank, so both spellings read
    // alike.
    if (i) text += ' ';
    text += args[i];
  }
  return text;
}

namespace {

bool StartsWithNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  // A sign counts as the start of a number, so "-5,3" after "-V" is taken as its value and not as
  // an unknown option.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));
}

bool ParseSeed(const std::string& s, unsigned& out) {
  unsigned v = 0;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  // from_chars accepts no leading blank or plus sign, and no minus for an unsigned type. The
  // pointer test turns down leftovers such as "12x", and 4294967296 fails as out of range. The
  // output is untouched on failure.
  if (r.ec != std::errc() || r.ptr != end) return false;
  out = v;
  return true;
}

bool ParsePositive(const std::string& s, int& out) {
  int v = 0;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  // "0" and "-3" do parse as int, so the lower bound is tested separately. Callers can thus read a
  // stored 0 as "not given".
  if (r.ec != std::errc() || r.ptr != end || v < 1) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, LaunchOptions& options, std::string* error) {
  // Returns false itself, so a caller can report and leave in one statement; a null error pointer
  // drops the text.
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and steps i past it, so the loop does not read it as an option. An
    // empty argument counts as missing.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      out = args[++i];
      return true;
    };
    // The size is not read here; the argument is merely accepted, and its separate number skipped
    // so that it is not refused as unknown. ParseSizeOption does the reading at the end.
    if (a.rfind("-V", 0) == 0) {
      // "-V1600,900", or "-V" with its numbers in the next argument.
      if (a == "-V" && i + 1 < args.size() && StartsWithNumber(args[i + 1])) ++i;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--log-events") {
      options.logEvents = true;
    } else if (a == "--frames") {
      std::string v;
      if (!value(v)) return fail("--frames needs a number of frames");
      if (!ParsePositive(v, options.frames)) return fail("--frames needs a whole number of 1 or more, not \"" + v + "\"");
    } else if (a == "--screenshot") {
      if (!value(options.screenshot)) return fail("--screenshot needs a file name");
    } else if (a == "--data") {
      if (!value(options.dataDir)) return fail("--data needs a folder");
    } else if (a == "--trial") {
      if (!value(options.trial)) return fail("--trial needs the name of a trial");
    } else if (a == "--trial-count") {
      std::string v;
      if (!value(v)) return fail("--trial-count needs a number");
      if (!ParsePositive(v, options.trialCount))
        return fail("--trial-count needs a whole number of 1 or more, not \"" + v + "\"");
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return fail("--seed needs a number");
      if (!ParseSeed(v, options.seed)) return fail("--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"");
      options.seedGiven = true;
    } else if (a == "--autoplay") {
      if (!value(options.autoplay)) return fail("--autoplay needs the name of an auto-play command");
    } else if (a == "--autoplay-days") {
      std::string v;
      if (!value(v)) return fail("--autoplay-days needs a number");
      if (!ParsePositive(v, options.autoplayDays))
        return fail("--autoplay-days needs a whole number of 1 or more, not \"" + v + "\"");
    } else if (a == "--autoplay-save") {
      if (!value(options.autoplaySave)) return fail("--autoplay-save needs a file name");
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  // These checks wait until all arguments are read, so related options may come in either order.
  if (options.trialCount > 0 && options.trial.empty()) return fail("--trial-count needs --trial");
  if ((options.autoplayDays > 0 || !options.autoplaySave.empty()) && options.autoplay.empty())
    return fail("--autoplay-days and --autoplay-save need --autoplay");
  if (!options.autoplay.empty() && !options.trial.empty()) return fail("--autoplay and --trial cannot run together");
  ParseSizeOption(JoinArguments(args), options);
  return true;
}

std::string UsageText() {
  // This list is kept by hand beside the names matched in ParseCommandLine, so a new option has to
  // be added in both places.
  return "Usage: ormhold [options]\n"
         "  -V W,H             the window's client size (for example -V 1600,900)\n"
         "  --headless         no window and no sound\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  write the last frame drawn as a PNG before stopping\n"
         "  --data DIR         run in DIR, the game's working folder\n"
         "  --trial NAME       run the developer trial NAME (e.g. COMBAT_TRIALS) and stop when it ends\n"
         "  --trial-count N    a short trial: its first N encounters (LOCKSTEP_TRIALS: N steps)\n"
         "  --seed N           seed every random start with N, so that runs repeat\n"
         "  --log-events       print each command, notice, message card and battle step as the game takes it\n"
         "  --autoplay NAME    a new campaign played by auto-play (FULL_AUTOPLAY or MACRO_EXPANSION)\n"
         "  --autoplay-days N  stop the auto-play run at campaign day N\n"
         "  --autoplay-save F  save the campaign to F when the run stops, load it and save F.reloaded\n";
}

}  // namespace fw

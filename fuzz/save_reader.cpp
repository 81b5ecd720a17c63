// The saved-game reader on arbitrary bytes: a file either is refused whole
// or loads, and what loaded saves and loads again to the same bytes.

#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "app/game/Game.h"
#include "app/saves/SaveContents.h"
#include "core/files/SArc.h"

namespace {

std::vector<unsigned char> Saved(SaveContents& contents, size_t room) {
  std::vector<unsigned char> bytes(room);
  SArc out(false, bytes.data(), bytes.size());
  FUZZ_CHECK(Game::Serialise(out, contents));
  bytes.resize(out.Cursor());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  SaveContents contents;
  SArc in(true, bytes.data(), bytes.size());
  const bool loaded = Game::Serialise(in, contents) && in.Remaining() == 0 && contents.IsSound();
  SaveVersion = kCurrentSaveVersion;
  if (!loaded) return 0;
  // Written at the current version: an older file gains the items of later
  // versions, at most a crew member's slot memory and a few hundred bytes of
  // the player's lists per member and file.
  const std::vector<unsigned char> first = Saved(contents, 2 * size + 4096);
  SaveContents again;
  SArc reread(true, const_cast<unsigned char*>(first.data()), first.size());
  FUZZ_CHECK(Game::Serialise(reread, again) && reread.Remaining() == 0);
  FUZZ_CHECK(Saved(again, first.size()) == first);
  SaveVersion = kCurrentSaveVersion;
  return 0;
}

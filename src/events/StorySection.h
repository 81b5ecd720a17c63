#pragma once
// The story database's section of a saved game: each entry's progress by
// name, the activation counter and the fragments' flags. Saving captures
// the database into the section; loading reads a whole section and applies
// it only once the rest of the file checked out.

#include <cstdint>
#include <string>
#include <vector>

class SArc;
class StoryDB;

struct StorySection {
  struct Progress {
    std::string name;
    int32_t number = -1;
    int32_t chosenOption = -1;
    int32_t outcomeVariant = -1;  // in files from version 110
    int32_t status = 0;
    bool encSuppressed = false;  // in files from version 111
  };
  struct FragmentFlags {
    std::string designation;  // in files from version 138
    bool unlocked = false;
    bool unread = true;
    float unlockDay = 0.0f;
  };

  std::vector<Progress> entries;
  int32_t activationCounter = 0;  // in files from version 105
  std::vector<FragmentFlags> fragments;  // in files from version 108

  // The database's entries in its order (none without a database).
  static StorySection Capture(const StoryDB* db);
  // Loading refuses counts the bytes left cannot hold, a status outside -1
  // to 5, an outcome variant outside -1 to 1, an activation counter below 0
  // or above 2^20, and unlock days that are not finite.
  void Serialise(SArc& arc);
  // Each record goes to the entry of its name (records naming none are
  // dropped); the counter is set. Fragment flags go to the fragment of their
  // designation (the first of that designation not yet given flags), so an
  // edited sheet never moves flags onto other fragments; files before
  // version 138 name none and give them in the fragments' order.
  void Apply(StoryDB* db) const;
};

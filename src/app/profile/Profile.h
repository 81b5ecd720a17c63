#pragma once
// What belongs to the player rather than to one campaign: the active play
// time over all games. Kept in "Save\Profile.prf" of the per-user folder as
// signed text tokens, so a profile edited by hand is not believed.

#include <cstdint>

class Profile {
 public:
  static constexpr int kVersion = 3;
  static constexpr const char* kPath = "Save\\Profile.prf";
  // Where a profile whose signature fails is kept aside.
  static constexpr const char* kRejectedPath = "Save\\Profile.rejected.prf";

  // Zeroed, then the file is read.
  Profile();
  ~Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // The one profile; null before the game exists and after it is gone.
  static Profile* Get();

  // Counts seconds of play; only whole seconds reach the total, which stops
  // at the largest int32. A step of no number or below zero counts nothing.
  void AddTime(float seconds);
  // False when the file could not be read (it is missing, or its signature
  // fails: that file is moved to kRejectedPath and the profile stays zero).
  bool Load();
  // Replaces the file whole; false when it could not be written, with the
  // old file kept.
  bool Save() const;

  int32_t mReserved = 0;
  float mCarry = 0.0f;
  int32_t mSeconds = 0;
};

#include "app/profile/Profile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/saves/AtomicFile.h"
#include "core/files/FileServices.h"
#include "core/files/ParamFile.h"

namespace {
Profile* gProfile = nullptr;
}

Profile::Profile() {
  gProfile = this;
  Load();
}

Profile::~Profile() {
  if (gProfile == this) gProfile = nullptr;
}

Profile* Profile::Get() { return gProfile; }

void Profile::AddTime(float seconds) {
  // Only time forward counts; the total stops at the largest int32 instead
  // of wrapping (some 68 years of play).
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  const double carried = static_cast<double>(mCarry) + static_cast<double>(seconds);
  const double whole = std::floor(carried);
  mCarry = static_cast<float>(carried - whole);
  const double total = static_cast<double>(mSeconds) + whole;
  mSeconds = total >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(total);
}

bool Profile::Load() {
  const std::string path = UserDataPath(kPath);
  bool signatureFailed = false;
  {
    ParamFile file(path.c_str(), true);
    if (file.Failed()) return false;
    int version = 0;
    file.ReadInt(version);
    // Version 1 is the first there was: a lower number is no profile.
    if (version < 1) return false;
    if (version >= 3 && !file.VerifySignature()) {
      signatureFailed = true;
    } else {
      int seconds = 0, reserved = 0;
      file.ReadInt(seconds);
      if (version >= 2) file.ReadInt(reserved);
      // A profile before version 3 carries no signature, so nothing shows
      // that the game wrote its number, and the next save signs it: a time is
      // believed only as far as the game writes one (none below zero; the
      // largest int32 at most, where the count stops).
      mSeconds = std::max(seconds, 0);
      mReserved = reserved;
      return true;
    }
  }
  // Kept aside rather than overwritten by the next save with a zero time.
  if (signatureFailed) std::rename(path.c_str(), UserDataPath(kRejectedPath).c_str());
  return false;
}

bool Profile::Save() const {
  const std::string path = UserDataPath(kPath);
  const std::string temporary = TemporaryPathFor(path);
  {
    ParamFile file(temporary.c_str(), false);
    if (file.Failed()) return false;
    file.WriteInt(kVersion);
    file.ReserveSignature();
    file.WriteInt(mSeconds);
    file.WriteInt(mReserved);
    file.Close();
  }
  return CommitTemporaryFile(temporary, path);
}

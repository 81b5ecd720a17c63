#include "app/profile/Profile.h"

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
  mCarry += seconds;
  const int32_t whole = static_cast<int32_t>(mCarry);
  mSeconds += whole;
  mCarry -= static_cast<float>(whole);
}

bool Profile::Load() {
  const std::string path = UserDataPath(kPath);
  bool signatureFailed = false;
  {
    ParamFile file(path.c_str(), true);
    if (file.Failed()) return false;
    int version = 0;
    file.ReadInt(version);
    if (version >= 3 && !file.VerifySignature()) {
      signatureFailed = true;
    } else {
      int seconds = 0, reserved = 0;
      file.ReadInt(seconds);
      if (version >= 2) file.ReadInt(reserved);
      mSeconds = seconds;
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

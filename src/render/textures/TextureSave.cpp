/*
 * Locks level 0 read-only, passes its rows and pitch to the bitmap writer, and unlocks whether or
 * not the write succeeded.
 */
#include "render/textures/TextureSave.h"

#include "imaging/BmpFile.h"

bool SaveTextureAsBmp(const char* path, gfx::Texture* texture, bool writeAlpha) {
  if (!path || !texture) return false;
  const gfx::LockedRect rect = texture->Lock(0, gfx::LOCK_READONLY);
  if (!rect.bits) return false;
  const bool ok = WriteBmpFlipped(path, rect.bits, rect.pitch, texture->Width(), texture->Height(), writeAlpha);
  texture->Unlock(0);
  return ok;
}

/*
 * Keeps the process-wide choice of sound system, made on first use unless one was installed
 * before.
 */
#include "platform/sound/SoundBackend.h"

#include "platform/sound/OpenAlOutput.h"

namespace snd {

namespace {
struct Active {
  // Kept apart from system because a null system is also a choice: sound off.
  bool chosen = false;
  std::unique_ptr<SoundSystem> system;
};
Active& TheActive() {
  static Active active;
  return active;
}
}  // namespace

SoundSystem* ActiveSoundSystem() {
  Active& a = TheActive();
  if (!a.chosen) {
    a.chosen = true;
    a.system = MakeOpenAlSystem();
  }
  return a.system.get();
}

void InstallSoundSystem(std::unique_ptr<SoundSystem> system) {
  Active& a = TheActive();
  a.chosen = true;
  a.system = std::move(system);
}

void DisableSound() { InstallSoundSystem(nullptr); }

}  // namespace snd

#pragma once
// The program's sound output on OpenAL Soft. Every output shares one OpenAL
// device and context; each buffer is a source. A buffer that plays once
// holds one OpenAL buffer that its duplicates share; a looping buffer is a
// ring of two halves queued on its source, each half handed back to OpenAL
// with its new contents when it is unlocked after being played.

#include <memory>

#include "platform/sound/SoundBackend.h"

namespace snd {

// No device (no sound card, no server): OpenOutput fails with
// SND_E_NODEVICE after one line on standard error.
std::unique_ptr<SoundSystem> MakeOpenAlSystem();

}  // namespace snd

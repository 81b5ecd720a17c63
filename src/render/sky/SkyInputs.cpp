#include "render/sky/SkyInputs.h"

SkyInputs& GetSkyInputs() {
  static SkyInputs inputs;
  return inputs;
}

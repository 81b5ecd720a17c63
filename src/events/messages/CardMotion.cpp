// The motion of a message's card on the event stack (see EventMessage::Fly).

#include <algorithm>
#include <array>

#include "events/messages/EventMessage.h"
#include "events/scheduler/EventLinks.h"

namespace {

// The fly-in curve: an overshoot of about 11 pixels each way, settled at 1.
float FlyCurve(float t) {
  static constexpr std::array<float, 8> c = {0.016405f,  8.204838f,  -31.79571f, 78.54707f,
                                             -125.04619f, 104.177666f, -33.77971f, 0.154977f};
  float value = 0.0f;
  for (size_t i = c.size(); i-- > 0;) value = value * t + c[i];
  return value;
}

}  // namespace

void EventMessage::Fly(float dt, float x, float y) {
  // A spent card waits for the stack to take it off (not while the message
  // page is up): its leave stops where a card sent off at once starts.
  if (!mLeaving && !EventMessagePageShown()) mLeaving = IsResolved();
  if (mLeaving) mLeave = std::min(mLeave + 2.0f * dt, kGoneLeave);
  const float d = std::clamp(3.0f * mAge, 0.0f, 1.0f);
  mPos = {64.0f * mLeave * mLeave - 24.0f * (FlyCurve(d) - FlyCurve(1.0f)) + x, y};
  if (mAge < 0.01f) {
    mSmoothPos = mPos;
  } else {
    const float h = 2.0f * dt;
    float eased = y * h + mSmoothPos.y * (1.0f - h);
    // A further h toward the slot, never past it.
    if (eased < y)
      eased = std::min(eased + h, y);
    else if (eased > y)
      eased = std::max(eased - h, y);
    mSmoothPos.y = eased;
    mSmoothPos.x = mPos.x;
  }
  mAge += dt;
}

float EventMessage::Alpha() const { return std::clamp(std::min(1.0f - mLeave * mLeave, 4.0f * mAge), 0.0f, 1.0f); }

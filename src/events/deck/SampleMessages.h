#pragma once
// The five built-in sample messages of the developer preview: stubs built
// on first use and kept until exit. Their choices do nothing; the preview
// only shows them and never queues them.

#include <array>
#include <cstdint>

class EventStub;

inline constexpr int32_t kSampleMessages = 5;
const std::array<EventStub*, kSampleMessages>& SampleEventStubs();

// The preview's next sample: button 1 steps back, any other forward
// (modulo 5, from 0); the sample's day becomes today.
EventStub* StepSamplePreview(int button);

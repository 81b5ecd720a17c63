/*
 * Renders the effect sounds as mono float signals at one fixed rate. Small builders make the raw
 * material (gliding tones, enveloped noise, swept noise), larger ones layer these into shots,
 * blasts, motors and engines, and the recipe table ties a cue name to a function that combines
 * them. MakeEffect finds the recipe, runs it, then fades and scales the result, so gains inside a
 * recipe matter only relative to one another and to the saturation stages. The noise seeds are
 * fixed numbers, so a new seed changes a sound's texture but not its design.
 */
#include "sfxgen/Effects.h"

#include <cmath>
#include <functional>
#include <map>

using namespace synth;

namespace {

// The builders share this rate because MixInto adds frame to frame without resampling; a part made
// at another rate would play at the wrong pitch and length.
constexpr int R = kEffectRate;
using Env = std::vector<std::pair<float, float>>;

enum Shape { SINE, SQUARE, SAW, TRIANGLE };

// Phase counts cycles, not radians, so 2.25 and 0.25 give the same value. Taking off the floor
// here lets callers keep adding to the phase without wrapping it.
float Wave(Shape shape, float phase) {
  const float p = phase - std::floor(phase);
  switch (shape) {
    case SINE: return std::sin(kTwoPi * p);
    case SQUARE: return p < 0.5f ? 1.0f : -1.0f;
    case SAW: return 2.0f * p - 1.0f;
    // Starts at its peak: p = 0 gives 1, p = 0.25 gives 0 and p = 0.5 gives -1. The sine starts at
    // 0 instead, so a triangle relies more on its envelope's attack for a soft start.
    case TRIANGLE: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
  }
  return 0.0f;
}

// A tone gliding exponentially from f0 to f1 under an envelope.
Signal Tone(Shape shape, float f0, float f1, float dur, const Env& env, float vibratoHz = 0, float vibrato = 0) {
  Signal s(Frames(dur, R));
  float phase = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / R, u = t / dur;
    // Equal times cover equal pitch ratios: from 200 to 900 Hz the halfway point is about 424 Hz,
    // not 550. Both ends must be above zero, also for a falling glide.
    float f = f0 * std::pow(f1 / f0, u);
    // The depth is a fraction of the current pitch, so 0.25 at 400 Hz swings between 300 and 500
    // Hz.
    if (vibrato > 0) f *= 1.0f + vibrato * std::sin(kTwoPi * vibratoHz * t);
    // The phase is summed step by step rather than computed as f * t; with a moving pitch, f * t
    // would run at the wrong frequency.
    phase += f / R;
    s[i] = Wave(shape, phase) * Envelope(env, t);
  }
  return s;
}

// Starts a new noise source on each call, so a seed gives the same noise whatever was rendered
// before. Builders that layer noise offset the seed per layer, because equal seeds would add the
// same waveform to itself.
Signal NoiseSig(float dur, uint32_t seed, const Env& env) {
  Noise n(seed);
  Signal s(Frames(dur, R));
  for (size_t i = 0; i < s.size(); ++i) s[i] = n.Next() * Envelope(env, float(i) / R);
  return s;
}

// An exponential decay from 1 with the given time constant, after an attack.
Env Decay(float dur, float attack, float tau) {
  // An attack of 0 puts two points at time 0. Envelope returns the first of them there, so frame 0
  // is silent and frame 1 is already close to full level.
  Env e = {{0.0f, 0.0f}, {attack, 1.0f}};
  // Samples the curve four times per time constant, and Envelope draws straight lines between.
  // With attack 0.005 and tau 0.08 the points fall at 0.025 (0.78), 0.045 (0.61) and so on. Tau
  // must be above zero, or t would not advance and the loop would not end.
  for (float t = attack + tau * 0.25f; t < dur; t += tau * 0.25f) e.push_back({t, std::exp(-(t - attack) / tau)});
  // Closes on zero at dur, so even a slow decay that is still audible there ends without a step.
  e.push_back({dur, 0.0f});
  return e;
}

// A struck metal or glass: inharmonic partials, each decaying on its own.
Signal Bell(float hz, float dur, float brightness = 1.0f) {
  const float ratios[4] = {1.0f, 2.76f, 5.4f, 8.93f};
  const float gains[4] = {1.0f, 0.5f, 0.25f, 0.12f};
  Signal s(Frames(dur, R), 0.0f);
  for (int p = 0; p < 4; ++p) {
    // Brightness scales the upper partials and leaves the fundamental alone: 1.6 lifts the second
    // partial from 0.5 to 0.8.
    const float g = gains[p] * (p == 0 ? 1.0f : brightness);
    // Higher partials get shorter time constants, so the strike starts bright and rings out dull.
    // For dur 0.8 they are 0.4, 0.2, 0.13 and 0.1 seconds.
    MixInto(s, Tone(SINE, hz * ratios[p], hz * ratios[p], dur, Decay(dur, 0.002f, dur / (2.0f + 2.0f * p))), 0, g);
  }
  return s;
}

// A gunshot: a bright crack, a low body thump and a noisy tail in a room.
Signal Gunshot(uint32_t seed, float bodyHz, float crackHz, float tail, float room) {
  // The crack's time constant stays at 12 ms whatever the tail, so a longer tail gives it more
  // room to die away rather than a slower decay.
  Signal crack = NoiseSig(0.03f + tail * 0.2f, seed, Decay(0.03f + tail * 0.2f, 0.0005f, 0.012f));
  HighPass(crack, crackHz, R);
  // The thump drops fast from twice bodyHz to 0.6 of it: 100 gives 200 down to 60 Hz. Its length
  // is fixed, so a gun's size is set by bodyHz and the tail.
  Signal body = Tone(SINE, bodyHz * 2.0f, bodyHz * 0.6f, 0.25f, Decay(0.25f, 0.001f, 0.05f));
  Signal rumble = NoiseSig(tail, seed + 7, Decay(tail, 0.002f, tail * 0.3f));
  LowPass(rumble, 900.0f, R);
  Signal s;
  MixInto(s, crack, 0, 0.9f);
  MixInto(s, body, 0, 0.8f);
  MixInto(s, rumble, 0, 0.7f);
  // Saturation comes before the reverb so that it squeezes the three layers into one hit; the
  // other way round it would also lift and distort the room's echoes.
  Saturate(s, 2.0f);
  // The reverb lengthens the signal, so a shot lasts longer than its tail argument. Callers that
  // place shots by start time must expect them to overlap.
  Reverb(s, R, room, 0.35f);
  return s;
}

// Layers a low-passed blast, a falling boom and a short crackle, then scatters ticks over them.
// Weight is meant as 0 to 1: more weight darkens the blast and raises the boom.
Signal Explosion(uint32_t seed, float dur, float weight) {
  Signal blast = NoiseSig(dur, seed, Decay(dur, 0.004f, dur * 0.28f));
  // Weight 0.6 gives a cutoff of 1100 Hz; weight 1 gives 500 Hz and weight 0 gives 2000 Hz. The
  // fixed filter after it steepens the slope, whatever the weight.
  LowPass(blast, 500.0f + 1500.0f * (1.0f - weight), R);
  LowPass(blast, 1200.0f, R);
  Signal boom = Tone(SINE, 90.0f, 30.0f, dur * 0.6f, Decay(dur * 0.6f, 0.003f, dur * 0.18f));
  Signal crackle = NoiseSig(dur * 0.5f, seed + 3, Decay(dur * 0.5f, 0.0f, 0.05f));
  HighPass(crackle, 2500.0f, R);
  Signal s;
  MixInto(s, blast, 0, 1.0f);
  MixInto(s, boom, 0, 0.9f * weight + 0.3f);
  MixInto(s, crackle, 0, 0.4f);
  // Debris ticks falling after the blast.
  Noise n(seed + 11);
  // Each tick has its own seed, because ten copies of one click would sound mechanical. The
  // separate source n draws only their places.
  for (int i = 0; i < 10; ++i) {
    Signal tick = NoiseSig(0.01f, seed + 20 + uint32_t(i), Decay(0.01f, 0.0f, 0.003f));
    HighPass(tick, 3000.0f, R);
    // Places a tick between 0.2 and 0.8 of dur, for example from 0.24 to 0.96 seconds in a blast
    // of 1.2.
    MixInto(s, tick, Frames(dur * (0.2f + 0.6f * n.Uniform()), R), 0.25f);
  }
  Saturate(s, 1.5f);
  Reverb(s, R, 0.08f, 0.3f);
  return s;
}

// Noise through a band pass whose centre follows an envelope.
Signal Whoosh(uint32_t seed, float dur, float f0, float f1, const Env& env, float q = 2.0f) {
  Noise n(seed);
  Signal s = NoiseSignal(n, Frames(dur, R));
  // The centre glides by pitch ratio as in Tone, so f0 and f1 must be above zero. A higher q
  // narrows the band: near 0.7 it is a broad rush, near 5 almost a whistle.
  SweptBandPass(s, [=](float t) { return f0 * std::pow(f1 / f0, t / dur); }, q, R);
  // The envelope is applied after the filter, so it also shapes the filter's ringing; enveloping
  // the noise first would let that ringing cut off abruptly at the end.
  for (size_t i = 0; i < s.size(); ++i) s[i] *= Envelope(env, float(i) / R);
  return s;
}

// Lays parts out by start time in seconds. Parts that overlap add up, two may share a start, and
// the result grows to the end of the part that finishes last.
Signal Sequence(const std::vector<std::pair<float, Signal>>& parts) {
  Signal s;
  for (const auto& [at, part] : parts) MixInto(s, part, Frames(at, R));
  return s;
}

// Repeats a gunshot at a fixed interval, with tails running under the next shots. Each shot has
// its own seed and its body pitch cycles through three steps, so 150 Hz gives 150, 154.5 and 159
// before starting over. The first shot is at full gain and the rest at 0.85, which marks the start
// of the burst.
Signal Burst(uint32_t seed, int shots, float interval, float bodyHz, float crackHz, float tail) {
  Signal s;
  for (int i = 0; i < shots; ++i)
    MixInto(s, Gunshot(seed + uint32_t(i) * 13, bodyHz * (1.0f + 0.03f * float(i % 3)), crackHz, tail, 0.04f),
            Frames(interval * float(i), R), i == 0 ? 1.0f : 0.85f);
  return s;
}

// A motor whir: a saw and its noise, pitch from f0 to f1.
Signal Whir(uint32_t seed, float dur, float f0, float f1, const Env& env) {
  Signal s = Tone(SAW, f0, f1, dur, env);
  LowPass(s, 1800.0f, R);
  // Adds air noise four times above the motor's pitch, following the same glide and envelope so
  // that both speed up together. It is mixed in after the low pass so the filter doesn't dull it.
  MixInto(s, Whoosh(seed, dur, f0 * 4.0f, f1 * 4.0f, env, 4.0f), 0, 0.6f);
  return s;
}

// An electric discharge: a sliding saw shaken by 8 percent at 60 Hz, with band-passed noise that
// fades sooner than the tone. The heavy drive of 3 fuses the two into one harsh sound.
Signal Zap(uint32_t seed, float dur, float f0, float f1) {
  Signal s = Tone(SAW, f0, f1, dur, Decay(dur, 0.002f, dur * 0.35f), 60.0f, 0.08f);
  Signal buzz = NoiseSig(dur, seed, Decay(dur, 0.0f, dur * 0.2f));
  BandPass(buzz, 3000.0f, 1.5f, R);
  MixInto(s, buzz, 0, 0.8f);
  Saturate(s, 3.0f);
  return s;
}

// A short zap as the strike, then a low roll 30 ms behind it that swells again at 0.7 seconds.
// Envelope needs its points in rising time, so dur must be above 0.7.
Signal Thunder(uint32_t seed, float dur) {
  Signal crack = Zap(seed, 0.25f, 2200.0f, 400.0f);
  Signal roll = NoiseSig(dur, seed + 1, {{0, 0}, {0.05f, 1}, {0.4f, 0.5f}, {0.7f, 0.7f}, {dur, 0}});
  LowPass(roll, 300.0f, R);
  // The same filter is run twice on purpose: a single pass falls off gently, and a second doubles
  // the slope so that only the rumble stays strong.
  LowPass(roll, 300.0f, R);
  Signal s;
  MixInto(s, crack, 0, 0.8f);
  // The gain of 3 makes up for the level lost in the two low passes, which remove most of the
  // noise's energy.
  MixInto(s, roll, Frames(0.03f, R), 3.0f);
  Reverb(s, R, 0.1f, 0.4f);
  return s;
}

// A broad noise roar under a low-passed saw hum, both on one envelope. The arguments f0 and f1
// move the hum only; the roar sweeps from 200 to 600 Hz whatever they are.
Signal Engine(uint32_t seed, float dur, float f0, float f1, const Env& env) {
  Signal roar = Whoosh(seed, dur, 200.0f, 600.0f, env, 0.7f);
  Signal hum = Tone(SAW, f0, f1, dur, env);
  LowPass(hum, 400.0f, R);
  Signal s;
  MixInto(s, roar, 0, 1.0f);
  MixInto(s, hum, 0, 0.5f);
  Saturate(s, 1.5f);
  return s;
}

// The table is built on the first call and kept for the program's life, so the reference stays
// valid. It stores functions, not samples, so a sound is rendered when its recipe is called. Keys
// must be unique: std::map would silently keep just one of two equal names.
const std::map<std::string, std::function<Signal()>>& Recipes() {
  static const std::map<std::string, std::function<Signal()>> kRecipes = {
      {"CursorOver", [] { return Tone(SINE, 2600, 2400, 0.03f, Decay(0.03f, 0.001f, 0.006f)); }},
      {"Duh", [] { return Sequence({{0.0f, Tone(TRIANGLE, 330, 320, 0.14f, Decay(0.14f, 0.005f, 0.05f))},
                                    {0.12f, Tone(TRIANGLE, 220, 200, 0.25f, Decay(0.25f, 0.005f, 0.08f))}}); }},
      {"Click", [] {
         Signal s = NoiseSig(0.012f, 3, Decay(0.012f, 0.0f, 0.002f));
         // The tone outlasts the noise, so MixInto stretches the click from 12 to 20 ms.
         MixInto(s, Tone(SINE, 1400, 1200, 0.02f, Decay(0.02f, 0.0f, 0.004f)), 0, 0.6f);
         return s;
       }},
      {"Discard", [] { return Whoosh(4, 0.28f, 3000, 500, {{0, 0}, {0.04f, 1}, {0.28f, 0}}); }},
      {"ChangeView", [] { return Whoosh(5, 0.32f, 400, 2500, {{0, 0}, {0.2f, 1}, {0.32f, 0}}, 3.0f); }},
      {"SpeedDown", [] { return Sequence({{0.0f, Tone(SQUARE, 660, 660, 0.07f, Decay(0.07f, 0.002f, 0.03f))},
                                          {0.09f, Tone(SQUARE, 440, 440, 0.09f, Decay(0.09f, 0.002f, 0.03f))}}); }},
      {"SpeedUp", [] { return Sequence({{0.0f, Tone(SQUARE, 440, 440, 0.07f, Decay(0.07f, 0.002f, 0.03f))},
                                        {0.09f, Tone(SQUARE, 660, 660, 0.09f, Decay(0.09f, 0.002f, 0.03f))}}); }},
      {"Ting", [] { return Bell(1760, 0.9f); }},
      {"Tinkle", [] { return Sequence({{0.0f, Bell(2093, 0.5f, 0.6f)}, {0.07f, Bell(2637, 0.5f, 0.6f)},
                                       {0.14f, Bell(3136, 0.5f, 0.6f)}, {0.21f, Bell(4186, 0.6f, 0.6f)}}); }},
      {"Error", [] {
         // Both beeps hold full level between short ramps instead of decaying, which makes them
         // sound flat and insistent. The ramps prevent clicks at the edges.
         Signal s = Sequence({{0.0f, Tone(SQUARE, 180, 175, 0.12f, {{0, 0}, {0.005f, 1}, {0.11f, 1}, {0.12f, 0}})},
                              {0.16f, Tone(SQUARE, 180, 170, 0.16f, {{0, 0}, {0.005f, 1}, {0.15f, 1}, {0.16f, 0}})}});
         LowPass(s, 2000, R);
         return s;
       }},
      {"Clonk", [] {
         Signal s = Bell(220, 0.45f, 1.6f);
         MixInto(s, Gunshot(11, 90, 2000, 0.05f, 0.02f), 0, 0.5f);
         return s;
       }},
      {"Explode", [] { return Explosion(12, 1.2f, 0.6f); }},
      {"Upgrade", [] { return Sequence({{0.0f, Tone(TRIANGLE, 523, 523, 0.2f, Decay(0.2f, 0.005f, 0.08f))},
                                        {0.1f, Tone(TRIANGLE, 659, 659, 0.2f, Decay(0.2f, 0.005f, 0.08f))},
                                        {0.2f, Tone(TRIANGLE, 784, 784, 0.2f, Decay(0.2f, 0.005f, 0.08f))},
                                        {0.3f, Bell(1047, 0.6f, 0.5f)}}); }},
      {"Page1", [] {
         Signal s = Whoosh(14, 0.2f, 1500, 4000, {{0, 0}, {0.03f, 0.6f}, {0.12f, 1}, {0.2f, 0}}, 0.8f);
         // A tiny snap near the end of the swish, ending at 0.165 seconds and so inside its 0.2.
         MixInto(s, NoiseSig(0.015f, 15, Decay(0.015f, 0.0f, 0.004f)), Frames(0.15f, R), 0.5f);
         return s;
       }},
      {"Page2", [] {
         Signal s = Whoosh(16, 0.24f, 1200, 3500, {{0, 0}, {0.06f, 1}, {0.16f, 0.7f}, {0.24f, 0}}, 0.8f);
         MixInto(s, NoiseSig(0.02f, 17, Decay(0.02f, 0.0f, 0.005f)), Frames(0.19f, R), 0.5f);
         return s;
       }},
      {"Dedovu", [] { return Sequence({{0.0f, Bell(784, 0.5f, 0.4f)}, {0.14f, Bell(659, 0.5f, 0.4f)},
                                       {0.28f, Bell(1047, 0.8f, 0.4f)}}); }},
      {"FireBurst", [] {
         Signal s = Whoosh(18, 0.9f, 300, 900, {{0, 0}, {0.08f, 1}, {0.5f, 0.7f}, {0.9f, 0}}, 0.6f);
         Signal crackle = NoiseSig(0.9f, 19, {{0, 0.6f}, {0.9f, 0}});
         HighPass(crackle, 4000, R);
         MixInto(s, crackle, 0, 0.3f);
         Saturate(s, 2.0f);
         return s;
       }},
      {"Fireball2", [] {
         Signal s = Whoosh(20, 0.6f, 500, 2000, {{0, 0}, {0.4f, 1}, {0.6f, 0.2f}});
         // The blast enters at 0.45 seconds, just after the whoosh peaks at 0.4, so the tail of
         // the flight runs into the hit.
         MixInto(s, Explosion(21, 0.9f, 0.4f), Frames(0.45f, R), 0.9f);
         return s;
       }},
      {"Bomb", [] { return Explosion(22, 1.6f, 0.9f); }},
      {"CannonA", [] { return Gunshot(23, 70, 1200, 0.8f, 0.08f); }},
      {"CannonB", [] { return Gunshot(24, 60, 1000, 0.9f, 0.1f); }},
      {"Laser", [] {
         Signal s = Tone(SAW, 2400, 300, 0.3f, Decay(0.3f, 0.002f, 0.1f), 40.0f, 0.05f);
         MixInto(s, Tone(SINE, 1800, 200, 0.3f, Decay(0.3f, 0.002f, 0.1f)), 0, 0.7f);
         LowPass(s, 5000, R);
         return s;
       }},
      {"CannonReload", [] { return Sequence({{0.0f, Bell(300, 0.3f, 1.5f)},
                                             {0.1f, Whoosh(25, 0.3f, 2000, 800, {{0, 0}, {0.1f, 0.4f}, {0.3f, 0}}, 5.0f)},
                                             {0.42f, Bell(180, 0.35f, 2.0f)},
                                             {0.42f, Gunshot(26, 120, 3000, 0.05f, 0.02f)}}); }},
      {"ExplosiveGrenadeA", [] { return Explosion(27, 1.0f, 0.6f); }},
      {"ExplosiveGrenadeB", [] { return Explosion(28, 1.1f, 0.7f); }},
      {"ExplosiveGrenadeC", [] { return Explosion(29, 0.9f, 0.5f); }},
      {"GrenadeLauncherA", [] {
         Signal s = Tone(SINE, 160, 60, 0.3f, Decay(0.3f, 0.002f, 0.06f));
         MixInto(s, Gunshot(30, 100, 800, 0.15f, 0.03f), 0, 0.6f);
         return s;
       }},
      {"GrenadeLauncherB", [] {
         Signal s = Tone(SINE, 180, 70, 0.3f, Decay(0.3f, 0.002f, 0.06f));
         MixInto(s, Gunshot(31, 110, 900, 0.15f, 0.03f), 0, 0.6f);
         return s;
       }},
      {"MachineGunA", [] { return Burst(32, 6, 0.085f, 150, 2500, 0.12f); }},
      {"MachineGunB", [] { return Burst(33, 5, 0.1f, 130, 2200, 0.14f); }},
      {"MajorExplosion", [] {
         Signal s = Explosion(34, 2.2f, 1.0f);
         MixInto(s, Explosion(35, 1.6f, 0.8f), Frames(0.25f, R), 0.6f);
         return s;
       }},
      {"Mine", [] { return Sequence({{0.0f, Tone(SQUARE, 2000, 2000, 0.03f, Decay(0.03f, 0.0f, 0.01f))},
                                     {0.12f, Explosion(36, 1.2f, 0.8f)}}); }},
      {"MinigunCooldownA", [] { return Whir(37, 1.3f, 220, 40, {{0, 0.8f}, {0.9f, 0.4f}, {1.3f, 0}}); }},
      {"MinigunCooldownB", [] { return Whir(38, 1.1f, 240, 50, {{0, 0.8f}, {0.8f, 0.3f}, {1.1f, 0}}); }},
      {"MinigunShootingA", [] {
         Signal s = Burst(39, 24, 0.042f, 140, 3000, 0.06f);
         // A flat envelope keeps the motor steady under the shots. The last of the 24 starts at 23
         // * 0.042 = 0.966 seconds, so the motor spans the whole run of starts; changing the count
         // or interval means changing the motor's length too.
         MixInto(s, Whir(40, 1.0f, 230, 230, {{0, 0.5f}, {1.0f, 0.5f}}), 0, 0.5f);
         return s;
       }},
      {"MinigunShootingB", [] {
         Signal s = Burst(41, 20, 0.05f, 130, 2800, 0.06f);
         MixInto(s, Whir(42, 1.0f, 210, 210, {{0, 0.5f}, {1.0f, 0.5f}}), 0, 0.5f);
         return s;
       }},
      {"MinigunWarmup", [] { return Whir(43, 1.0f, 40, 230, {{0, 0}, {0.3f, 0.5f}, {1.0f, 0.8f}}); }},
      {"RailgunA", [] { return Sequence({{0.0f, Tone(SINE, 300, 3200, 0.45f, {{0, 0}, {0.45f, 0.6f}}, 25, 0.02f)},
                                         {0.45f, Zap(44, 0.2f, 3000, 800)},
                                         {0.45f, Gunshot(45, 200, 4000, 0.3f, 0.06f)}}); }},
      {"RailgunB", [] { return Sequence({{0.0f, Tone(SINE, 250, 2800, 0.5f, {{0, 0}, {0.5f, 0.6f}}, 30, 0.02f)},
                                         {0.5f, Zap(46, 0.2f, 2600, 700)},
                                         {0.5f, Gunshot(47, 180, 3500, 0.3f, 0.06f)}}); }},
      {"RifleA", [] { return Gunshot(48, 180, 2500, 0.35f, 0.05f); }},
      {"RifleB", [] { return Gunshot(49, 170, 2300, 0.4f, 0.05f); }},
      {"RifleC", [] { return Gunshot(50, 190, 2700, 0.3f, 0.05f); }},
      {"RocketLauncherExplosion", [] { return Explosion(51, 1.3f, 0.8f); }},
      {"RocketLauncherInFlightA", [] { return Whoosh(52, 1.0f, 1800, 1400, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1.0f, 0}}, 1.2f); }},
      {"RocketLauncherInFlightB", [] { return Whoosh(53, 1.0f, 1500, 1100, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1.0f, 0}}, 1.2f); }},
      {"RocketLauncherInFlightC", [] { return Whoosh(54, 1.0f, 2100, 1700, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1.0f, 0}}, 1.2f); }},
      {"RocketLauncherLaunchSound", [] {
         Signal s = Gunshot(55, 90, 1500, 0.2f, 0.04f);
         MixInto(s, Whoosh(56, 0.8f, 400, 2200, {{0, 0}, {0.05f, 1}, {0.8f, 0}}, 1.0f), 0, 0.9f);
         return s;
       }},
      {"ShotgunA", [] { return Gunshot(57, 110, 1500, 0.55f, 0.06f); }},
      {"ShotgunB", [] { return Gunshot(58, 100, 1400, 0.6f, 0.06f); }},
      {"ShotgunC", [] { return Gunshot(59, 120, 1600, 0.5f, 0.06f); }},
      {"SmokeGrenade", [] {
         Signal s = Tone(SINE, 400, 150, 0.1f, Decay(0.1f, 0.0f, 0.03f));
         MixInto(s, Whoosh(60, 1.5f, 5000, 3000, {{0, 0}, {0.1f, 0.8f}, {1.0f, 0.5f}, {1.5f, 0}}, 0.7f), Frames(0.05f, R));
         return s;
       }},
      {"SniperRifleA", [] { return Gunshot(61, 220, 3500, 0.3f, 0.15f); }},
      {"SniperRifleB", [] { return Gunshot(62, 200, 3200, 0.35f, 0.15f); }},
      {"SniperRifleC", [] { return Gunshot(63, 240, 3800, 0.3f, 0.18f); }},
      {"SniperRifleD", [] { return Gunshot(64, 210, 3000, 0.4f, 0.16f); }},
      {"StormStaffLightning", [] { return Thunder(65, 1.5f); }},
      {"StormStaffA", [] { return Zap(66, 0.5f, 900, 200); }},
      {"StormStaffB", [] { return Zap(67, 0.45f, 1100, 250); }},
      {"StormStaffC", [] { return Zap(68, 0.55f, 800, 180); }},
      {"TorpedoExplosion", [] {
         Signal s = Explosion(69, 1.5f, 1.0f);
         // Filters the finished explosion, so its crackle, ticks and reverb are muffled along with
         // the blast.
         LowPass(s, 400, R);
         return s;
       }},
      {"TorpedoLaunched", [] {
         Signal s = Whoosh(70, 1.0f, 600, 200, {{0, 0}, {0.1f, 1}, {1.0f, 0}}, 1.5f);
         MixInto(s, Tone(SINE, 300, 120, 1.0f, {{0, 0}, {0.1f, 0.3f}, {1.0f, 0}}, 9.0f, 0.2f), 0);
         return s;
       }},
      {"VortexGun", [] { return Tone(SAW, 200, 900, 0.8f, Decay(0.8f, 0.02f, 0.3f), 14.0f, 0.25f); }},
      {"TorpedoLaunch", [] { return Sequence({{0.0f, Bell(110, 0.4f, 2.0f)},
                                              {0.0f, Gunshot(71, 80, 900, 0.2f, 0.05f)},
                                              {0.1f, Whoosh(72, 0.7f, 800, 300, {{0, 0}, {0.1f, 1}, {0.7f, 0}})}}); }},
      {"Plasma", [] {
         Signal s = Tone(SINE, 900, 250, 0.5f, Decay(0.5f, 0.003f, 0.15f), 35.0f, 0.3f);
         MixInto(s, Zap(73, 0.3f, 600, 300), 0, 0.4f);
         return s;
       }},
      {"MortarInFlight", [] { return Tone(SINE, 1800, 700, 1.5f, {{0, 0}, {0.2f, 0.4f}, {1.4f, 0.6f}, {1.5f, 0}}); }},
      {"MortarFiringA", [] { return Gunshot(74, 60, 800, 0.5f, 0.08f); }},
      {"MortarFiringB", [] { return Gunshot(75, 55, 700, 0.55f, 0.08f); }},
      {"InsectChitter", [] {
         Signal s;
         Noise n(76);
         for (int i = 0; i < 22; ++i) {
           const float hz = 3500.0f + 1500.0f * n.Uniform();
           // A chirp starts up to 10 ms late in its 30 ms slot and lasts 18 ms, so it ends by 28
           // ms and doesn't run into the next one.
           MixInto(s, Tone(SQUARE, hz, hz * 0.8f, 0.018f, Decay(0.018f, 0.0f, 0.005f)),
                   Frames(0.03f * float(i) + 0.01f * n.Uniform(), R), 0.4f + 0.3f * n.Uniform());
         }
         BandPass(s, 4000, 1.0f, R);
         return s;
       }},
      {"Launch", [] { return Engine(77, 2.5f, 50, 90, {{0, 0}, {0.4f, 1}, {2.0f, 0.9f}, {2.5f, 0}}); }},
      {"Entry", [] {
         Signal s = Engine(78, 2.5f, 40, 30, {{0, 0}, {0.8f, 0.8f}, {1.8f, 1}, {2.5f, 0}});
         LowPass(s, 700, R);
         return s;
       }},
  };
  return kRecipes;
}

}  // namespace

// Looks the recipe up by exact name and renders it anew on each call; nothing is cached.
Signal MakeEffect(const std::string& name) {
  const auto& recipes = Recipes();
  auto it = recipes.find(name);
  if (it == recipes.end()) return {};
  Signal s = it->second();
  // No fade-in, since it would blunt the attack of shots and clicks. The 5 ms fade-out (110
  // frames) brings the end to zero even where a filter or reverb still rings.
  Fades(s, R, 0.0f, 0.005f);
  // Scaling comes last so the peak is measured on the faded signal. Layers may add up beyond 1
  // before this; the result peaks at 0.89, about 1 dB below full scale.
  Normalise(s, 0.89f);
  return s;
}

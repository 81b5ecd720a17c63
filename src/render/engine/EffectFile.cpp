/*
 * Turns an effect description into the bytes of the compiled effect and back. Write builds the
 * payload first, because the header in front of it carries the payload's size and hash. Read tests
 * the header, the size and the hash before it parses a record, then works through a Reader whose
 * first error sticks, so several fields can be read in a row and tested once. Both directions
 * spell out the field order separately, so a change to one needs the same change in the other and
 * a new kVersion.
 */
#include "render/engine/EffectFile.h"

#include <cstring>
#include <set>

namespace fxfile {

namespace {

// Far above any real effect; keeps a corrupt count from asking for gigabytes.
constexpr uint32_t kMaxPayload = 64u << 20;
// Caps the elements of one parameter, which also keeps the product of floats and elements in
// ReadParam small.
constexpr uint32_t kMaxElements = 4096;

class Writer {
 public:
  void U8(uint8_t v) { mBytes.push_back(v); }
  void U32(uint32_t v) {
    // Lowest byte first whatever the host's byte order: kMagic, 0x4258464F, goes out as 4F 46 58
    // 42, which reads "OFXB" in the file.
    for (int i = 0; i < 4; ++i) mBytes.push_back(uint8_t(v >> (8 * i)));
  }
  void F32(float f) {
    uint32_t v;
    // Copies the bit pattern, so a float comes back from Reader::F32 with exactly the same bits.
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void Str(const std::string& s) {
    U32(uint32_t(s.size()));
    mBytes.insert(mBytes.end(), s.begin(), s.end());
  }
  std::vector<uint8_t>& Bytes() { return mBytes; }

 private:
  std::vector<uint8_t> mBytes;
};

// A cursor over bytes it does not own, so the buffer must outlive it. After the first failure
// every read returns zero or an empty string and moves nothing, which lets callers delay their Ok
// test.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : mData(data), mLeft(size) {}
  bool Ok() const { return mError.empty(); }
  const std::string& Error() const { return mError; }
  size_t Left() const { return mLeft; }
  void Fail(const std::string& why) {
    // The first reason is kept, since later failures are often only its consequences.
    if (mError.empty()) mError = why;
  }

  uint8_t U8() {
    if (!Need(1, "byte")) return 0;
    --mLeft;
    return *mData++;
  }
  uint32_t U32() {
    if (!Need(4, "32-bit field")) return 0;
    // The top byte is widened before the shift, as 0x80 or more shifted by 24 does not fit a
    // signed int.
    const uint32_t v = mData[0] | mData[1] << 8 | mData[2] << 16 | uint32_t(mData[3]) << 24;
    mData += 4;
    mLeft -= 4;
    return v;
  }
  float F32() {
    const uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  std::string Str(const char* what) {
    const uint32_t n = U32();
    if (!Ok()) return {};
    // Tested before the string is built, so a corrupt length neither reads past the buffer nor
    // asks for a huge allocation.
    if (n > mLeft) {
      Fail(std::string(what) + " runs past the end");
      return {};
    }
    std::string s(reinterpret_cast<const char*>(mData), n);
    mData += n;
    mLeft -= n;
    return s;
  }
  // A count of records of at least `minBytes` each, which must fit in what is left.
  uint32_t Count(size_t minBytes, const char* what) {
    const uint32_t n = U32();
    // Multiplied in 64 bits, because a large count would wrap in 32. With 100 bytes left, 12
    // records of 8 bytes pass and 13 (104 bytes) are refused before any loop starts.
    if (Ok() && uint64_t(n) * minBytes > mLeft) {
      Fail(std::string(what) + " count " + std::to_string(n) + " runs past the end");
      return 0;
    }
    return Ok() ? n : 0;
  }

 private:
  bool Need(size_t n, const char* what) {
    if (!Ok()) return false;
    if (mLeft < n) {
      Fail(std::string("truncated ") + what);
      return false;
    }
    return true;
  }
  const uint8_t* mData;
  size_t mLeft;
  std::string mError;
};

void WriteStates(Writer& w, const std::vector<gfx::StateSetting>& states) {
  w.U32(uint32_t(states.size()));
  for (const auto& s : states) {
    w.U32(uint32_t(s.state));
    w.U32(s.value);
  }
}

// Reads one record in the order Write lays it down. On false the Reader holds the reason and `p`
// may be half filled, so the caller must drop it.
bool ReadParam(Reader& r, gfx::EffectParamDesc& p) {
  p.name = r.Str("parameter name");
  const uint8_t type = r.U8();
  const uint32_t count = r.U32();
  if (!r.Ok()) return false;
  if (p.name.empty()) r.Fail("a parameter without a name");
  // Takes Texture as the highest type value; a type added after it must move this bound.
  if (type > uint8_t(gfx::ParamType::Texture)) r.Fail("parameter \"" + p.name + "\" has an unknown type");
  if (count < 1 || count > kMaxElements) r.Fail("parameter \"" + p.name + "\" has a bad element count");
  // Stops before the casts below, so `p` never gets a type or count out of range.
  if (!r.Ok()) return false;
  p.type = gfx::ParamType(type);
  p.count = int(count);
  const uint32_t floats = r.Count(4, "initial value");
  // No floats at all means that no initial value was given. Otherwise the whole array must be
  // there: a vector of 8 elements has 32 floats or none.
  if (floats != 0 && floats != uint32_t(gfx::ParamTypeFloats(p.type)) * count)
    r.Fail("parameter \"" + p.name + "\" has an initial value of the wrong size");
  for (uint32_t i = 0; i < floats && r.Ok(); ++i) p.initial.push_back(r.F32());
  // The smallest annotation is two empty strings, which is two counts of 4 bytes.
  const uint32_t annotations = r.Count(8, "annotation");
  for (uint32_t i = 0; i < annotations && r.Ok(); ++i) {
    std::string key = r.Str("annotation name");
    std::string value = r.Str("annotation value");
    p.annotations.emplace_back(std::move(key), std::move(value));
  }
  const uint32_t samplers = r.Count(8, "sampler state");
  if (samplers && p.type != gfx::ParamType::Texture) r.Fail("parameter \"" + p.name + "\" has sampler states");
  for (uint32_t i = 0; i < samplers && r.Ok(); ++i) {
    const uint32_t state = r.U32();
    const uint32_t value = r.U32();
    if (state >= uint32_t(gfx::SamplerState::Count)) r.Fail("parameter \"" + p.name + "\" has an unknown sampler state");
    // A pair with an unknown state is still appended, but the loop then ends and Read discards the
    // whole description.
    p.sampler.push_back({gfx::SamplerState(state), value});
  }
  return r.Ok();
}

bool ReadPass(Reader& r, gfx::EffectPassDesc& pass) {
  pass.name = r.Str("pass name");
  pass.vertexShader = r.Str("vertex shader");
  pass.fragmentShader = r.Str("fragment shader");
  const uint32_t states = r.Count(8, "render state");
  for (uint32_t i = 0; i < states && r.Ok(); ++i) {
    const uint32_t state = r.U32();
    const uint32_t value = r.U32();
    if (state >= uint32_t(gfx::RenderState::Count)) r.Fail("pass \"" + pass.name + "\" has an unknown render state");
    pass.states.push_back({gfx::RenderState(state), value});
  }
  if (r.Ok() && (pass.vertexShader.empty() || pass.fragmentShader.empty()))
    r.Fail("pass \"" + pass.name + "\" lacks a shader");
  return r.Ok();
}

}  // namespace

// 32-bit FNV-1a: xor first, then multiply, wrapping modulo 2^32. Empty input gives the start
// value. Any change here makes existing compiled files fail the hash test in Read.
uint32_t Hash(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 16777619u;
  }
  return h;
}

// Checks nothing itself; the rules on names, counts and passes are enforced by Read.
std::vector<uint8_t> Write(const gfx::EffectDesc& desc) {
  Writer body;
  body.U32(uint32_t(desc.params.size()));
  for (const auto& p : desc.params) {
    body.Str(p.name);
    body.U8(uint8_t(p.type));
    body.U32(uint32_t(p.count));
    body.U32(uint32_t(p.initial.size()));
    for (float f : p.initial) body.F32(f);
    body.U32(uint32_t(p.annotations.size()));
    for (const auto& [key, value] : p.annotations) {
      body.Str(key);
      body.Str(value);
    }
    body.U32(uint32_t(p.sampler.size()));
    for (const auto& s : p.sampler) {
      body.U32(uint32_t(s.state));
      body.U32(s.value);
    }
  }
  body.U32(uint32_t(desc.techniques.size()));
  for (const auto& t : desc.techniques) {
    body.Str(t.name);
    body.U32(uint32_t(t.passes.size()));
    for (const auto& pass : t.passes) {
      body.Str(pass.name);
      body.Str(pass.vertexShader);
      body.Str(pass.fragmentShader);
      WriteStates(body, pass.states);
    }
  }
  const std::vector<uint8_t>& payload = body.Bytes();
  Writer file;
  file.U32(kMagic);
  file.U32(kVersion);
  file.U32(uint32_t(payload.size()));
  file.U32(Hash(payload.data(), payload.size()));
  file.Bytes().insert(file.Bytes().end(), payload.begin(), payload.end());
  // Bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(file.Bytes());
}

bool Read(const void* data, size_t size, gfx::EffectDesc& out, std::string* why) {
  out = {};
  auto refuse = [&](const std::string& reason) {
    out = {};
    if (why) *why = reason;
    return false;
  };
  if (!data || size < kHeaderBytes) return refuse("too short for a compiled effect");
  const auto* bytes = static_cast<const uint8_t*>(data);
  Reader head(bytes, kHeaderBytes);
  if (head.U32() != kMagic) return refuse("not a compiled effect");
  const uint32_t version = head.U32();
  // Tested before size and hash, so a file of another version is reported as that and not as
  // damaged.
  if (version != kVersion) return refuse("compiled effect version " + std::to_string(version) + " is not " +
                                         std::to_string(kVersion));
  const uint32_t payloadBytes = head.U32();
  const uint32_t hash = head.U32();
  // The size must match exactly: a file of 116 bytes must claim a payload of 100. This also has to
  // come before Hash, which reads payloadBytes bytes.
  if (payloadBytes > kMaxPayload || payloadBytes != size - kHeaderBytes)
    return refuse("payload of " + std::to_string(payloadBytes) + " bytes in a file of " + std::to_string(size));
  const uint8_t* payload = bytes + kHeaderBytes;
  if (Hash(payload, payloadBytes) != hash) return refuse("the payload does not match its hash");

  Reader r(payload, payloadBytes);
  // Filled locally and moved to `out` only at the end, so a caller never sees part of an effect.
  gfx::EffectDesc desc;
  std::set<std::string, std::less<>> names;
  // The smallest parameter record is 21 bytes, the smallest technique 8.
  const uint32_t params = r.Count(21, "parameter");
  // The 21 bytes are the name's count (4), the type (1), the element count (4) and three list
  // counts (12).
  for (uint32_t i = 0; i < params && r.Ok(); ++i) {
    gfx::EffectParamDesc p;
    if (!ReadParam(r, p)) break;
    if (!names.insert(p.name).second) r.Fail("parameter \"" + p.name + "\" appears twice");
    desc.params.push_back(std::move(p));
  }
  // Duplicates are looked for within each kind only; a technique may share its name with a
  // parameter.
  names.clear();
  const uint32_t techniques = r.Count(8, "technique");
  for (uint32_t i = 0; i < techniques && r.Ok(); ++i) {
    gfx::EffectTechniqueDesc t;
    t.name = r.Str("technique name");
    // 16 bytes are the counts of three empty strings and of an empty state list.
    const uint32_t passes = r.Count(16, "pass");
    if (r.Ok() && t.name.empty()) r.Fail("a technique without a name");
    if (r.Ok() && passes == 0) r.Fail("technique \"" + t.name + "\" has no pass");
    for (uint32_t j = 0; j < passes && r.Ok(); ++j) {
      gfx::EffectPassDesc pass;
      if (ReadPass(r, pass)) t.passes.push_back(std::move(pass));
    }
    if (r.Ok() && !names.insert(t.name).second) r.Fail("technique \"" + t.name + "\" appears twice");
    desc.techniques.push_back(std::move(t));
  }
  if (r.Ok() && r.Left() != 0) r.Fail(std::to_string(r.Left()) + " bytes after the last technique");
  if (!r.Ok()) return refuse(r.Error());
  out = std::move(desc);
  return true;
}

}  // namespace fxfile

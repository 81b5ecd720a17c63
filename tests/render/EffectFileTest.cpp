// The compiled effect file: what is written reads back the same, and a file
// cut short, damaged, or carrying impossible values is refused whole.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "EffectFixture.h"
#include "render/engine/EffectFile.h"

namespace {

// Compares two effects field by field, with lists in order. Sizes are asserted before indexing, so
// a shorter list is never read past its end. A failed assertion leaves only this helper, and the
// calling test goes on.
void ExpectSame(const gfx::EffectDesc& a, const gfx::EffectDesc& b) {
  ASSERT_EQ(a.params.size(), b.params.size());
  for (size_t i = 0; i < a.params.size(); ++i) {
    const auto &p = a.params[i], &q = b.params[i];
    EXPECT_EQ(p.name, q.name);
    EXPECT_EQ(p.type, q.type) << p.name;
    EXPECT_EQ(p.count, q.count) << p.name;
    EXPECT_EQ(p.initial, q.initial) << p.name;
    EXPECT_EQ(p.annotations, q.annotations) << p.name;
    ASSERT_EQ(p.sampler.size(), q.sampler.size()) << p.name;
    for (size_t j = 0; j < p.sampler.size(); ++j) {
      EXPECT_EQ(p.sampler[j].state, q.sampler[j].state);
      EXPECT_EQ(p.sampler[j].value, q.sampler[j].value);
    }
  }
  ASSERT_EQ(a.techniques.size(), b.techniques.size());
  for (size_t i = 0; i < a.techniques.size(); ++i) {
    const auto &t = a.techniques[i], &u = b.techniques[i];
    EXPECT_EQ(t.name, u.name);
    ASSERT_EQ(t.passes.size(), u.passes.size()) << t.name;
    for (size_t j = 0; j < t.passes.size(); ++j) {
      EXPECT_EQ(t.passes[j].name, u.passes[j].name);
      EXPECT_EQ(t.passes[j].vertexShader, u.passes[j].vertexShader);
      EXPECT_EQ(t.passes[j].fragmentShader, u.passes[j].fragmentShader);
      ASSERT_EQ(t.passes[j].states.size(), u.passes[j].states.size());
      for (size_t k = 0; k < t.passes[j].states.size(); ++k) {
        EXPECT_EQ(t.passes[j].states[k].state, u.passes[j].states[k].state);
        EXPECT_EQ(t.passes[j].states[k].value, u.passes[j].states[k].value);
      }
    }
  }
}

// Reads four bytes, lowest first, whatever the byte order of the machine. The top byte is widened
// to unsigned before the shift, because a value of 0x80 or more shifted by 24 would not fit a
// signed int. The caller must make sure that at + 4 is within the buffer.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
// Overwrites four bytes in place, lowest first, and never grows the buffer: 0x7FFFFFFF is stored
// as FF FF FF 7F.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// After an edit of the payload: the hash made right again, so only the
// reader's own checks stand between the edit and the game.
void Rehash(std::vector<uint8_t>& b) {
  // The hash covers the payload alone, so changing header fields does not disturb it. The buffer
  // must hold at least a whole header, or the subtraction wraps. The size field at offset 8 is not
  // touched and has to be set separately when the length changes.
  PutU32(b, 12, fxfile::Hash(b.data() + fxfile::kHeaderBytes, b.size() - fxfile::kHeaderBytes));
}

TEST(EffectFile, RoundTripKeepsEveryField) {
  const gfx::EffectDesc desc = fxtest::SmallEffect();
  const std::vector<uint8_t> bytes = fxfile::Write(desc);
  gfx::EffectDesc back;
  std::string why;
  ASSERT_TRUE(fxfile::Read(bytes.data(), bytes.size(), back, &why)) << why;
  ExpectSame(desc, back);
  // Written field by field, little-endian: the header is fixed.
  EXPECT_EQ(std::memcmp(bytes.data(), "OFXB", 4), 0);
  EXPECT_EQ(U32At(bytes, 4), fxfile::kVersion);
  // The stored size leaves out the header itself.
  EXPECT_EQ(U32At(bytes, 8), bytes.size() - fxfile::kHeaderBytes);
  EXPECT_EQ(U32At(bytes, 16), desc.params.size());
  // The same description always gives the same bytes.
  EXPECT_EQ(fxfile::Write(back), bytes);
}

// The header's check value is 32-bit FNV-1a of the payload: the published
// answers of the hash, and the file of an empty effect (two zero counts,
// eight zero bytes) pinned whole.
TEST(EffectFile, HashIsFnv1aOfThePayload) {
  const uint8_t a[] = {'a'};
  const uint8_t foobar[] = {'f', 'o', 'o', 'b', 'a', 'r'};
  // With no bytes to mix in, the result is the hash's starting value, and the null pointer is not
  // read.
  EXPECT_EQ(fxfile::Hash(nullptr, 0), 0x811C9DC5u);
  EXPECT_EQ(fxfile::Hash(a, sizeof a), 0xE40C292Cu);
  EXPECT_EQ(fxfile::Hash(foobar, sizeof foobar), 0xBF9CF968u);

  const std::vector<uint8_t> empty = fxfile::Write(gfx::EffectDesc{});
  ASSERT_EQ(empty.size(), fxfile::kHeaderBytes + 8);
  EXPECT_EQ(U32At(empty, 8), 8u);
  EXPECT_EQ(U32At(empty, 12), 0x9BE17165u);
  // A payload byte changed without the hash made right is refused.
  std::vector<uint8_t> damaged = fxfile::Write(fxtest::SmallEffect());
  // Only the last payload byte changes, so the hash in the header no longer matches.
  damaged.back() ^= 1;
  gfx::EffectDesc out;
  EXPECT_FALSE(fxfile::Read(damaged.data(), damaged.size(), out));
}

TEST(EffectFile, EveryCutIsRefused) {
  const std::vector<uint8_t> bytes = fxfile::Write(fxtest::SmallEffect());
  // Stops one byte short of the full size, which would be accepted.
  for (size_t size = 0; size < bytes.size(); ++size) {
    // The output starts filled, so finding it empty afterwards proves that a refused read clears
    // it.
    gfx::EffectDesc out = fxtest::SmallEffect();
    EXPECT_FALSE(fxfile::Read(bytes.data(), size, out)) << size;
    EXPECT_TRUE(out.params.empty() && out.techniques.empty()) << size;
  }
  // Even with the header's size and hash made to fit the cut.
  for (size_t size = fxfile::kHeaderBytes; size < bytes.size(); size += 7) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
    PutU32(cut, 8, uint32_t(size - fxfile::kHeaderBytes));
    Rehash(cut);
    gfx::EffectDesc out;
    EXPECT_FALSE(fxfile::Read(cut.data(), cut.size(), out)) << size;
  }
}

TEST(EffectFile, DamagedBytesAreRefused) {
  const std::vector<uint8_t> good = fxfile::Write(fxtest::SmallEffect());
  // Rows that do not call Rehash leave the old hash in place. Those that do must be refused for
  // their content or length instead.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"newer version", [](auto& b) { PutU32(b, 4, fxfile::kVersion + 1); }},
      {"flipped shader byte", [](auto& b) { b[b.size() - 40] ^= 0x20; }},
      {"byte after the end", [](auto& b) { b.push_back(0); }},
      {"extra byte counted and hashed", [](auto& b) {
         b.push_back(0);
         // Size and hash now both agree with the longer file, so the reader has to notice that a
         // byte is left over after the last field.
         PutU32(b, 8, uint32_t(b.size() - fxfile::kHeaderBytes));
         Rehash(b);
       }},
      {"huge parameter count", [](auto& b) {
         // The count is the first payload field, and it promises far more parameters than the
         // remaining bytes could hold.
         PutU32(b, 16, 0x7FFFFFFF);
         Rehash(b);
       }},
      {"name longer than the file", [](auto& b) {
         // Offset 20 follows the parameter count and holds the length of the first name. The value
         // lies so near the top of 32 bits that adding 0x100 to it in 32 bits would wrap to 0.
         PutU32(b, 20, 0xFFFFFF00u);
         Rehash(b);
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    gfx::EffectDesc out;
    std::string why;
    EXPECT_FALSE(fxfile::Read(bytes.data(), bytes.size(), out, &why)) << c.what;
    // A refusal must also give a reason when the caller passes a string for it.
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(EffectFile, ElementCountsUpToTheCapRead) {
  gfx::EffectDesc desc = fxtest::SmallEffect();
  desc.params[0].count = 4096;
  // An initial value has to match the element count in size, but it may be absent, so clearing it
  // leaves the count as the only thing tested.
  desc.params[0].initial.clear();
  const std::vector<uint8_t> bytes = fxfile::Write(desc);
  gfx::EffectDesc out;
  std::string why;
  ASSERT_TRUE(fxfile::Read(bytes.data(), bytes.size(), out, &why)) << why;
  EXPECT_EQ(out.params[0].count, 4096);
}

// Well-formed bytes that describe what no effect can be.
TEST(EffectFile, ImpossibleContentIsRefused) {
  // Each edit is made before Write, so the size and hash are computed from the edited description
  // and cannot be what fails. The edits index into the sample effect, which must therefore keep a
  // sampler at parameter 7, two techniques, and a state in the second pass of the first technique.
  struct Case {
    const char* what;
    std::function<void(gfx::EffectDesc&)> edit;
  };
  const Case cases[] = {
      {"unknown type", [](auto& d) { d.params[0].type = gfx::ParamType(9); }},
      {"no elements", [](auto& d) { d.params[0].count = 0; }},
      // No initial value: the runtime would size 2^27 elements from the count alone.
      {"more elements than any effect", [](auto& d) {
         d.params[0].count = 1 << 27;
         d.params[0].initial.clear();
       }},
      {"one element past the cap", [](auto& d) {
         // The cap itself, 4096, is accepted by the test above, so the two together fix the limit
         // exactly.
         d.params[0].count = 4097;
         d.params[0].initial.clear();
       }},
      {"initial value of another size", [](auto& d) { d.params[0].initial.pop_back(); }},
      {"sampler states on a vector", [](auto& d) { d.params[0].sampler.push_back({gfx::SamplerState::MagFilter, 1}); }},
      {"unknown sampler state", [](auto& d) { d.params[7].sampler[0].state = gfx::SamplerState::Count; }},
      {"unnamed parameter", [](auto& d) { d.params[1].name.clear(); }},
      {"parameter twice", [](auto& d) { d.params[1].name = d.params[0].name; }},
      {"unknown render state", [](auto& d) { d.techniques[0].passes[1].states[0].state = gfx::RenderState::Count; }},
      {"technique without passes", [](auto& d) { d.techniques[1].passes.clear(); }},
      {"technique twice", [](auto& d) { d.techniques[1].name = d.techniques[0].name; }},
      {"pass without fragment shader", [](auto& d) { d.techniques[0].passes[0].fragmentShader.clear(); }},
  };
  for (const Case& c : cases) {
    // Every row edits a fresh effect, so each refusal comes from one change alone.
    gfx::EffectDesc desc = fxtest::SmallEffect();
    c.edit(desc);
    const std::vector<uint8_t> bytes = fxfile::Write(desc);
    gfx::EffectDesc out;
    std::string why;
    EXPECT_FALSE(fxfile::Read(bytes.data(), bytes.size(), out, &why)) << c.what;
    EXPECT_TRUE(out.params.empty() && out.techniques.empty()) << c.what;
  }
}

}  // namespace

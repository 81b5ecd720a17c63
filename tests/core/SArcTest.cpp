/*
 * Checks the binary archive SArc, in which the same Serialise calls save or load depending on the
 * flag given at construction. Fields are stored one after another without names or tags, so a load
 * must repeat the calls of the save in the same order. The tests cover memory buffers, a growing
 * sink and files, and fix the stored bytes of each kind of value. A failed transfer sets a lasting
 * state in which nothing more moves, so callers can run a whole record and ask Failed once at the
 * end. The graph tests add a second pass that turns stored identifiers back into pointers.
 */
#include "core/files/SArc.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <memory>

#include "FilesFixture.h"

namespace {

// Runs the given calls on a saving archive over a zeroed buffer, then cuts the buffer to the
// cursor so that only the written bytes are returned. The capacity must hold everything saved, or
// the Failed check reports it.
std::string Saved(const std::function<void(SArc&)>& fields, size_t capacity = 4096) {
  std::string buffer(capacity, '\0');
  SArc ar(false, buffer.data(), buffer.size());
  fields(ar);
  EXPECT_FALSE(ar.Failed());
  buffer.resize(ar.Cursor());
  return buffer;
}

TEST(SArc, ValuesMoveAsRawLittleEndianBytes) {
  std::array<float, 16> matrix;
  for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(i) * 1.5f - 3.0f;
  std::array<float, 3> vec = {1.0f, -2.0f, 3.25f};
  int64_t big = -0x123456789abcdefLL;
  std::string bytes = Saved([&](SArc& ar) {
    ar.SerialiseMatrix(matrix);
    ar.SerialiseVec3(vec);
    ar.SerialiseInt64(big);
  });
  // 16 floats take 64 bytes, 3 floats 12 and the integer 8.
  ASSERT_EQ(bytes.size(), 84u);
  EXPECT_EQ(memcmp(bytes.data(), matrix.data(), 64), 0);
  EXPECT_EQ(memcmp(bytes.data() + 64, vec.data(), 12), 0);
  // The lowest byte of the positive number is 0xef, and negating it gives 0x100 - 0xef = 0x11.
  EXPECT_EQ(static_cast<unsigned char>(bytes[76]), 0x11);  // lowest byte first

  std::array<float, 16> m2{};
  std::array<float, 3> v2{};
  int64_t b2 = 0;
  SArc in(true, bytes.data(), bytes.size());
  in.SerialiseMatrix(m2);
  in.SerialiseVec3(v2);
  in.SerialiseInt64(b2);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(in.Cursor(), 84u);
  EXPECT_EQ(m2, matrix);
  EXPECT_EQ(v2, vec);
  EXPECT_EQ(b2, big);
}

TEST(SArc, EveryValueOperationRoundTripsWithItsWidth) {
  char c = 'q';
  uint8_t byte = 250;
  bool flag = true;
  int32_t i = -5;
  uint32_t u = 0xdeadbeef;
  long l = -123456;
  float f = 0.1f;
  double d = 1e300;
  uint64_t u64 = ~0ull;
  time_t t = 1520240820;
  std::array<float, 2> v2 = {1, 2};
  std::array<float, 4> v4 = {1, 2, 3, 4};
  std::string s = "text with \xc3\xa9";
  const std::string bytes = Saved([&](SArc& ar) {
    ar.SerialiseChar(c);
    ar.SerialiseByte(byte);
    ar.SerialiseBool(flag);
    ar.SerialiseInt(i);
    ar.SerialiseUInt(u);
    ar.SerialiseLong(l);
    ar.SerialiseFloat(f);
    ar.SerialiseDouble(d);
    ar.SerialiseUInt64(u64);
    ar.SerialiseTime64(t);
    ar.SerialiseVec2(v2);
    ar.SerialiseVec4(v4);
    ar.SerialiseString(s);
  });
  // A long is stored in 4 bytes whatever its size in memory, and a string as a 4-byte length
  // followed by its bytes. The last character of the text counts as two of them.
  EXPECT_EQ(bytes.size(), 1u + 1 + 1 + 4 + 4 + 4 + 4 + 8 + 8 + 8 + 8 + 16 + 4 + s.size());

  char c2 = 0;
  uint8_t byte2 = 0;
  bool flag2 = false;
  int32_t i2 = 0;
  uint32_t u2 = 0;
  long l2 = 0;
  float f2 = 0;
  double d2 = 0;
  uint64_t u642 = 0;
  time_t t2 = 0;
  std::array<float, 2> v22{};
  std::array<float, 4> v42{};
  std::string s2;
  std::string copy = bytes;
  SArc ar(true, copy.data(), copy.size());
  ar.SerialiseChar(c2);
  ar.SerialiseByte(byte2);
  ar.SerialiseBool(flag2);
  ar.SerialiseInt(i2);
  ar.SerialiseUInt(u2);
  ar.SerialiseLong(l2);
  ar.SerialiseFloat(f2);
  ar.SerialiseDouble(d2);
  ar.SerialiseUInt64(u642);
  ar.SerialiseTime64(t2);
  ar.SerialiseVec2(v22);
  ar.SerialiseVec4(v42);
  ar.SerialiseString(s2);
  EXPECT_FALSE(ar.Failed());
  EXPECT_EQ(ar.Cursor(), copy.size());
  EXPECT_EQ(c2, c);
  EXPECT_EQ(byte2, byte);
  EXPECT_EQ(flag2, flag);
  EXPECT_EQ(i2, i);
  EXPECT_EQ(u2, u);
  EXPECT_EQ(l2, l);
  EXPECT_EQ(f2, f);
  EXPECT_EQ(d2, d);
  EXPECT_EQ(u642, u64);
  EXPECT_EQ(t2, t);
  EXPECT_EQ(v22, v2);
  EXPECT_EQ(v42, v4);
  EXPECT_EQ(s2, s);
}

TEST(SArc, StringsBoolsAndLongsHaveTheirStoredForms) {
  std::string empty;
  EXPECT_EQ(Saved([&](SArc& ar) { ar.SerialiseString(empty); }), std::string(4, '\0'));
  std::string ab = "ab";
  // The length comes first, lowest byte first, and no terminator is stored. The explicit 6 keeps
  // the zero bytes of the literal.
  EXPECT_EQ(Saved([&](SArc& ar) { ar.SerialiseString(ab); }), std::string("\2\0\0\0ab", 6));

  // Any non-zero byte reads as true and is written back as 1.
  std::string two = "\2";
  bool b = false;
  SArc in(true, two.data(), 1);
  in.SerialiseBool(b);
  EXPECT_TRUE(b);
  EXPECT_EQ(Saved([&](SArc& ar) { ar.SerialiseBool(b); }), "\1");

  long minus = -2;
  EXPECT_EQ(Saved([&](SArc& ar) { ar.SerialiseLong(minus); }), "\xfe\xff\xff\xff");
  std::string back = "\xfe\xff\xff\xff";
  long l = 0;
  SArc lin(true, back.data(), 4);
  lin.SerialiseLong(l);
  // Loading has to extend the sign: the four bytes alone would read as 4294967294 in a wider long.
  EXPECT_EQ(l, -2);

  // The loaded text ends at its first zero byte.
  std::string zeroed("\5\0\0\0ab\0cd", 9);
  std::string s = "old";
  SArc zin(true, zeroed.data(), zeroed.size());
  zin.SerialiseString(s);
  EXPECT_FALSE(zin.Failed());
  EXPECT_EQ(s, "ab");
  // All five stored characters are consumed although only two are kept, so the next field would
  // still start at the right byte.
  EXPECT_EQ(zin.Cursor(), 9u);
}

TEST(SArc, ALongTooWideForFourBytesFailsTheSave) {
  char buffer[8];
  SArc ar(false, buffer, sizeof buffer);
  long wide = 0x100000000L;
  ar.SerialiseLong(wide);
  EXPECT_TRUE(ar.Failed());
  // The range is checked before anything is written, so no cut-off value reaches the buffer.
  EXPECT_EQ(ar.Cursor(), 0u);
}

TEST(SArc, StringLengthsAreHeldTo5119Characters) {
  std::string longest(SArc::kMaxStringLength, 'w');
  const std::string bytes = Saved([&](SArc& ar) { ar.SerialiseString(longest); }, 8192);
  std::string copy = bytes, loaded;
  SArc ok(true, copy.data(), copy.size());
  ok.SerialiseString(loaded);
  EXPECT_FALSE(ok.Failed());
  EXPECT_EQ(loaded, longest);

  // One more: the stored length alone fails the load, and the string keeps its text.
  std::string over("\0\024\0\0", 4);  // 5120
  // The text is there in full, so only the limit can make this load fail, not a lack of bytes.
  over += std::string(5120, 'z');
  std::string kept = "kept";
  SArc bad(true, over.data(), over.size());
  bad.SerialiseString(kept);
  EXPECT_TRUE(bad.Failed());
  EXPECT_EQ(kept, "kept");

  // Read as signed this length is -1, as unsigned 4294967295; neither may get through.
  std::string huge("\xff\xff\xff\xff", 4);
  SArc worse(true, huge.data(), huge.size());
  worse.SerialiseString(kept);
  EXPECT_TRUE(worse.Failed());
  EXPECT_EQ(kept, "kept");

  std::string tooLong(SArc::kMaxStringLength + 1, 'w');
  std::string buffer(8192, '\0');
  // The buffer is larger than the text, so it is the limit on strings that fails the save.
  SArc save(false, buffer.data(), buffer.size());
  save.SerialiseString(tooLong);
  EXPECT_TRUE(save.Failed());
}

struct Record {
  int32_t a = 0;
  std::string name;
  float f = 0;
  int64_t big = 0;
  // One method serves both directions, which keeps the order of the fields the same for save and
  // load.
  void Serialise(SArc& ar) {
    ar.SerialiseInt(a);
    ar.SerialiseString(name);
    ar.SerialiseFloat(f);
    ar.SerialiseInt64(big);
  }
  bool operator==(const Record&) const = default;
};

TEST(SArc, ATruncatedLoadFailsAndMovesNothingAfterTheCut) {
  Record source{7, "seven", 7.5f, 77};
  const std::string bytes = Saved([&](SArc& ar) { source.Serialise(ar); });
  // Differs from the source in every field, so each one can be told apart as loaded or kept.
  const Record untouched{-1, "untouched", -1.0f, -1};
  // Tries every length short of the full 25 bytes. With n = 10, a is loaded and the length of the
  // name is read, but only 2 of its 5 characters are there, so the name and all later fields stay
  // as they were.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string cut = bytes.substr(0, n);
    Record target = untouched;
    SArc ar(true, cut.data(), cut.size());
    target.Serialise(ar);
    EXPECT_TRUE(ar.Failed()) << n;
    // Fields are all or nothing, and once one is left as it was so is every
    // later one.
    const bool loaded[] = {target.a == source.a, target.name == source.name, target.f == source.f,
                           target.big == source.big};
    const bool kept[] = {target.a == untouched.a, target.name == untouched.name, target.f == untouched.f,
                         target.big == untouched.big};
    bool cutSeen = false;
    // Walks the fields in stored order: after the first one that was kept, none may have been
    // loaded.
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE(loaded[k] || kept[k]) << "cut " << n << " field " << k;
      if (kept[k]) cutSeen = true;
      else EXPECT_FALSE(cutSeen) << "cut " << n << " field " << k;
    }
    EXPECT_TRUE(kept[3]) << n;
  }
}

TEST_F(FilesFixture, ATruncatedFileFailsTheLoadInFileModeToo) {
  Record source{1, "one", 1.0f, 1};
  std::filesystem::create_directories("mods");  // where loose files are read from
  {
    SArc ar(false, "mods/rec.bin", kArcPakFile);
    source.Serialise(ar);
    // Closing reports whether the data was written, so it is called here rather than left to the
    // end of the scope.
    EXPECT_TRUE(ar.Close());
  }
  const std::string whole = ReadFile("mods/rec.bin");
  ASSERT_EQ(whole.size(), 4u + 4 + 3 + 4 + 8);
  // The cuts fall before the first field, inside the first integer, after 2 of the 3 letters of
  // the name, and one byte before the end.
  for (size_t n : {size_t(0), size_t(3), size_t(10), whole.size() - 1}) {
    WriteFile("mods/cut.bin", whole.substr(0, n));
    Record target;
    SArc ar(true, "cut.bin", kArcPakFile);
    // Even the empty file opens; it is the reading that has to fail.
    ASSERT_NE(ar.Stream(), nullptr);
    target.Serialise(ar);
    EXPECT_TRUE(ar.Failed()) << n;
    EXPECT_EQ(target.big, 0) << n;
  }
  Record full;
  SArc ar(true, "rec.bin", kArcPakFile);
  full.Serialise(ar);
  EXPECT_FALSE(ar.Failed());
  EXPECT_EQ(full, source);
}

TEST(SArc, MemoryTransfersNeverPassTheBuffer) {
  unsigned char buffer[12];
  memset(buffer, 0xAA, sizeof buffer);
  // The archive is told of 8 bytes out of 12, so the last four show any write past its end.
  SArc ar(false, buffer, 8);
  int32_t v = 0x01020304;
  ar.SerialiseInt(v);
  int64_t wide = -1;
  ar.SerialiseInt64(wide);  // 8 bytes into the 4 left
  EXPECT_TRUE(ar.Failed());
  EXPECT_EQ(ar.Cursor(), 4u);
  // Bytes 4 to 7 lie inside the limit and must be unchanged too: a value that does not fit is not
  // written in part.
  for (int i = 4; i < 12; ++i) EXPECT_EQ(buffer[i], 0xAA) << i;
  ar.SerialiseInt(v);  // nothing moves once failed
  EXPECT_EQ(ar.Cursor(), 4u);

  // A null buffer must fail the first read, whatever size is claimed for it.
  SArc none(true, nullptr, 100);
  int32_t x = 5;
  none.SerialiseInt(x);
  EXPECT_TRUE(none.Failed());
  EXPECT_EQ(x, 5);
}

// A growing sink takes every write after what it held, once, and stops at
// its limit as a buffer stops at its end.
TEST(SArc, ASinkGrowsWithItsWritesUpToItsLimit) {
  std::vector<unsigned char> sink = {0x7F};
  // The limit counts the bytes the sink already held: 1 + 4 for the integer + 6 for the string
  // leaves 2 of 13.
  SArc ar(sink, 13);
  int32_t v = 0x01020304;
  ar.SerialiseInt(v);
  std::string text = "ab";
  ar.SerialiseString(text);
  EXPECT_EQ(sink, (std::vector<unsigned char>{0x7F, 4, 3, 2, 1, 2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(ar.Cursor(), 11u);
  int32_t three = 3;
  ar.SerialiseInt(three);  // 4 bytes into the 2 the limit leaves
  EXPECT_TRUE(ar.Failed());
  EXPECT_EQ(sink.size(), 11u);
  // One byte would still fit, so only the failed state can hold it back.
  uint8_t one = 1;
  ar.SerialiseByte(one);  // nothing moves once failed
  EXPECT_EQ(sink.size(), 11u);
}

TEST(SArc, CountsAreBoundedByTheirLimitAndTheBytesLeft) {
  const struct {
    int32_t stored;
    int32_t limit;
    size_t minBytes;
    size_t extraBytes;
    bool ok;
  } cases[] = {
      {3, 10, 4, 12, true},  {3, 10, 4, 11, false},         {11, 10, 0, 0, false},
      {-1, 10, 0, 0, false}, {0x7fffffff, 0x7fffffff, 1, 10, false},
      {0, 0, 8, 0, true},    {5, 10, 0, 0, true},  // no size check without an element size
  };
  // A count passes if it lies between 0 and the limit and that many elements of the minimum size
  // fit in the bytes left. Three elements of 4 bytes need 12, so 11 fail.
  for (const auto& c : cases) {
    std::string bytes;
    PutInt(bytes, c.stored);
    bytes += std::string(c.extraBytes, 'x');
    // A rejected count must leave the variable alone, and 42 appears in none of the cases.
    int32_t count = 42;
    SArc ar(true, bytes.data(), bytes.size());
    EXPECT_EQ(ar.SerialiseCount(count, c.limit, c.minBytes), c.ok) << c.stored;
    EXPECT_EQ(ar.Failed(), !c.ok) << c.stored;
    EXPECT_EQ(count, c.ok ? c.stored : 42) << c.stored;
  }
  int32_t n = 3;
  // The limit applies to loading only: 3 is saved under a limit of 2.
  EXPECT_EQ(Saved([&](SArc& ar) { EXPECT_TRUE(ar.SerialiseCount(n, 2)); }), std::string("\3\0\0\0", 4));
}

TEST(SArc, IdentifiersCountUpFromTheFirstAndNullIsZero) {
  char buffer[4];
  SArc ar(false, buffer, sizeof buffer);
  int a, b;
  EXPECT_EQ(ar.IdForPointer(nullptr), 0u);
  // Asking must not assign an identifier, or b could not be told from an object already seen; a
  // still gets the first one below.
  EXPECT_FALSE(ar.HasPointerId(&a));
  EXPECT_EQ(ar.IdForPointer(&a), 0x2b000000u);
  EXPECT_EQ(ar.IdForPointer(&b), 0x2b000001u);
  EXPECT_EQ(ar.IdForPointer(&a), 0x2b000000u);
  EXPECT_TRUE(ar.HasPointerId(&b));
  EXPECT_EQ(ar.IdForPointer(nullptr), 0u);
  SArc other(false, buffer, sizeof buffer);
  EXPECT_EQ(other.IdForPointer(&b), 0x2b000000u);  // identifiers belong to one archive
}

// A small graph in the message-card pattern: a node is written in full where
// it first appears, and by identifier afterwards.
struct Node {
  int32_t value = 0;
  Node* next = nullptr;
  Node* back = nullptr;
};

// Each node takes 16 bytes: its identity, its value and two pointers. A pointer to a node not yet
// written gets its identifier at that moment, and SerialiseIdentity later stores the same one for
// the node itself.
void SaveNodes(SArc& ar, std::vector<Node*>& order) {
  int32_t n = static_cast<int32_t>(order.size());
  ar.SerialiseCount(n);
  for (Node* node : order) {
    ar.SerialiseIdentity(node);
    ar.SerialiseInt(node->value);
    ar.SerialisePointer(node->next);
    ar.SerialisePointer(node->back);
  }
}

std::vector<std::unique_ptr<Node>> LoadNodes(SArc& ar) {
  std::vector<std::unique_ptr<Node>> nodes;
  int32_t n = 0;
  // The 16 is the stored size of a node, so a count larger than the remaining bytes allow is
  // refused before any node is created.
  if (!ar.SerialiseCount(n, 1000, 16)) return nodes;
  for (int32_t i = 0; i < n; ++i) {
    // Each node has its own allocation, so its address stays valid while the vector grows; the
    // archive and the other nodes refer to it by that address.
    nodes.push_back(std::make_unique<Node>());
    Node* node = nodes.back().get();
    ar.SerialiseIdentity(node);
    ar.SerialiseInt(node->value);
    ar.SerialisePointer(node->next);
    // The first call takes an identifier from the archive. The call with true reads no further
    // bytes and only replaces it with an address, so the field must not be followed before then.
    ar.SerialisePointer(node->back);
    ar.SerialisePointer(node->back, true);  // earlier nodes resolve at once
  }
  // From here on SerialisePointer resolves instead of reading. This has to wait until all nodes
  // are registered, because next may name a node that comes later in the data.
  ar.mFixup = true;
  for (auto& node : nodes) ar.SerialisePointer(node->next);
  return nodes;
}

TEST(SArc, PointersBecomeIdentifiersAndResolveInTheFixUp) {
  Node a{1}, b{2}, c{3};
  a.next = &b;
  b.next = &c;
  c.next = &a;  // a cycle
  b.back = &a;
  c.back = &b;
  std::vector<Node*> order = {&a, &b, &c};
  std::string bytes = Saved([&](SArc& ar) { SaveNodes(ar, order); });
  ASSERT_EQ(bytes.size(), 4u + 3 * 16);
  uint32_t firstId;
  memcpy(&firstId, bytes.data() + 4, 4);
  EXPECT_EQ(firstId, 0x2b000000u);

  SArc ar(true, bytes.data(), bytes.size());
  auto nodes = LoadNodes(ar);
  ASSERT_FALSE(ar.Failed());
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0]->value, 1);
  EXPECT_EQ(nodes[0]->next, nodes[1].get());
  EXPECT_EQ(nodes[1]->next, nodes[2].get());
  EXPECT_EQ(nodes[2]->next, nodes[0].get());
  // A null pointer is stored as identifier 0 and comes back as null.
  EXPECT_EQ(nodes[0]->back, nullptr);
  EXPECT_EQ(nodes[1]->back, nodes[0].get());
  EXPECT_EQ(nodes[2]->back, nodes[1].get());
}

TEST(SArc, AnUnknownIdentifierResolvesToNull) {
  std::string bytes;
  PutInt(bytes, 0x2b000099);
  Node* p = nullptr;
  SArc ar(true, bytes.data(), bytes.size());
  ar.SerialisePointer(p);
  ar.SerialisePointer(p, true);
  // An identifier that no loaded object has claimed gives null without failing the archive, so
  // code that follows such a pointer must test it.
  EXPECT_EQ(p, nullptr);
  EXPECT_FALSE(ar.Failed());
}

TEST_F(FilesFixture, FileModeOneLoadsFromPackagesAndSavesLooseFiles) {
  std::string bytes;
  PutInt(bytes, 1234);
  WritePackage("main.pak", {{"cache/mdl/hull.mdl", bytes}});
  // The package was only just written, so its directory has to be read before an entry can be
  // found.
  PakManager::Get().LoadDirectories();
  {
    // The capitals differ from the entry's name on purpose: the lookup ignores case.
    SArc ar(true, "Cache/Mdl/Hull.mdl", kArcPakFile);
    ASSERT_NE(ar.Stream(), nullptr);
    int32_t v = 0;
    ar.SerialiseInt(v);
    EXPECT_EQ(v, 1234);
    int32_t past = 9;
    ar.SerialiseInt(past);  // the entry ends here, though the package goes on
    EXPECT_TRUE(ar.Failed());
    EXPECT_EQ(past, 9);
  }
  const std::string package = ReadFile("main.pak");
  std::filesystem::create_directories("cache/mdl");
  {
    SArc ar(false, "cache/mdl/hull.mdl", kArcPakFile);
    ASSERT_NE(ar.Stream(), nullptr);
    int32_t v = 99;
    ar.SerialiseInt(v);
    EXPECT_TRUE(ar.Close());
  }
  // Saving under the name of a packed entry creates a loose file and leaves the package as it was.
  EXPECT_EQ(ReadFile("main.pak"), package);
  EXPECT_EQ(ReadFile("cache/mdl/hull.mdl"), std::string("\x63\0\0\0", 4));

  SArc missing(true, "nowhere.bin", kArcPakFile);
  EXPECT_EQ(missing.Stream(), nullptr);
  EXPECT_TRUE(missing.Failed());
  // The loose file exists by now, so only the unknown mode can keep it from opening.
  SArc otherMode(true, "cache/mdl/hull.mdl", static_cast<SArcMode>(2));
  EXPECT_EQ(otherMode.Stream(), nullptr);
}

TEST(SArc, WritesThatCannotReachTheDiskFailTheSave) {
  // This Linux device opens normally, but every write to it fails for lack of space.
  SArc ar(false, "/dev/full", kArcPakFile);
  ASSERT_NE(ar.Stream(), nullptr);
  int32_t v = 1;
  for (int i = 0; i < 10; ++i) ar.SerialiseInt(v);
  // Forty bytes can wait in the stream's buffer without an error, so the failure may first appear
  // when closing flushes them. Close has to report it.
  EXPECT_FALSE(ar.Close());
  EXPECT_TRUE(ar.Failed());
}

// Raising the save version means changing this number as well.
TEST(SArc, SaveVersionStartsAtTheCurrentVersion) { EXPECT_EQ(SaveVersion, 140); }

}  // namespace

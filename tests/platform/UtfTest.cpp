/*
 * Checks conversion between UTF-8 and UTF-16 in both directions, including malformed input. Each
 * broken piece must turn into U+FFFD without swallowing the valid text after it. The string
 * overload is tested for its results and for staying inside its input, the fixed-buffer overload
 * for staying inside its output and ending it with a zero.
 */
#include "platform/os/Utf.h"

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Printing code units makes surrogates and replacement characters readable in a failure. Each
// takes four digits, a space and the terminator, 6 of the 8 bytes.
std::string Hex(const std::u16string& s) {
  std::string out;
  char buf[8];
  for (char16_t u : s) {
    std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(u));
    out += buf;
  }
  return out;
}

}  // namespace

TEST(Utf, DecodesUtf8IntoUtf16) {
  // For a pair, F0 9F 98 80 is U+1F600; less 0x10000 that leaves 0xF600, whose upper ten bits 0x3D
  // give D83D and lower ten 0x200 give DE00.
  struct Case {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"Ormhold", u"Ormhold"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
      // Broken input: each bad piece becomes one U+FFFD and decoding
      // resumes at the byte that broke it.
      {"\x80", u"\uFFFD"},
      {"a\xBF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},
      {"\xE2\x82", u"\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xE2\x82" "A", u"\uFFFDA"},
      {"\xC3\xC3\xA9", u"\uFFFD\u00E9"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},    // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(os::Utf8ToUtf16(c.utf8)), Hex(c.utf16)) << Hex(os::Utf8ToUtf16(c.utf8));
}

TEST(Utf, NeverReadsPastTheEndOfTheInput) {
  // A lead byte as the last byte of a buffer of exactly that size.
  for (const char* text : {"\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3\xA9"}) {
    size_t n = std::strlen(text) - 1;
    // Exactly n bytes with no terminator, so a decoder that trusts the lead byte's length would
    // leave the allocation, which a memory checker can catch.
    auto buf = std::make_unique<char[]>(n);
    std::memcpy(buf.get(), text, n);
    EXPECT_EQ(Hex(os::Utf8ToUtf16(std::string_view(buf.get(), n))), Hex(u"\uFFFD")) << text;
  }
}

TEST(Utf, EncodesUtf16AndRoundTrips) {
  const std::u16string text = u"A\u00E9\u20AC\uFFFD\U0001F600\U0010FFFF z";
  std::string utf8 = os::Utf16ToUtf8(text);
  EXPECT_EQ(utf8, "A\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBD\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF z");
  EXPECT_EQ(os::Utf8ToUtf16(utf8), text);

  // A surrogate without its partner becomes U+FFFD. In D83D D83D DE00 the first is replaced and
  // the second still pairs with DE00.
  struct Case {
    std::u16string utf16;
    const char* utf8;
  } unpaired[] = {
      {{0xD800}, "\xEF\xBF\xBD"},
      {{0xDC00, 'a'}, "\xEF\xBF\xBD" "a"},
      {{'a', 0xD83D}, "a\xEF\xBF\xBD"},
      {{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Case& c : unpaired) EXPECT_EQ(os::Utf16ToUtf8(c.utf16), c.utf8) << Hex(c.utf16);
}

TEST(Utf, FixedBufferStopsInTimeAndTerminates) {
  struct Case {
    const char* src;
    // Counts the terminator too: 4 leaves room for three units. With 3, "a" leaves one free unit
    // and the pair needs two, so the result ends at "a".
    int dstCount;
    std::u16string expected;
  } cases[] = {
      {"abc", 10, u"abc"},
      {"abcdef", 4, u"abc"},
      {"abc", 4, u"abc"},
      {"a\xF0\x9F\x98\x80", 4, {'a', 0xD83D, 0xDE00}},
      {"a\xF0\x9F\x98\x80" "b", 3, u"a"},  // the pair does not fit: not split
      {"\xE2\x82", 8, u"\uFFFD"},            // truncated just before the end
      {"x", 1, u""},
      {"", 5, u""},
  };
  // Not zero, so a missing terminator shows as well as a write past the end.
  constexpr char16_t kGuard = 0xBEEF;
  for (const Case& c : cases) {
    char16_t buf[16];
    std::fill(std::begin(buf), std::end(buf), kGuard);
    int n = os::Utf8ToUtf16(c.src, buf, c.dstCount);
    EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.src << " / " << c.dstCount;
    EXPECT_EQ(Hex(std::u16string(buf, n)), Hex(c.expected)) << c.src;
    EXPECT_EQ(buf[n], 0) << c.src;
    for (int i = c.dstCount; i < 16; ++i) ASSERT_EQ(buf[i], kGuard) << c.src << " wrote past " << c.dstCount;
  }

  char16_t untouched = kGuard;
  // With a count of 0 there is no room even for the terminator, so nothing may be written.
  EXPECT_EQ(os::Utf8ToUtf16("abc", &untouched, 0), 0);
  EXPECT_EQ(untouched, kGuard);
  char16_t one[2] = {kGuard, kGuard};
  // A null source counts as empty text and still terminates the buffer.
  EXPECT_EQ(os::Utf8ToUtf16(nullptr, one, 2), 0);
  EXPECT_EQ(one[0], 0);
}

/*
 * Checks ParamFile by writing a small text profile, reading it back and comparing both the raw
 * bytes and the parsed values. WriteProfile makes the sample that the first three tests share: a
 * format number, a reserved signature and three more tokens. Tokens carry no names, so a reader
 * must make its calls in the writer's order and verify the signature at the place where it was
 * reserved. The later tests give the reader hand-made text, or a path that cannot be opened.
 */
#include "core/files/ParamFile.h"

#include <gmock/gmock.h>

#include <climits>

#include "FilesFixture.h"

namespace {

using ParamFileTest = FilesFixture;

void WriteProfile(const char* path) {
  ParamFile out(path, false);
  ASSERT_FALSE(out.Failed());
  out.WriteInt(3);
  out.ReserveSignature();
  out.WriteInt(-7);
  out.WriteText("Commander");
  out.WriteInt(1250);
  out.Close();
}

TEST_F(ParamFileTest, TokensAreFollowedByOneBlankAndTheSlotIsFilledAtClose) {
  WriteProfile("p.prf");
  const std::string text = ReadFile("p.prf");
  // "3 " takes 2 bytes, the 16-character slot and its blank 17, "-7 " 3, "Commander " 10 and "1250
  // " 5: 37 in all.
  ASSERT_EQ(text.size(), 2u + 17 + 3 + 10 + 5);
  EXPECT_EQ(text.substr(0, 2), "3 ");
  const std::string slot = text.substr(2, 16);
  EXPECT_NE(slot, "################");
  // A blank inside the slot would split it into two tokens.
  for (char c : slot) EXPECT_TRUE(c > ' ' && c < 127) << c;
  EXPECT_EQ(text.substr(18), " -7 Commander 1250 ");
}

TEST_F(ParamFileTest, AReaderChecksTheSignatureWhereTheWriterReservedIt) {
  WriteProfile("p.prf");
  ParamFile in("p.prf", true);
  int format = 0, a = 0, score = 0;
  std::string name;
  in.ReadInt(format);
  EXPECT_EQ(format, 3);
  EXPECT_TRUE(in.VerifySignature());
  in.ReadInt(a);
  in.ReadToken(name);
  in.ReadInt(score);
  EXPECT_EQ(a, -7);
  EXPECT_EQ(name, "Commander");
  EXPECT_EQ(score, 1250);
  // Past the end: empty tokens and 0.
  in.ReadToken(name);
  in.ReadInt(score);
  EXPECT_EQ(name, "");
  EXPECT_EQ(score, 0);
}

TEST_F(ParamFileTest, AnyChangeOutsideTheGameFailsTheCheck) {
  WriteProfile("p.prf");
  const std::string good = ReadFile("p.prf");
  auto verifies = [](const std::string& bytes) {
    WriteFile("q.prf", bytes);
    ParamFile in("q.prf", true);
    int format = 0;
    in.ReadInt(format);
    return in.VerifySignature();
  };
  EXPECT_TRUE(verifies(good));
  std::string digit = good;
  digit[digit.size() - 2] = '1';  // 1250 -> 1251
  EXPECT_FALSE(verifies(digit));
  std::string placeholder = good;
  placeholder.replace(2, 16, "################");
  EXPECT_FALSE(verifies(placeholder));
  std::string slot = good;
  // Picks a letter that differs from the present one, so the slot changes whatever the signature
  // was.
  slot[5] = slot[5] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(verifies(slot));
  EXPECT_FALSE(verifies(good + "9 "));
  // Ten bytes keep the format and only 8 of the slot's 16 characters.
  EXPECT_FALSE(verifies(good.substr(0, 10)));
}

TEST_F(ParamFileTest, LongTokensAreReadWholeUpTo127Characters) {
  const std::string twenty(20, 't'), huge(300, 'h');
  WriteFile("t.prf", twenty + " next " + huge + " after ");
  ParamFile in("t.prf", true);
  std::string token;
  in.ReadToken(token);
  EXPECT_EQ(token, twenty);
  in.ReadToken(token);
  EXPECT_EQ(token, "next");
  in.ReadToken(token);
  // The 173 characters past the limit are dropped with their token; the next read gives "after",
  // not the rest of the run.
  EXPECT_EQ(token, std::string(127, 'h'));
  in.ReadToken(token);
  EXPECT_EQ(token, "after");
}

TEST_F(ParamFileTest, IntegersReadAsAtoiWouldWithoutOverflow) {
  // The explicit length keeps the zero byte in the text, where it separates 7 from 8.
  WriteFile("i.prf", std::string("12abc abc -0 +5 99999999999 -99999999999 -2147483648 ") + std::string("7\0", 2) +
                        "8 \t42 \r\n-31 \v\f+9 \n\tx5 ");
  ParamFile in("i.prf", true);
  // Leading tabs, line breaks, vertical tabs and form feeds are passed over.
  const int expected[] = {12, 0, 0, 5, INT_MAX, INT_MIN, INT_MIN, 7, 8, 42, -31, 9, 0};
  for (int e : expected) {
    // Starting at -1 shows that an expected 0 was really stored.
    int v = -1;
    in.ReadInt(v);
    EXPECT_EQ(v, e);
  }
}

TEST_F(ParamFileTest, AFileThatDoesNotOpenFailsQuietly) {
  ParamFile in("missing/none.prf", true);
  EXPECT_TRUE(in.Failed());
  int v = 5;
  in.ReadInt(v);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(in.VerifySignature());
  in.Close();
  ParamFile out("missing/none.prf", false);
  EXPECT_TRUE(out.Failed());
  out.WriteInt(1);
  out.Close();
}

}  // namespace

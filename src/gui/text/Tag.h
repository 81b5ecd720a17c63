#pragma once
// Markup tags: "<" key ... ">" in any text. Each tag class is one stateless
// object registered under its key character; the passes look tags up as they
// scan and call them.

#include <cstdint>
#include <string>

class TextBlock;
class TextWrapper;

struct TagArgs {
  TextBlock* mBlock;
  const char* mText;  // between "<" and ">", key included (not terminated)
  int mLength;
  float* mPenX;
  float* mPenY;
};

class Tag {
 public:
  virtual ~Tag() = default;
  virtual std::string Key() const = 0;
  virtual void Apply(TagArgs& args) = 0;
  // By default a tag is one line height wide when wrapping.
  virtual void Advance(TextWrapper& wrapper, int lt, int gt);

  std::string Format() const;
  std::string Format(const std::string& payload) const;
  std::string Format(int value) const;
  std::string Format(int a, int b) const;
};

// The tag for the text between the brackets, or null. Texts beginning with
// "text" or "/text" (the element names of document text) are never tags.
Tag* FindTag(const char* text, int length);
void RegisterTag(Tag* tag);
void RegisterTags();
void ClearTags();

std::string MakeColourTag(uint32_t argb);
std::string MakeSymbolTag(int n);
std::string MakeIconTag(int n);
std::string MakeSmallIconTag(int n);
std::string MakeMiniIconTag(int n);
std::string MakeTipIconTag(int n);
std::string MakeCrewIconTag(int n);
std::string MakeCrossbarTag();
std::string MakeWideCrossbarTag();
std::string MakeTipTag(int id);
std::string MakeTipTagWithArg(int id, int argument);

// Makers of the individual tag classes (one file per family).
Tag* NewTagColour();
Tag* NewTagItalics();
Tag* NewTagBold();
Tag* NewTagSymbol();
Tag* NewTagIcon(char key);
Tag* NewTagTip();
Tag* NewTagButton(char key);
Tag* NewTagBarChart();
Tag* NewTagRightAlign();
Tag* NewTagLineSpaces();

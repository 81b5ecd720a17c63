// The help text "readme.orig" read from arbitrary bytes, then used as the
// help screen uses it: every topic found by its title, its index text and
// its shown title made, and its picture's name built from its label.

#include <string>

#include "FuzzCheck.h"
#include "gui/widgets/HelpTopics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file is read line by line in lines of at most 1023 characters.
  std::string text(reinterpret_cast<const char*>(data), size);
  HelpTopicList list(text);
  for (int i = 0; i < list.TopicCount(); ++i) {
    HelpTopic* t = list.Topic(i);
    FUZZ_CHECK(t && t->mIndex == i);
    FUZZ_CHECK(t->mTitle.size() <= HelpTopicList::kTitleLimit);
    FUZZ_CHECK(t->mTitle.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(t->mLabel.size() <= 12);
    for (char c : t->mLabel) FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'));
    FUZZ_CHECK(list.FindTopic(t->mTitle, true) != nullptr);
    const std::string shown = HelpIndexText(t->mTitle) + StripTopicNumber(t->mTitle);
    const std::string picture = "Tex/Help/" + t->mLabel + ".png";
    FUZZ_CHECK(!shown.empty() && picture.size() >= 13);
  }
  FUZZ_CHECK(list.Topic(-1) == nullptr && list.Topic(list.TopicCount()) == nullptr);
  return 0;
}

#pragma once
// The in-game help: "readme.orig" cut into numbered topics, read once when
// the game is made. Each topic has its title, number label, body markup,
// the body up to its last summary mark and an icon for the tutorial.

#include <memory>
#include <string>
#include <vector>

class InterfaceHelp;

struct HelpTopic {
  std::string mTitle;  // as written, number included; at most 255 characters
  std::string mLabel;  // "3", "3b"; empty for unnumbered titles
  std::string mSummary;
  int mIcon = -1;
  std::string mBody;
  int mIndex = 0;
};

class HelpTopicList {
 public:
  static constexpr size_t kTitleLimit = 255;

  // Publishes itself and reads "readme.orig" (a missing file leaves no
  // topics).
  HelpTopicList();
  // Without the file, for texts given directly.
  explicit HelpTopicList(const std::string& text);
  ~HelpTopicList();
  HelpTopicList(const HelpTopicList&) = delete;
  HelpTopicList& operator=(const HelpTopicList&) = delete;

  static HelpTopicList* Get();
  void Load();
  // The whole text, lines ending in line feeds; carriage returns dropped.
  void Parse(std::string text);

  // The first topic whose title contains the key (ending with the title
  // when atEnd); null when none does.
  HelpTopic* FindTopic(const std::string& key, bool atEnd);
  HelpTopic* Topic(int index);
  int TopicCount() const { return int(mTopics.size()); }

  void Register(InterfaceHelp* screen) { mScreen = screen; }
  void Unregister(InterfaceHelp* screen) {
    if (mScreen == screen) mScreen = nullptr;
  }
  InterfaceHelp* Screen() const { return mScreen; }

  std::vector<std::unique_ptr<HelpTopic>> mTopics;
  int mCurrent = 0;

 private:
  void ParseLine(const std::string& line, bool& started, bool quoteOpen[1]);
  void Number();
  InterfaceHelp* mScreen = nullptr;
};

// "5.1 Jobs" and "5. Crew" become "Jobs" and "Crew".
std::string StripTopicNumber(const std::string& text);
// What the help index shows for a title.
std::string HelpIndexText(const std::string& title);

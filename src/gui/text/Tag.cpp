/*
 * Keeps the table of markup tags and writes tag text. RegisterTags fills one shared registry,
 * FindTag searches it by the characters after the opening bracket, and ClearTags empties it, so a
 * lookup before registration or after clearing finds nothing. The Make functions only format
 * strings and need no registered tags.
 */
#include "gui/text/Tag.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "gui/text/TextPasses.h"

namespace {

struct Registry {
  // Borrowed pointers, valid only as long as mOwned holds the objects.
  std::map<std::string, Tag*> mByKey;
  std::vector<std::unique_ptr<Tag>> mOwned;
};

Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

void Tag::Advance(TextWrapper& wrapper, int /*lt*/, int gt) {
  wrapper.mIndex = gt;
  wrapper.mPenX += wrapper.mH;
}

std::string Tag::Format() const { return "<" + Key() + ">"; }
std::string Tag::Format(const std::string& payload) const { return "<" + Key() + payload + ">"; }
std::string Tag::Format(int value) const { return Format(std::to_string(value)); }
std::string Tag::Format(int a, int b) const { return Format(std::to_string(a) + "," + std::to_string(b)); }

Tag* FindTag(const char* text, int length) {
  if (length <= 0) return nullptr;
  const std::string_view t(text, static_cast<size_t>(length));
  if (t.starts_with("text") || t.starts_with("/text")) return nullptr;
  Registry& r = R();
  // A registered first character decides alone, whatever follows it: &12 finds the tag under &.
  // Only otherwise is the whole text tried as a key.
  auto it = r.mByKey.find(std::string(1, t[0]));
  if (it != r.mByKey.end()) return it->second;
  it = r.mByKey.find(std::string(t));
  return it != r.mByKey.end() ? it->second : nullptr;
}

void RegisterTag(Tag* tag) {
  Registry& r = R();
  // Takes ownership. A later tag with the same key replaces the earlier one in lookups, but the
  // earlier object lives on in mOwned until ClearTags.
  r.mOwned.emplace_back(tag);
  r.mByKey[tag->Key()] = tag;
}

void RegisterTags() {
  // Makes repeated calls harmless; after ClearTags the set can be built again.
  if (!R().mOwned.empty()) return;
  RegisterTag(NewTagColour());
  RegisterTag(NewTagItalics());
  RegisterTag(NewTagBold());
  RegisterTag(NewTagSymbol());
  for (char key : {'$', '&', '*', '~', '^', '_'}) RegisterTag(NewTagIcon(key));
  RegisterTag(NewTagTip());
  RegisterTag(NewTagButton('!'));
  RegisterTag(NewTagButton('/'));
  RegisterTag(NewTagBarChart());
  RegisterTag(NewTagRightAlign());
  RegisterTag(NewTagLineSpaces());
}

void ClearTags() {
  R().mByKey.clear();
  R().mOwned.clear();
}

std::string MakeColourTag(uint32_t argb) {
  char out[8];
  // Keeps the high four bits of each channel, alpha first: 0xFFE8AE4A gives the digits FEA4. With
  // brackets, hash and terminator that fills the eight bytes exactly.
  std::snprintf(out, sizeof out, "<#%X%X%X%X>", (argb >> 28) & 15, (argb >> 20) & 15, (argb >> 12) & 15,
                (argb >> 4) & 15);
  return out;
}

std::string MakeSymbolTag(int n) { return "<@" + std::to_string(n) + ">"; }
std::string MakeIconTag(int n) { return "<$" + std::to_string(n) + ">"; }
std::string MakeSmallIconTag(int n) { return "<&" + std::to_string(n) + ">"; }
std::string MakeMiniIconTag(int n) { return "<*" + std::to_string(n) + ">"; }
std::string MakeTipIconTag(int n) { return "<~" + std::to_string(n) + ">"; }
std::string MakeCrewIconTag(int n) { return "<^" + std::to_string(n) + ">"; }
std::string MakeCrossbarTag() { return "<_>"; }
std::string MakeWideCrossbarTag() { return "<_1>"; }
std::string MakeTipTag(int id) { return "<?" + std::to_string(id) + ">"; }
std::string MakeTipTagWithArg(int id, int argument) {
  return "<?" + std::to_string(id) + "," + std::to_string(argument) + ">";
}

#pragma once
// The dialogue store behind the deck's cards: named definitions, each a tree
// of nodes (a text with options), options (a label with weighted
// consequences) and consequences (leading to a further node). A card shows
// the definition at its index. No loader of definitions exists in this
// game, so the store stays empty in play and a card without its definition
// is neither dealt nor shows anything.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace EventDialog {

class BaseNode {
 public:
  virtual ~BaseNode() = default;
  // 0 a node, 1 an option, 2 a consequence.
  virtual int32_t NodeKind() const = 0;
};

class Option;

class Node : public BaseNode {
 public:
  int32_t NodeKind() const override { return 0; }
  int32_t mId = -1;
  std::string mText;
  int32_t mArgument = -1;
  std::vector<std::unique_ptr<Option>> mOptions;
};

class Consequence : public BaseNode {
 public:
  int32_t NodeKind() const override { return 2; }
  int32_t mId = -1;
  int32_t mWeight = 0;
  std::unique_ptr<Node> mTarget;
};

class Option : public BaseNode {
 public:
  int32_t NodeKind() const override { return 1; }
  // The consequence whose running total of weights first exceeds random
  // modulo the total, and its target; none when the weights add to nothing.
  // A negative weight counts as none.
  const Node* PickConsequence(uint32_t random) const;

  int32_t mId = 0;
  std::string mLabel;
  std::vector<std::unique_ptr<Consequence>> mConsequences;
};

}  // namespace EventDialog

class DialogDefinitionStore {
 public:
  struct Definition {
    std::string mName;
    std::unique_ptr<EventDialog::Node> mFirst;
  };

  // The process's store, destroyed with its definitions at exit.
  static DialogDefinitionStore& Get();

  // By exact name, in store order; null when none.
  const Definition* Find(const std::string& name) const;
  // By position from the front; null outside the store.
  const Definition* At(int64_t index) const;
  // One line a definition: a command link (UI event 87, its position) on
  // its name.
  std::string DeveloperList() const;

  std::deque<Definition> mDefinitions;
};

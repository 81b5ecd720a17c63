#pragma once
// A listener that a stub hands its choice to and asks for its icon and its
// resolved state (the campaign's reminders are listeners). Every listener
// takes the next place of one process-wide registry when it is made; saves
// name a stub's listener by that place.

#include <cstdint>
#include <vector>

class IMessage {
 public:
  IMessage();
  // The place stays taken but names no listener afterwards, so that a saved
  // index can never lead to a listener that is gone.
  virtual ~IMessage();
  IMessage(const IMessage&) = delete;
  IMessage& operator=(const IMessage&) = delete;

  virtual int32_t Icon(int32_t flag);
  virtual void OnChoice(int32_t choice);
  // Given the stub's own resolved flag; the default keeps it.
  virtual bool Resolved(bool ownFlag);

  int32_t mIndex = -1;
};

// The registry in creation order (null where a listener was destroyed).
const std::vector<IMessage*>& IMessageRegistry();
// The live listener at that place, else none.
IMessage* FindListener(int32_t index);

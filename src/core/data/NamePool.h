#pragma once
// Every key of the data library is an interned name: a 32-bit identifier
// computed from the text (sdbm: h = c + h * 65599 over signed 8-bit
// characters, wrapping), kept here so identifiers turn back into text.
// One pool exists from start-up until shut-down; the empty text is 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/memory/PoolAlloc.h"

class NamePool {
 public:
  // Becomes the process-wide pool; the empty text is interned at once.
  NamePool();
  ~NamePool();
  NamePool(const NamePool&) = delete;
  NamePool& operator=(const NamePool&) = delete;

  // The pool made at start-up. Calling it without one is a programming
  // error and ends the process with a message.
  static NamePool& Get();
  static bool Exists();

  static uint32_t Hash(std::string_view text);

  // The identifier, recording its text on first sight (an identifier already
  // present keeps the text it was first recorded with).
  uint32_t Intern(std::string_view text);
  // The text; an identifier never interned gets an empty text recorded.
  const std::string& Name(uint32_t id);

  size_t Size() const { return mNames.size(); }

 private:
  PoolMap<uint32_t, std::string> mNames;
};

#pragma once
// Base of objects that several holders share and that delete themselves when
// the last holder lets go. Every change of the count carries a tag naming the
// holder and is kept in a history text, so that a leaked or over-released
// object can be traced to its holders in a debugger. The live-object list and
// the global reference total serve the same purpose.

#include <cstdint>
#include <string>
#include <vector>

class SArc;

class RefCount {
 public:
  RefCount();
  virtual ~RefCount();
  RefCount(const RefCount&) = delete;
  RefCount& operator=(const RefCount&) = delete;

  // The count alone goes through the archive; the history stays behind. A
  // loaded count outside 0..kMaxSavedCount refuses the archive.
  static constexpr int32_t kMaxSavedCount = 1 << 24;
  virtual void Serialise(SArc& ar);

  void AddRef(const char* tag);
  // Drops a reference without ever deleting, even at 0: factories use it so
  // that a new object belongs to whoever takes the first AddRef.
  void Unref(const char* tag);
  // A free operation, so that a holder can release through a pointer it is
  // about to clear. At 0 the object deletes itself.
  static void Release(RefCount* object, const char* tag);

  int32_t GetCount() const { return mCount; }
  const std::string& History() const { return mHistory; }

  // Every object constructed and not yet destroyed, in order of construction. Addresses only: the list never dereferences them.
  static const std::vector<const RefCount*>& LiveObjects();
  static int32_t ReferenceTotal();

 private:
  void Note(char sign, const char* tag);

  std::string mHistory;
  int32_t mCount;
};

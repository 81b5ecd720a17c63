#pragma once
// Turns the enumerators of an enum in a header into a quoted name list, one
// "NAME", per line and then "__END__", and 0, so that the generated file
// compiled inside an array initialiser gives the name table; and translates
// between enumerator values and names through that compiled table.

#include <cstdint>
#include <string>

#include "core/dev/Preprocess.h"

class CodeNames : public Preprocess {
 public:
  // names: the compiled table, count entries including "__END__" and the
  // null end. With a start marker, the lines before the one holding it are
  // ignored.
  CodeNames(const char* input, const char* output, const char* const* names, int32_t count,
            const char* startMarker)
      : Preprocess(input, output), mStartMarker(startMarker), mNames(names), mCount(count) {}

  void Begin() override;
  int ProcessLine(const std::string& line, std::string& out) override;
  std::string Trailer() override;

  // The entry i, or "" outside the table.
  const char* Name(int32_t i) const;
  // First entry equal to name (exact case), or -1.
  int32_t IndexOf(const char* name) const;
  int32_t Count() const { return mCount; }

 private:
  const char* mStartMarker;
  bool mStarted = false;
  bool mInList = false;
  const char* const* mNames;
  int32_t mCount;
};

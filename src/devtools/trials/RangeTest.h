#pragma once
// The range test: an object without state that the Game makes after the
// trials and deletes before them; nothing uses it yet.

class RangeTest {
 public:
  RangeTest();
  ~RangeTest();
  RangeTest(const RangeTest&) = delete;
  RangeTest& operator=(const RangeTest&) = delete;
  // The one made by the Game; null outside a game.
  static RangeTest* Get();
};

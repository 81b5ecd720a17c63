// The formation table and the places its rules give the members of a squad.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/Formations.h"

namespace {

// Checks the formation rules as pure functions from a member's index and the squad's size to a
// place on a plane, then the table that lists them. Places are relative to the formation's origin,
// with positive y pointing to the rear, so a wedge trails back and a vee reaches forward. The ring
// rule is also tested on its own for symmetry and radius, and the table for its names, ids and
// handling of rows out of range.
struct RuleCase {
  const char* what;
  int row;
  int count;
  std::vector<Vec2> places;  // member 0 first
};

TEST(FormationsTest, EachRowPlacesItsMembers) {
  // Coordinates on a ring of radius 2: at 45 degrees both parts are 2 * sin 45 = sqrt 2, and at
  // thirds of the ring x is 2 * sin 60 = sqrt 3 while y is 1.
  const float r = std::sqrt(2.0f), t = std::sqrt(3.0f);
  const RuleCase cases[] = {
      {"Wedge of five", 0, 5, {{0, 0}, {1, 1}, {-1, 1}, {2, 2}, {-2, 2}}},
      {"Vee of five", 1, 5, {{0, 0}, {1, -1}, {-1, -1}, {2, -2}, {-2, -2}}},
      {"T Bar of five: a line of three, then a column behind", 2, 5, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, 2}}},
      {"T Bar of two: an even line", 2, 2, {{-0.5f, 0}, {0.5f, 0}}},
      {"Circle of three: everybody on the ring", 3, 3, {{-t, -1}, {t, -1}, {0, 2}}},
      {"Line of five", 4, 5, {{0, 0}, {1, 0}, {-1, 0}, {2, 0}, {-2, 0}}},
      {"Line of four", 4, 4, {{-0.5f, 0}, {0.5f, 0}, {-1.5f, 0}, {1.5f, 0}}},
      {"Line x2 of five", 5, 5, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {-1, 0}}},
      {"Line x2 of four", 5, 4, {{-0.5f, 0}, {-0.5f, 1}, {0.5f, 0}, {0.5f, 1}}},
      {"Dense of five: the leader in the centre", 6, 5, {{0, 0}, {-r, -r}, {r, -r}, {-r, r}, {r, r}}},
      {"Dense of two", 6, 2, {{0, 0}, {0, -2}}},
      {"Dense of three: thirds of the ring", 6, 3, {{0, 0}, {-t, -1}, {t, -1}}},
      {"Column of three", 7, 3, {{0, 0}, {0, 1}, {0, 2}}},
      {"Column x2 of one", 8, 1, {{0, 0}}},
      {"Column x2 of four", 8, 4, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, 1}, {0.5f, 1}}},
      {"Column x2 of three", 8, 3, {{0, 0}, {1, 0}, {0, 1}}},
      {"Triangle of six: rows of one, two, three", 9, 6,
       {{0, 0}, {-0.75f, 1.5f}, {0.75f, 1.5f}, {0, 3}, {1.5f, 3}, {-1.5f, 3}}},
      {"Triangle of seven: the fourth row starts left of the centre", 9, 7, {{0, 0}, {-0.75f, 1.5f}, {0.75f, 1.5f}, {0, 3}, {1.5f, 3}, {-1.5f, 3}, {-0.75f, 4.5f}}},
      {"Ragged of four: the ring pushed out by half and by one", 10, 4, {{0, 0}, {-t * 1.5f, -1.5f}, {t * 2, -2}, {0, 2}}},
      {"AI Movement keeps the ragged places", 11, 4, {{0, 0}, {-t * 1.5f, -1.5f}, {t * 2, -2}, {0, 2}}},
  };
  for (const RuleCase& c : cases) {
    const FormationRule rule = FormationAt(c.row).mRule;
    for (int i = 0; i < int(c.places.size()); ++i) {
      // The size matters as much as the index: member 0 of a line stands at x = 0 among five but
      // at -0.5 among four, which keeps an even line centred.
      const Vec2 place = rule(i, c.count);
      EXPECT_NEAR(place.x, c.places[i].x, 1e-5f) << c.what << ", member " << i;
      EXPECT_NEAR(place.y, c.places[i].y, 1e-5f) << c.what << ", member " << i;
    }
  }
}

TEST(FormationsTest, TheRingIsSymmetricAboutTheFacing) {
  // Odd sizes leave an even number on the ring once member 0 takes the centre, so the rest pair
  // up: for 5, members 1 with 2 and 3 with 4.
  for (int n : {5, 7, 9}) {
    for (int i = 1; i + 1 < n; i += 2) {
      const Vec2 right = RingOffset(i, n), left = RingOffset(i + 1, n);
      EXPECT_NEAR(right.x, -left.x, 1e-5f) << n << " " << i;
      EXPECT_NEAR(right.y, left.y, 1e-5f) << n << " " << i;
      // Mirrored places alone would also pass if both members stood at the centre, so the radius
      // is checked too.
      EXPECT_NEAR(std::hypot(right.x, right.y), 2.0f, 1e-5f) << n << " " << i;
    }
  }
}

TEST(FormationsTest, TheTableNamesTwelveRowsWithTheirIcons) {
  const char* const names[] = {"Wedge", "Vee",    "T Bar",     "Circle",   "Line",   "Line x2",
                               "Dense", "Column", "Column x2", "Triangle", "Ragged", "AI Movement"};
  // Stops the test on a wrong count, before the loop relies on twelve rows.
  ASSERT_EQ(FormationCount(), 12);
  for (int row = 0; row < 12; ++row) {
    EXPECT_EQ(std::string(FormationName(row)), names[row]);
    EXPECT_EQ(FormationAt(row).mId, 849 + row);
    EXPECT_EQ(FormationId(row), 849 + row);
  }
  // "Dense" is the ring; a row outside the table reads as "Dense".
  EXPECT_EQ(FormationAt(6).mRule, RingOffset);
  // 855 is 849 + 6, the id of row 6; one row past the end and one before the start are both tried.
  EXPECT_EQ(FormationAt(12).mId, 855);
  EXPECT_EQ(FormationAt(-1).mId, 855);
}

}  // namespace

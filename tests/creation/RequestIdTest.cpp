// Tests of the random request ids.
#include "creation/RequestId.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace zumi {
namespace {

// Draws 20 ids and matches each against an upper-case UUID with version digit 4 and variant digit
// 8, 9, A or B; a repeated id would leave the set smaller than 20.
TEST(RequestId, UpperCaseUuidsThatDiffer) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string id = newRequestId();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
}  // namespace zumi

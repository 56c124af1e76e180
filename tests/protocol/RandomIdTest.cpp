// Random identifiers in the standard UUID text form.
#include "protocol/RandomId.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace zumi {
namespace {

TEST(RandomUuid, UpperCaseStandardFormAndFresh) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string id = randomUuid();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
}  // namespace zumi

// The order of the managed windows: the top of the stack first.
#include "backends/x11/StackingOrder.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

struct OrderCase {
  const char* name;
  std::vector<std::uint32_t> clientList;
  std::vector<std::uint32_t> stacking;  // bottom to top
  std::vector<std::uint32_t> expected;
};

class TopFirst : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TopFirst, OrdersTheManagedWindowsByTheStack) {
  EXPECT_EQ(topFirst(GetParam().clientList, GetParam().stacking), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopFirst,
    ::testing::Values(OrderCase{"SameWindows", {1, 2, 3}, {2, 3, 1}, {1, 3, 2}},
                      OrderCase{"NoStackingList", {1, 2, 3}, {}, {1, 2, 3}},
                      // A window being managed or unmanaged shows in one list before the other.
                      OrderCase{"StackedButNotYetManaged", {1, 2}, {1, 2, 9}, {2, 1}},
                      OrderCase{"ManagedButNotYetStacked", {1, 9, 2}, {1, 2}, {2, 1, 9}},
                      OrderCase{"RepeatedInTheStack", {1, 2}, {1, 2, 1}, {1, 2}},
                      OrderCase{"Empty", {}, {4}, {}}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace zumi

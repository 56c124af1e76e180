// Choices over the managed windows: a process's windows and whether all are minimised.
#include "backends/x11/ClientWindow.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

ClientWindow window(std::uint32_t id, std::optional<std::uint32_t> pid, bool hidden = false) {
  ClientWindow client;
  client.id = id;
  client.pid = pid;
  client.hidden = hidden;
  return client;
}

struct ProcessCase {
  const char* name;
  std::vector<ClientWindow> clients;
  int pid;
  std::vector<std::uint32_t> expected;
};

class WindowsOfProcess : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(WindowsOfProcess, KeepsTheProcessWindowsInOrder) {
  std::vector<std::uint32_t> ids;
  for (const ClientWindow& client : windowsOfProcess(GetParam().clients, GetParam().pid)) {
    ids.push_back(client.id);
  }
  EXPECT_EQ(ids, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsOfProcess,
    ::testing::Values(
        ProcessCase{"Mixed", {window(3, 10), window(1, 20), window(2, 10)}, 10, {3, 2}},
        ProcessCase{"WindowWithoutProcess", {window(1, std::nullopt), window(2, 10)}, 10, {2}},
        ProcessCase{"NoneOfItsOwn", {window(1, 20)}, 10, {}},
        // Zero and negative numbers are no process: a window without _NET_WM_PID must not
        // match them, nor may a pid wrap around to a large unsigned number.
        ProcessCase{"ZeroPid", {window(1, 0)}, 0, {}},
        ProcessCase{"NegativePid", {window(1, 0xFFFFFFFFU)}, -1, {}}),
    [](const auto& testCase) { return testCase.param.name; });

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

TEST(AllHidden, NeedsWindowsAndEveryOneMinimised) {
  EXPECT_FALSE(allHidden({}));
  EXPECT_FALSE(allHidden({window(1, 10, true), window(2, 10, false)}));
  EXPECT_TRUE(allHidden({window(1, 10, true), window(2, 10, true)}));
}

TEST(ContainsWindow, FindsByIdOnly) {
  const std::vector<ClientWindow> windows{window(1, 10), window(2, 20)};
  EXPECT_TRUE(containsWindow(windows, 2));
  EXPECT_FALSE(containsWindow(windows, 10));
}

}  // namespace
}  // namespace zumi

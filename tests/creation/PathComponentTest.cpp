// Tests of the last path component that the parent chooser shows.
#include "creation/PathComponent.h"

#include <gtest/gtest.h>

#include "creation/CaseLabel.h"

namespace zumi {
namespace {

// Compares lastPathComponent() with a table of paths. Slashes at the end do not count, so
// "/home/u/b1/" gives "b1", but a path made only of slashes gives "/" rather than an empty text. A
// name without slashes comes back unchanged, and an empty path stays empty.
struct ComponentCase {
  const char* label;
  std::string path;
  std::string component;
};

class LastPathComponent : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(LastPathComponent, AsTheChooserShowsIt) {
  EXPECT_EQ(lastPathComponent(GetParam().path), GetParam().component);
}

INSTANTIATE_TEST_SUITE_P(Table, LastPathComponent,
                         ::testing::Values(ComponentCase{"Folder", "/home/u/Проекты", "Проекты"},
                                           ComponentCase{"TrailingSlash", "/home/u/b1/", "b1"},
                                           ComponentCase{"Root", "/", "/"},
                                           ComponentCase{"Slashes", "///", "/"},
                                           ComponentCase{"Relative", "name", "name"},
                                           ComponentCase{"Empty", "", ""}),
                         caseLabel<ComponentCase>);

}  // namespace
}  // namespace zumi

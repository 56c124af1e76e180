// The item order: localized name comparison, then folder.
#include "model/ItemOrder.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/LastAnswer.h"

namespace zumi {
namespace {

// The name comes first here and the folder second, the reverse of testing_records::item in the
// item-building tests. Both are strings, so swapped arguments would still compile.
Item item(std::string name, std::string folder) {
  Item result;
  result.folder = std::move(folder);
  result.name = std::move(name);
  return result;
}

std::vector<std::string> folders(const std::vector<Item>& items) {
  std::vector<std::string> result;
  for (const Item& i : items) result.push_back(i.folder);
  return result;
}

// Both directions are recorded because false one way does not tell "after" from "equal". Two false
// values mean the items are equivalent, which a comparator used for sorting must report
// consistently.
struct OrderCase {
  const char* name;
  Item a;
  Item b;
  bool aBefore;
  bool bBefore;
};

// In most rows the folders are arranged to give the opposite answer to the names, so a comparison
// that looked at folders first would fail. With equal names, /p/B precedes /p/a because B is byte
// 0x42 and a is 0x61: folders, unlike names, are case-sensitive.
TEST(ItemBefore, NameDecidesThenFolder) {
  const OrderCase cases[] = {
      {"names by letter", item("Alpha", "/z"), item("beta", "/a"), true, false},
      {"digits by value", item("project 9", "/z"), item("Project 10", "/a"), true, false},
      {"case-equal names: folder order", item("API", "/y/api"), item("api", "/x/api"), false, true},
      {"equal names: folder bytes", item("api", "/p/B"), item("api", "/p/a"), true, false},
      {"same folder: neither", item("api", "/p/api"), item("api", "/p/api"), false, false},
      {"canonically equal folders: neither", item("café", "/p/caf\u00e9"),
       item("café", "/p/cafe\u0301"), false, false},
  };
  for (const OrderCase& c : cases) {
    EXPECT_EQ(itemBefore(c.a, c.b), c.aBefore) << c.name;
    EXPECT_EQ(itemBefore(c.b, c.a), c.bBefore) << c.name;
  }
}

// Plain text order would put "Project 10" before "project 9"; by value 9 is less than 10, so /p/9
// comes first.
TEST(SortedItems, OrdersTheWorkedExample) {
  std::vector<Item> items{item("Project 10", "/p/10"), item("project 9", "/p/9"),
                          item("Alpha", "/p/alpha")};
  items = sortedItems(std::move(items));
  EXPECT_EQ(folders(items), (std::vector<std::string>{"/p/alpha", "/p/9", "/p/10"}));
}

// "api" and "API" in one folder tie on both keys, so only a stable sort is sure to keep them as
// given. The targets tell them apart, since the folder is the same for both.
TEST(SortedItems, KeepsTheOrderOfItemsEqualOnBothKeys) {
  Item first = item("api", "/p/api");
  first.target = "first";
  Item second = item("API", "/p/api");
  second.target = "second";
  std::vector<Item> items{item("zeta", "/z"), first, second, item("alpha", "/a")};
  items = sortedItems(std::move(items));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].name, "alpha");
  EXPECT_EQ(items[1].target, "first");
  EXPECT_EQ(items[2].target, "second");
  EXPECT_EQ(items[3].name, "zeta");
}

// The remembered order, as the tick keeps it, gives the last answer again only for the same items
// in the same order; after any change it must sort afresh, so at every step it agrees with a
// plain sort.
TEST(SortedItems, RememberedOrderAgreesWithAPlainSort) {
  Item first = item("api", "/p/api");
  first.target = "first";
  Item second = item("API", "/p/api");
  second.target = "second";
  // The order of the steps matters, because each runs against what the one before left remembered.
  // "Same again" allows reuse, "renamed" changes one name in place, and the swapped step holds the
  // same items in another order, where reusing the earlier answer would put "first" before
  // "second".
  const std::vector<std::pair<const char*, std::vector<Item>>> steps = {
      {"worked example",
       {item("Project 10", "/p/10"), item("project 9", "/p/9"), item("Alpha", "/p/alpha")}},
      {"same again",
       {item("Project 10", "/p/10"), item("project 9", "/p/9"), item("Alpha", "/p/alpha")}},
      {"renamed",
       {item("Project 10", "/p/10"), item("project 9", "/p/9"), item("Zulu", "/p/alpha")}},
      {"equal keys", {item("zeta", "/z"), first, second, item("alpha", "/a")}},
      {"equal keys swapped", {item("zeta", "/z"), second, first, item("alpha", "/a")}},
      {"one left", {item("zeta", "/z")}},
      {"none", {}},
  };
  // One object lives across all the steps; created inside the loop, it would have nothing to
  // remember and the test would prove nothing about reuse.
  LastAnswer<std::vector<Item>, std::vector<Item>> order;
  for (const auto& [step, given] : steps) {
    SCOPED_TRACE(step);
    EXPECT_EQ(order(sortedItems, given), sortedItems(given));
  }
}

}  // namespace
}  // namespace zumi

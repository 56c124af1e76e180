// Short labels: the worked examples and the edge cases, and the parent directory's name.
#include "model/ShortLabels.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ItemOrder.h"

namespace zumi {
namespace {

// Checks the labels that shortLabels gives a list of items, and the directory name that
// parentDirectoryName takes from a path. In the table tests, itemsOf builds the items and
// expectLabels compares the resulting map, keyed by folder, with the expected one. A label begins
// with the upper-cased start of the name. A shared start adds an ellipsis and up to three last
// characters, and a shared ending adds up to two characters of the parent directory and a position
// taken from list order.
struct NamedFolder {
  std::string name;
  std::string folder;
};

// The other fields keep the defaults of Item. The order of the entries is kept, because the
// positions in the labels rely on it.
std::vector<Item> itemsOf(const std::vector<NamedFolder>& entries) {
  std::vector<Item> items;
  for (const NamedFolder& entry : entries) {
    Item item;
    item.name = entry.name;
    item.folder = entry.folder;
    items.push_back(item);
  }
  return items;
}

struct LabelCase {
  const char* name;
  std::vector<NamedFolder> items;  // in item order
  std::int64_t labelLength;
  LabelMap labels;
};

// Compares the whole map, so a missing or surplus folder fails as well as a wrong label. EXPECT
// lets the later cases run after a failure.
void expectLabels(const LabelCase& c) {
  EXPECT_EQ(shortLabels(itemsOf(c.items), c.labelLength), c.labels) << c.name;
}

TEST(ShortLabels, WorkedExamples) {
  // With length 4 both catalog names start with CATA, so they take the endings ENT and VER, while
  // NOTE is unique. The two items named api share start and ending, so WO from /a/work and
  // position 1 follow. Apiary gives APIA, which differs from API.
  const LabelCase cases[] = {
      {"shared start told apart by the ending",
       {{"Catalog-Client", "/p/Catalog-Client"},
        {"catalog-server", "/p/catalog-server"},
        {"notes", "/p/notes"}},
       4,
       {{"/p/Catalog-Client", "CATA…ENT"},
        {"/p/catalog-server", "CATA…VER"},
        {"/p/notes", "NOTE"}}},
      {"equal names told apart by parent and position",
       {{"api", "/a/work/api"}, {"api", "/b/home/api"}},
       4,
       {{"/a/work/api", "API…API·WO1"}, {"/b/home/api", "API…API·HO2"}}},
      {"the unique start stays bare",
       {{"api", "/x/api"}, {"api", "/y/api"}, {"Apiary", "/z/Apiary"}},
       4,
       {{"/x/api", "API…API·X1"}, {"/y/api", "API…API·Y2"}, {"/z/Apiary", "APIA"}}},
      {"short name alone", {{"Go", "/p/Go"}}, 4, {{"/p/Go", "GO"}}},
  };
  for (const LabelCase& c : cases) expectLabels(c);
}

TEST(ShortLabels, EdgeCases) {
  // Length counts characters as a reader sees them: the joined family emoji is one, so length 2
  // leaves room for just the T. Cutting comes before upper-casing, so the six characters of straße
  // become the seven of STRASSE. The two spellings of Café form one group, yet each label keeps
  // its own code points. Numbering restarts per group: api gets 1 and 2, then notes gets 1, 2 and
  // 3.
  const LabelCase cases[] = {
      {"empty list", {}, 4, {}},
      {"longer start shared by long names",
       {{"apple", "/p/apple"}, {"apricot", "/p/apricot"}},
       2,
       {{"/p/apple", "AP…PLE"}, {"/p/apricot", "AP…COT"}}},
      {"names differing only in case",
       {{"api", "/p/x/api"}, {"API", "/p/y/API"}},
       4,
       {{"/p/x/api", "API…API·X1"}, {"/p/y/API", "API…API·Y2"}}},
      {"three share a start, two end alike",
       {{"Catalog-Client", "/w/alpha/Catalog-Client"},
        {"Catalog-Patient", "/w/beta/Catalog-Patient"},
        {"catalog-server", "/w/gamma/catalog-server"}},
       4,
       {{"/w/alpha/Catalog-Client", "CATA…ENT·AL1"},
        {"/w/beta/Catalog-Patient", "CATA…ENT·BE2"},
        {"/w/gamma/catalog-server", "CATA…VER"}}},
      {"empty name alone", {{"", "/p/empty"}}, 4, {{"/p/empty", ""}}},
      {"two empty names",
       {{"", "/one/a"}, {"", "/two/b"}},
       4,
       {{"/one/a", "…·ON1"}, {"/two/b", "…·TW2"}}},
      {"upper-casing lengthens", {{"straße", "/p/strasse"}}, 6, {{"/p/strasse", "STRASSE"}}},
      {"emoji is one character",
       {{"\U0001F468\u200D\U0001F469\u200D\U0001F467team", "/p/family"}},
       2,
       {{"/p/family", "\U0001F468\u200D\U0001F469\u200D\U0001F467T"}}},
      {"combining marks stay with their letter",
       {{"e\u0301\u0323tude", "/p/etude"}},
       2,
       {{"/p/etude", "E\u0301\u0323T"}}},
      {"leading space stays", {{" api", "/p/api"}}, 4, {{"/p/api", " API"}}},
      {"folder below the root: parent is /",
       {{"api", "/api"}, {"api", "/x/api"}},
       4,
       {{"/api", "API…API·/1"}, {"/x/api", "API…API·X2"}}},
      {"positions count within each group",
       {{"api", "/a/one/api"},
        {"api", "/a/two/api"},
        {"notes", "/n/one/notes"},
        {"notes", "/n/two/notes"},
        {"notes", "/n/three/notes"}},
       4,
       {{"/a/one/api", "API…API·ON1"},
        {"/a/two/api", "API…API·TW2"},
        {"/n/one/notes", "NOTE…TES·ON1"},
        {"/n/two/notes", "NOTE…TES·TW2"},
        {"/n/three/notes", "NOTE…TES·TH3"}}},
      {"positions follow the list, not the folders",
       {{"api", "/z/second/api"}, {"api", "/a/first/api"}},
       4,
       {{"/z/second/api", "API…API·SE1"}, {"/a/first/api", "API…API·FI2"}}},
      {"two characters of the parent, then upper-cased",
       {{"x", "/p/straße/x"}, {"x", "/p/ßa/x"}},
       4,
       {{"/p/straße/x", "X…X·ST1"}, {"/p/ßa/x", "X…X·SSA2"}}},
      {"canonically equivalent names share a start and a label",
       {{"Caf\u00E9", "/a/one/cafe"}, {"Cafe\u0301", "/b/two/cafe"}},
       4,
       {{"/a/one/cafe", "CAF\u00C9…AF\u00C9·ON1"}, {"/b/two/cafe", "CAFE\u0301…AFE\u0301·TW2"}}},
      {"label length 0: every start is empty",
       {{"alpha", "/p/alpha"}, {"beta", "/p/beta"}},
       0,
       {{"/p/alpha", "…PHA"}, {"/p/beta", "…ETA"}}},
  };
  for (const LabelCase& c : cases) expectLabels(c);
}

TEST(ShortLabels, PositionsFollowItemOrderForEqualNames) {
  // The work folder is listed first, but sorting puts /x/home/api ahead of it, so home gets HO1
  // and work gets WO2.
  const std::vector<Item> items =
      sortedItems(itemsOf({{"api", "/y/work/api"}, {"API", "/x/home/api"}, {"Zeta", "/z/zeta"}}));
  const LabelMap labels = shortLabels(items, 4);
  EXPECT_EQ(labels.at("/x/home/api"), "API…API·HO1");
  EXPECT_EQ(labels.at("/y/work/api"), "API…API·WO2");
  EXPECT_EQ(labels.at("/z/zeta"), "ZETA");
}

struct ParentCase {
  std::string folder;
  std::string parent;
};

TEST(ParentDirectoryName, LastComponentOfTheParent) {
  // The root counts as its own parent. Trailing and doubled slashes make no empty component:
  // /a/work/api/ and /a//work//api both give work.
  const ParentCase cases[] = {
      {"/Users/ana/work/api", "work"},
      {"/x/api", "x"},
      {"/api", "/"},
      {"/", "/"},
      {"/a/work/api/", "work"},
      {"/a//work//api", "work"},
      {"/a/b c/api", "b c"},
      {"/a/проекты/api", "проекты"},
  };
  for (const ParentCase& c : cases) EXPECT_EQ(parentDirectoryName(c.folder), c.parent) << c.folder;
}

}  // namespace
}  // namespace zumi

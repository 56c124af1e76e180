// The submission check of the creation form: which refusal applies, in which order.
#include "creation/CreationCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WindowEntries.h"
#include "creation/CreationMessages.h"

namespace zumi {
namespace {

// An entry at protocol 1 is one the form can use. The row "window no longer offers" passes 2 with
// the id unchanged and gets `disconnected`.
WindowEntry offering(std::string id, std::int64_t protocol = 1) {
  return fake::windowEntry({.id = std::move(id), .creation = Creation{.protocol = protocol}});
}

// `name_` is the text typed in the form, while `name` only labels a failure. `creationWindow` is
// the window the form was opened for, and `windows` are those connected at submission.
struct CheckCase {
  const char* name;
  bool pending;
  std::optional<std::string> parent;
  std::string name_;
  std::optional<WindowEntry> creationWindow;
  std::vector<WindowEntry> windows;
  CreationCheck expected;
};

TEST(CreationCheck, RefusalsInOrderThenTheRequestFile) {
  const std::optional<std::string> parent = "/home/u/src";
  const WindowEntry form = offering("w1");
  const CreationCheck disconnected{CreationRefusal::disconnected, {}};
  // The first two rows break several rules at once, which fixes the order: pending wins over a
  // missing parent, and a missing parent wins over an empty name and a missing window. With 228
  // bytes of id, ".menubar-create-" (16) and ".json.result" (12) make 256, one more than a
  // 255-byte file name allows. In the last row the ids differ in bytes but match as text, and the
  // file name keeps the bytes of the form's window.
  const CheckCase cases[] = {
      {"pending beats everything",
       true,
       std::nullopt,
       "",
       std::nullopt,
       {},
       {CreationRefusal::pending, {}}},
      {"no parent", false, std::nullopt, "", std::nullopt, {}, {CreationRefusal::noParent, {}}},
      {"empty name", false, parent, "", form, {form}, {CreationRefusal::invalidName, {}}},
      {"name with slash", false, parent, "a/b", form, {form}, {CreationRefusal::invalidName, {}}},
      {"no window for the form", false, parent, "app", std::nullopt, {form}, disconnected},
      {"window gone", false, parent, "app", form, {offering("w2")}, disconnected},
      {"window no longer offers", false, parent, "app", form, {offering("w1", 2)}, disconnected},
      {"id leads out of the directory",
       false,
       parent,
       "app",
       offering("a/b"),
       {offering("a/b")},
       {CreationRefusal::unusableId, {}}},
      {"id too long for a file name",
       false,
       parent,
       "app",
       offering(std::string(228, 'w')),
       {offering(std::string(228, 'w'))},
       {CreationRefusal::unusableId, {}}},
      {"dot dot names an ordinary file",
       false,
       parent,
       "app",
       offering(".."),
       {offering("..")},
       {std::nullopt, ".menubar-create-...json"}},
      {"goes",
       false,
       parent,
       "app",
       form,
       {offering("w2"), form},
       {std::nullopt, ".menubar-create-w1.json"}},
      {"ids compared as canonical text",
       false,
       parent,
       "app",
       offering("caf\xC3\xA9"),
       {offering("cafe\xCC\x81")},
       {std::nullopt, ".menubar-create-caf\xC3\xA9.json"}},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(checkCreation(c.pending, c.parent, c.name_, c.creationWindow, c.windows), c.expected)
        << c.name;
  }
}

TEST(CreationCheck, RefusalMessages) {
  // A pending request has no text of its own, so the caller has nothing to put over the message
  // already shown.
  EXPECT_EQ(refusalMessage(CreationRefusal::pending), std::nullopt);
  EXPECT_EQ(refusalMessage(CreationRefusal::noParent), kNoParentMessage);
  EXPECT_EQ(refusalMessage(CreationRefusal::invalidName), kInvalidNameMessage);
  EXPECT_EQ(refusalMessage(CreationRefusal::disconnected), kDisconnectedMessage);
  EXPECT_EQ(refusalMessage(CreationRefusal::unusableId), kUnusableWindowIdMessage);
}

}  // namespace
}  // namespace zumi

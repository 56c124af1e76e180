// The notice ledger: which service id is whose notice through posts, replies late or refused,
// withdrawals while a post is on its way, and a service that changes hands.
#include "model/NoticeLedger.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// What a step should lead to: the ids closed, the keys failed and the keys gone.
struct Expect {
  // The lists default to empty, so a step written without an Expect asserts that nothing is
  // closed, failed or gone. Post steps are the exception: the loop checks just the replaced id for
  // them.
  std::vector<std::uint32_t> close = {};
  std::vector<std::string> failed = {};
  std::vector<std::string> gone = {};
};

// One step of a ledger's life, and what it should lead to.
struct Step {
  enum Kind { post, reply, fail, overdue, withdraw, closed, owner } kind;
  std::string key;          // post, withdraw
  std::uint64_t token = 0;  // reply, fail, overdue
  std::uint32_t id = 0;     // reply, closed; for post, the id it should replace
  std::string by = ":1.5";  // the owner of a reply or an event; the new owner
  Expect expect = {};
};

// This must match the default of Step::by, so that replies and closes come from the same owner
// unless a case names another.
constexpr const char* kOwner = ":1.5";

// The expected replaced id travels in the id field. No token is given, since the ledger hands them
// out: the tables count on 1, 2, 3 in the order of the posts within a case.
Step P(std::string key, std::uint32_t replaces = 0) {
  return {Step::post, std::move(key), 0, replaces};
}
// The owner comes last because few cases need one other than the usual. The token says which post
// is answered, so replies may arrive for posts that are withdrawn or superseded.
Step R(std::uint64_t token, std::uint32_t id, Expect e = {}, std::string by = kOwner) {
  return {Step::reply, "", token, id, std::move(by), std::move(e)};
}
Step F(std::uint64_t token, Expect e = {}) {
  return {Step::fail, "", token, 0, kOwner, std::move(e)};
}
Step O(std::uint64_t token, Expect e = {}) {
  return {Step::overdue, "", token, 0, kOwner, std::move(e)};
}
Step W(std::string key, Expect e = {}) {
  return {Step::withdraw, std::move(key), 0, 0, kOwner, std::move(e)};
}
Step C(std::uint32_t id, Expect e = {}, std::string by = kOwner) {
  return {Step::closed, "", 0, id, std::move(by), std::move(e)};
}
// An empty owner stands for the service having gone away.
Step N(std::string owner, Expect e = {}) {
  return {Step::owner, "", 0, 0, std::move(owner), std::move(e)};
}

struct LedgerCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::pair<std::string, std::uint32_t>> ids;  // the ledger's ids at the end
};

// Each case is a script run step by step, with the outcome checked after every step and the
// remaining ids at the end. An empty final list means that no key still has a shown notice.
TEST(NoticeLedger, PostsRepliesWithdrawalsAndOwners) {
  // Take the new id case: token 1 is answered with 7, the second post asks to replace 7, but token
  // 2 is answered with 9. The service has opened another notice, so 7 must be closed and w1 ends
  // at 9. When the reply is 7 again, nothing is closed.
  const LedgerCase cases[] = {
      {"a reply records the id; the next post replaces it",
       {P("w1"), R(1, 7), P("w1", 7), R(2, 7)},
       {{"w1", 7}}},
      {"a withdrawal closes the shown id",
       {P("w1"), R(1, 7), W("w1", {.close = {7}, .gone = {"w1"}})},
       {}},
      {"withdrawn while the post is on its way: the reply is closed at once",
       {P("w1"), W("w1"), R(1, 7, {.close = {7}})},
       {}},
      {"posted anew while on its way: the older reply is closed, the newer kept",
       {P("w1"), P("w1"), R(1, 7, {.close = {7}}), R(2, 8)},
       {{"w1", 8}}},
      {"posted anew, the older reply replacing in place: the shown id stays",
       {P("w1"), R(1, 7), P("w1", 7), P("w1", 7), R(2, 7), R(3, 7)},
       {{"w1", 7}}},
      {"a new id instead of a replacement: the old notice goes",
       {P("w1"), R(1, 7), P("w1", 7), R(2, 9, {.close = {7}})},
       {{"w1", 9}}},
      {"a refusal fails the key", {P("w1"), F(1, {.failed = {"w1"}})}, {}},
      {"a refusal of a post no longer wanted is nothing", {P("w1"), W("w1"), F(1)}, {}},
      {"overdue: failed now, and the late reply is closed at once",
       {P("w1"), O(1, {.failed = {"w1"}}), R(1, 7, {.close = {7}})},
       {}},
      {"overdue after a newer post: nothing", {P("w1"), P("w1"), O(1), R(2, 8)}, {{"w1", 8}}},
      {"a reply for an unknown token is nothing", {R(9, 7)}, {}},
      {"the service closed a notice", {P("w1"), R(1, 7), C(7, {.gone = {"w1"}})}, {}},
      {"another owner's close of the same number is not ours",
       {P("w1"), R(1, 7), C(7, {}, ":1.9")},
       {{"w1", 7}}},
      {"a new owner: every id forgotten, none closed",
       {P("w1"), R(1, 7), P("w2"), R(2, 8), N(":1.9", {.gone = {"w1", "w2"}}), W("w1"), P("w2")},
       {}},
      {"a reply from the old owner after the change is dropped, never closed",
       {P("w1"), R(1, 7), P("w1", 7), N(":1.9", {.gone = {"w1"}}), R(2, 7, {.gone = {"w1"}}),
        W("w1")},
       {}},
      {"the new owner's ids count",
       {N(":1.9"), P("w1"), R(1, 3, {}, ":1.9"), W("w1", {.close = {3}, .gone = {"w1"}})},
       {}},
      {"the service gone: ids forgotten; a service that comes back gives new ones",
       {P("w1"), R(1, 7), N("", {.gone = {"w1"}}), P("w1"), R(2, 1, {}, ":1.12")},
       {{"w1", 1}}},
  };
  for (const LedgerCase& c : cases) {
    // A fresh ledger for each case makes the tokens start again at 1 and keeps ids and owners from
    // leaking into the next case.
    NoticeLedger ledger;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const std::string where = std::string(c.name) + ", step " + std::to_string(i);
      LedgerOutcome outcome;
      switch (s.kind) {
        case Step::post:
          EXPECT_EQ(ledgerPost(ledger, s.key).replaces, s.id) << where;
          // A post yields a token and the id to replace rather than an outcome, so the checks
          // after the switch do not apply to it.
          continue;
        case Step::reply:
          outcome = ledgerReply(ledger, s.token, s.id, s.by);
          break;
        case Step::fail:
          // A refusal is a reply without an id and goes through the same function as a success.
          // The key fails only if that post is still wanted: after a withdrawal the same call
          // leads to nothing.
          outcome = ledgerReply(ledger, s.token, std::nullopt, "");
          break;
        case Step::overdue:
          outcome = ledgerOverdue(ledger, s.token);
          break;
        case Step::withdraw:
          outcome = ledgerWithdraw(ledger, s.key);
          break;
        case Step::closed:
          outcome = ledgerClosed(ledger, s.id, s.by);
          break;
        case Step::owner:
          // Ids belong to the service that gave them. After a change they are reported gone but
          // not closed, because the same number could be another notice at the new owner. That is
          // also why the late reply with 7 from :1.5 leads to no close.
          outcome = ledgerOwnerChanged(ledger, s.by);
          break;
      }
      // The vectors are compared in order, so with several keys, as in gone for w1 and w2, the
      // sequence matters too.
      EXPECT_EQ(outcome.close, s.expect.close) << where;
      EXPECT_EQ(outcome.failed, s.expect.failed) << where;
      EXPECT_EQ(outcome.gone, s.expect.gone) << where;
    }
    const std::vector<std::pair<std::string, std::uint32_t>> ids(ledger.ids.begin(),
                                                                 ledger.ids.end());
    EXPECT_EQ(ids, c.ids) << c.name;
  }
}

TEST(NoticeLedger, KeyOfAnIdOnlyFromItsOwner) {
  NoticeLedger ledger;
  // The reply uses the token straight from the post, which ties id 7 to w1 and to the owner :1.5.
  // The lookups then vary one thing at a time: the right number from another owner, and an unknown
  // number from the right one, both find no key.
  ledgerReply(ledger, ledgerPost(ledger, "w1").token, 7, ":1.5");
  EXPECT_EQ(ledgerKey(ledger, 7, ":1.5"), "w1");
  EXPECT_EQ(ledgerKey(ledger, 7, ":1.9"), std::nullopt);
  EXPECT_EQ(ledgerKey(ledger, 8, ":1.5"), std::nullopt);
}

}  // namespace
}  // namespace zumi

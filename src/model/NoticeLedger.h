// Which notification service id belongs to which notice, and what to do with the service's replies.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zumi {

// The ids a notification service gave, by the key of the notice, and the posts still waiting for
// their reply. A post is numbered by a token of the ledger's own; the service's reply names the
// token, the id it gave and its owner on the bus (the unique name).
struct NoticeLedger {
  std::string owner;                         // the service's owner that gave `ids`; "" not known
  std::map<std::string, std::uint32_t> ids;  // key to the id of its shown notice
  std::map<std::uint64_t, std::string> pending;  // token to key: posts without a reply yet
  std::map<std::string, std::uint64_t> wanted;   // key to the token of its latest wanted post
  std::uint64_t lastToken = 0;
  friend bool operator==(const NoticeLedger&, const NoticeLedger&) = default;
};

// A post to send: its token, and the id of the shown notice it replaces (0: none).
struct NoticeSend {
  std::uint64_t token = 0;
  std::uint32_t replaces = 0;
  friend bool operator==(const NoticeSend&, const NoticeSend&) = default;
};

// What follows from a reply, an overdue post, a withdrawal or an event of the service.
struct LedgerOutcome {
  std::vector<std::uint32_t> close;  // ids to close at once
  std::vector<std::string> failed;   // keys whose post failed: the service deserves a rest
  std::vector<std::string> gone;     // keys whose notice is no longer shown
  std::optional<std::string> shown;  // the key whose notice is now shown
  friend bool operator==(const LedgerOutcome&, const LedgerOutcome&) = default;
};

// Records a post of `key`, replacing its shown notice, if any.
NoticeSend ledgerPost(NoticeLedger& ledger, const std::string& key);

// The notice of `key` is not wanted any more: its shown id is closed, and a post still waiting
// for its reply is closed as soon as the reply comes.
LedgerOutcome ledgerWithdraw(NoticeLedger& ledger, const std::string& key);

// The service's reply to `token`: the id it gave by `owner`, or absent for an error. A reply for a
// post no longer wanted (withdrawn, overdue or posted anew since) is closed at once, unless it
// is the id still shown for its key; a reply from an owner other than the current one is
// dropped, as its id means nothing to the current owner.
LedgerOutcome ledgerReply(NoticeLedger& ledger, std::uint64_t token,
                          std::optional<std::uint32_t> id, const std::string& owner);

// The post `token` has waited too long: it counts as failed now, and its reply, when it comes,
// is closed at once.
LedgerOutcome ledgerOverdue(NoticeLedger& ledger, std::uint64_t token);

// The service says it closed `id`; only the current owner's ids count.
LedgerOutcome ledgerClosed(NoticeLedger& ledger, std::uint32_t id, const std::string& owner);

// The key whose notice `id` is, as the current owner gave it.
std::optional<std::string> ledgerKey(const NoticeLedger& ledger, std::uint32_t id,
                                     const std::string& owner);

// The service has a new owner ("" when none): every id the old one gave is forgotten, never
// closed, since the new owner may give the same numbers to other programs' notices.
LedgerOutcome ledgerOwnerChanged(NoticeLedger& ledger, const std::string& owner);

}  // namespace zumi

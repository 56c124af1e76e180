// Which notification service id belongs to which notice, and what to do with the service's replies.
#include "model/NoticeLedger.h"

namespace zumi {

namespace {

// An empty owner accepts any sender, so the first successful reply can set the owner in
// ledgerReply.
bool ownedBy(const NoticeLedger& ledger, const std::string& owner) {
  return ledger.owner.empty() || ledger.owner == owner;
}

}  // namespace

// Posting a key again moves its wanted entry to the new token but leaves the older one in pending,
// so the older reply is still recognised and its notice closed. The shown id stays in ids until a
// reply replaces it.
NoticeSend ledgerPost(NoticeLedger& ledger, const std::string& key) {
  const std::uint64_t token = ++ledger.lastToken;
  ledger.pending[token] = key;
  ledger.wanted[key] = token;
  const auto shown = ledger.ids.find(key);
  return {.token = token, .replaces = shown == ledger.ids.end() ? 0 : shown->second};
}

LedgerOutcome ledgerWithdraw(NoticeLedger& ledger, const std::string& key) {
  LedgerOutcome outcome;
  // Only the wanted entry goes. The pending one must stay, since the id to close is not known
  // until the reply comes.
  ledger.wanted.erase(key);
  if (const auto shown = ledger.ids.find(key); shown != ledger.ids.end()) {
    outcome.close.push_back(shown->second);
    ledger.ids.erase(shown);
    outcome.gone.push_back(key);
  }
  return outcome;
}

LedgerOutcome ledgerReply(NoticeLedger& ledger, std::uint64_t token,
                          std::optional<std::uint32_t> id, const std::string& owner) {
  LedgerOutcome outcome;
  const auto post = ledger.pending.find(token);
  if (post == ledger.pending.end()) return outcome;
  // The key is copied because erasing the pending entry destroys the string it came from.
  const std::string key = post->second;
  ledger.pending.erase(post);
  const auto wanted = ledger.wanted.find(key);
  const bool isWanted = wanted != ledger.wanted.end() && wanted->second == token;
  if (isWanted) ledger.wanted.erase(wanted);

  if (!id.has_value()) {
    // A failed post leaves ids alone, so a notice shown earlier for this key can still be found
    // and withdrawn.
    if (isWanted) outcome.failed.push_back(key);
    return outcome;
  }
  if (!ownedBy(ledger, owner)) {
    // The service changed hands while this post was on its way.
    if (isWanted) outcome.gone.push_back(key);
    return outcome;
  }
  ledger.owner = owner;
  const auto shown = ledger.ids.find(key);
  if (!isWanted) {
    // If tokens 1 and 2 were posted for one key and token 1 gets id 5, id 5 is closed while
    // nothing is shown. If 5 is already the shown id, closing it would take down the live notice.
    if (shown == ledger.ids.end() || shown->second != *id) outcome.close.push_back(*id);
    return outcome;
  }
  // A service that gave a new id instead of replacing leaves the old notice up: it goes.
  if (shown != ledger.ids.end() && shown->second != *id) outcome.close.push_back(shown->second);
  ledger.ids[key] = *id;
  outcome.shown = key;
  return outcome;
}

LedgerOutcome ledgerOverdue(NoticeLedger& ledger, std::uint64_t token) {
  LedgerOutcome outcome;
  const auto post = ledger.pending.find(token);
  if (post == ledger.pending.end()) return outcome;
  const auto wanted = ledger.wanted.find(post->second);
  // A post that was withdrawn or replaced is not reported as failed. For one still wanted, just
  // the wanted entry is erased, so ledgerReply can match a late reply and close its id.
  if (wanted == ledger.wanted.end() || wanted->second != token) return outcome;
  ledger.wanted.erase(wanted);
  outcome.failed.push_back(post->second);
  return outcome;
}

LedgerOutcome ledgerClosed(NoticeLedger& ledger, std::uint32_t id, const std::string& owner) {
  LedgerOutcome outcome;
  // ledgerKey returns its own copy of the key, which stays valid after the entry is erased. An id
  // already removed by ledgerWithdraw finds no key, so its closing is not reported twice.
  const std::optional<std::string> key = ledgerKey(ledger, id, owner);
  if (!key) return outcome;
  ledger.ids.erase(*key);
  outcome.gone.push_back(*key);
  return outcome;
}

std::optional<std::string> ledgerKey(const NoticeLedger& ledger, std::uint32_t id,
                                     const std::string& owner) {
  // Unlike ownedBy, an unknown owner matches nobody here.
  if (ledger.owner.empty() || ledger.owner != owner) return std::nullopt;
  for (const auto& [key, shown] : ledger.ids) {
    if (shown == id) return key;
  }
  return std::nullopt;
}

LedgerOutcome ledgerOwnerChanged(NoticeLedger& ledger, const std::string& owner) {
  LedgerOutcome outcome;
  if (owner == ledger.owner) return outcome;
  // The keys are collected before the map is cleared. Pending posts are kept, so their replies are
  // still judged by owner in ledgerReply.
  for (const auto& [key, id] : ledger.ids) outcome.gone.push_back(key);
  ledger.ids.clear();
  ledger.owner = owner;
  return outcome;
}

}  // namespace zumi

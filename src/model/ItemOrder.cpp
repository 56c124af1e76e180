// Item order: localized name comparison, then folder order.
#include "model/ItemOrder.h"

#include <algorithm>
#include <numeric>

#include "text/Canonical.h"
#include "text/Collation.h"

namespace zumi {

namespace {

std::vector<std::size_t> sortedPositions(const std::vector<Item>& items) {
  std::vector<std::size_t> positions(items.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  std::stable_sort(positions.begin(), positions.end(),
                   [&](std::size_t a, std::size_t b) { return itemBefore(items[a], items[b]); });
  return positions;
}

}  // namespace

bool itemBefore(const Item& a, const Item& b) {
  const int byName = localizedStandardCompare(a.name, b.name);
  if (byName != 0) return byName < 0;
  return textLess(a.folder, b.folder);
}

void sortItems(std::vector<Item>& items) {
  std::stable_sort(items.begin(), items.end(), itemBefore);
}

void sortItems(std::vector<Item>& items, ItemOrderMemo& memo) {
  const std::vector<std::size_t>& positions = memo(sortedPositions, items);
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (const std::size_t position : positions) sorted.push_back(std::move(items[position]));
  items = std::move(sorted);
}

}  // namespace zumi

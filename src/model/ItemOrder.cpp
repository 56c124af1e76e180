// Item order: localized name comparison, then folder order.
#include "model/ItemOrder.h"

#include <algorithm>

#include "text/Canonical.h"
#include "text/Collation.h"

namespace zumi {

bool itemBefore(const Item& a, const Item& b) {
  const int byName = localizedStandardCompare(a.name, b.name);
  if (byName != 0) return byName < 0;
  return textLess(a.folder, b.folder);
}

std::vector<Item> sortedItems(std::vector<Item> items) {
  std::stable_sort(items.begin(), items.end(), itemBefore);
  return items;
}

}  // namespace zumi

// The strip's title laid out from the items: the "＋" entry, one piece per project that fits,
// the overflow entry, and where each entry and each icon sits.
#pragma once

#include <vector>

#include "model/Item.h"
#include "model/LabelMap.h"
#include "platform/TextMeasure.h"
#include "platform/Title.h"
#include "strip/IconRange.h"
#include "strip/Segment.h"

namespace zumi {

struct StripLayout {
  Title title;
  std::vector<Segment> segments;      // one per entry, tiling the title from 0
  std::vector<IconRange> iconRanges;  // one per shown icon, left to right
  double width = 0;                   // the drawn width of the whole title
  friend bool operator==(const StripLayout&, const StripLayout&) = default;
};

// Lays out `items` in order while they fit within `limit` points (the first one always does);
// the rest are summed up in an overflow entry "  +N  ". Labels come from `labels`, else the
// item's name; icons capture `reduceMotion` and `frame`.
StripLayout layoutStrip(const std::vector<Item>& items, const LabelMap& labels,
                        TextMeasure& measure, double limit, bool reduceMotion, long frame);

}  // namespace zumi

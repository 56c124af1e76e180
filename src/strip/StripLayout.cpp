// Laying out the strip's title and measuring its entries.
#include "strip/StripLayout.h"

#include <optional>
#include <string>

#include "strip/TitleText.h"

namespace zumi {

namespace {

constexpr double kPieceFontSize = 12;
// The two spaces that open a project piece, before its icon; two UTF-16 units.
constexpr const char* kPieceLead = "  ";
// Must equal the UTF-16 length of kPieceLead: the icon locations are computed from it, and
// withSpinnerFrame finds an icon only at its exact location.
constexpr std::size_t kPieceLeadLength = 2;

TextRun plusEntry() {
  return TextRun{"＋", 15, FontWeight::medium, ColorRole::label};
}

TextRun overflowEntry(std::size_t hidden) {
  return TextRun{"  +" + std::to_string(hidden) + "  ", kPieceFontSize, FontWeight::regular,
                 ColorRole::label};
}

// The icon must directly follow the lead run, as layoutStrip places its range there. A label found
// for the folder replaces the name even when it is empty.
Title piece(const Item& item, const LabelMap& labels, bool reduceMotion, long frame) {
  const FontWeight weight = item.focused ? FontWeight::semibold : FontWeight::regular;
  std::string text = item.minimized == true ? " ↘↖ " : " ";
  const auto label = labels.find(item.folder);
  text += label != labels.end() ? label->second : item.name;
  return Title{{TextRun{kPieceLead, kPieceFontSize, weight, std::nullopt},
                IconRun{item.status, reduceMotion, frame},
                TextRun{std::move(text), kPieceFontSize, weight, ColorRole::label}}};
}

}  // namespace

StripLayout layoutStrip(const std::vector<Item>& items, const LabelMap& labels,
                        TextMeasure& measure, double limit, bool reduceMotion, long frame) {
  StripLayout layout;
  layout.title.runs.push_back(plusEntry());
  layout.width = measure.width(layout.title);
  layout.segments.push_back(Segment{std::string(), 0, layout.width});
  for (std::size_t p = 0; p < items.size(); ++p) {
    const Item& item = items[p];
    Title next = piece(item, labels, reduceMotion, frame);
    // Where this entry starts, which is where the previous segment ended. With 150 here, a piece
    // 60 wide and a limit of 200, 210 is too much and the overflow entry follows; a sum of exactly
    // 200 still fits.
    const double before = layout.width;
    // The piece's own width is added to the title's; no room is kept for the overflow entry.
    if (measure.width(next) + before > limit && p > 0) {
      // The count includes the item that did not fit: with 5 items and p = 3 the entry reads "  +2
      // ".
      layout.title.runs.push_back(overflowEntry(items.size() - p));
      layout.width = measure.width(layout.title);
      layout.segments.push_back(Segment{std::nullopt, before, layout.width});
      break;
    }
    // Must come before the piece's runs are appended, while the title's length is still the
    // piece's start.
    layout.iconRanges.push_back(
        IconRange{utf16Length(layout.title) + kPieceLeadLength, 1, item.status});
    for (TitleRun& run : next.runs) layout.title.runs.push_back(std::move(run));
    // The whole title is measured again rather than adding up widths, so the segment's end agrees
    // with the width of the title as it now stands, and the next segment starts there.
    layout.width = measure.width(layout.title);
    layout.segments.push_back(Segment{item.folder, before, layout.width});
  }
  return layout;
}

}  // namespace zumi

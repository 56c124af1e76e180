// The texts that describe the strip to the pointer and to a screen reader.
#include "strip/StripDescription.h"

#include "model/Minimization.h"
#include "model/StatusText.h"

namespace zumi {

std::string stripToolTip(const std::vector<Item>& items, const std::string& dragKey) {
  std::string lines;
  for (const Item& item : items) {
    // Comparing addresses finds the first item by position, so equal items still get their
    // separator. This needs `item` to be a reference into the vector, not a copy.
    if (&item != &items.front()) lines += "\n\n";
    lines += item.name + " — " + state(item.status).text + minimizationSuffix(item.minimized) +
             "\n" + item.folder;
  }
  // With no items the heading and the hint remain, with both pairs of line breaks between them.
  return "＋ — Новый проект\n\n" + lines +
         "\n\nКлик по названию — перейти; правый клик — все проекты; " + dragKey +
         " + перетаскивание — вся полоска";
}

std::string stripAccessibilityLabel(const std::vector<Item>& items) {
  std::string parts;
  for (const Item& item : items) {
    if (&item != &items.front()) parts += "; ";
    parts += item.name + ", " + state(item.status).text + minimizationSuffix(item.minimized);
  }
  // The "; " here is fixed, so an empty list leaves it at the end of the label.
  return "Новый проект; " + parts;
}

}  // namespace zumi

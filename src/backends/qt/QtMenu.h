// A QMenu built from a menu model, knowing which row each of its actions stands for.
#pragma once

#include <QMenu>
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "platform/MenuModel.h"

namespace zumi {

// A title as menus and buttons show it: "&" stands for itself, not for a shortcut letter.
QString literalText(const std::string& title);

// A title as a menu row shows it: literalText's form, with each tab shown as a space (a tab
// would start the row's shortcut column).
QString menuRowText(const std::string& title);

// The title a menu or button shows, back from literalText's form.
QString readableText(QString shown);

class QtMenu {
 public:
  // Separators, disabled rows, check marks for checked rows, tool tips, and submenus for rows
  // that have them; rows keep the model's order.
  explicit QtMenu(const MenuModel& model, QWidget* parent = nullptr);
  QtMenu(const QtMenu&) = delete;
  QtMenu& operator=(const QtMenu&) = delete;

  QMenu& menu() { return *menu_; }
  // The row behind `action` (of this menu or a submenu); null for anything else.
  const MenuRow* rowFor(const QAction* action) const;

 private:
  void addRows(QMenu& menu, const std::vector<MenuRow>& rows);

  MenuModel model_;  // the rows the actions point into; never changed
  std::unique_ptr<QMenu> menu_;
  std::map<const QAction*, const MenuRow*> rows_;
};

}  // namespace zumi

// A QMenu built from a menu model, knowing which row each of its actions stands for.
#include "backends/qt/QtMenu.h"

#include "backends/qt/QtPlainText.h"

namespace zumi {

// "Save & Quit" becomes "Save && Quit", which Qt displays with a single ampersand.
QString literalText(const std::string& title) {
  return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString menuRowText(const std::string& title) {
  return literalText(title).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QString readableText(QString shown) {
  return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QtMenu::QtMenu(const MenuModel& model, QWidget* parent)
    : model_(model), menu_(std::make_unique<QMenu>(parent)) {
  // Rows are taken from the member copy, not the argument, because `rows_` keeps pointers into
  // them for as long as the menu lives.
  addRows(*menu_, model_.rows);
}

// Separators are never entered in the map, so they give null too.
const MenuRow* QtMenu::rowFor(const QAction* action) const {
  const auto found = rows_.find(action);
  return found == rows_.end() ? nullptr : found->second;
}

void QtMenu::addRows(QMenu& menu, const std::vector<MenuRow>& rows) {
  menu.setToolTipsVisible(true);
  for (const MenuRow& row : rows) {
    if (row.separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = nullptr;
    if (row.submenu.empty()) {
      QString text = menuRowText(row.title);
      // Qt shows what follows a tab in the shortcut column.
      if (!row.shortcut.empty()) text += QLatin1Char('\t') + literalText(row.shortcut);
      action = menu.addAction(text);
    } else {
      QMenu* submenu = menu.addMenu(menuRowText(row.title));
      addRows(*submenu, row.submenu);
      // A submenu's row is represented by the action that opens it, so the state set below applies
      // to that entry.
      action = submenu->menuAction();
    }
    action->setEnabled(row.enabled);
    if (!row.toolTip.empty()) action->setToolTip(toolTipText(row.toolTip));
    if (row.checked || row.checkable) {
      // Has to come before setChecked, which has no effect on an action that is not checkable.
      action->setCheckable(true);
      action->setChecked(row.checked);
    }
    rows_[action] = &row;
  }
}

}  // namespace zumi

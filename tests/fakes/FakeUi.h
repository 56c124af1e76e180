// Alerts, menus, the creation form and the folder chooser, scripted by the test.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace zumi::fake {

// Answers alerts, menus, popovers and folder requests at once, without waiting for a user. Each
// request is recorded, and menus and folder requests then take one answer from the front of a
// queue the test filled beforehand; an empty queue acts like a user who cancels. makePopover
// builds a FakePopover whose controls start from the form's elements, gives it to the caller and
// keeps a plain pointer, so the test can read and change the controls the program works with.
class FakeControl : public PopUpButtonView {
 public:
  void setEnabled(bool on) override { enabled = on; }
  bool isEnabled() override { return enabled; }
  std::string text() override { return value; }
  void setText(const std::string& text) override { value = text; }
  void setToolTip(const std::string& text) override { toolTip = text; }
  void setItemTitle(int index, const std::string& title) override { itemTitles[index] = title; }
  void selectItem(int index) override { selected = index; }

  bool enabled = true;
  std::string value;
  std::string toolTip;
  std::map<int, std::string> itemTitles;
  std::optional<int> selected;
};

class FakePopover final : public Popover {
 public:
  FakePopover(CreationForm shownForm, PopoverActions popoverActions)
      : form(std::move(shownForm)), actions(std::move(popoverActions)) {
    for (const FormElement& element : form.elements) {
      FakeControl* control = controlFor(element.control);
      // Elements marked FormControl::none have no control to fill and remain only in form.
      if (control == nullptr) continue;
      // Copies the starting state; later changes reach the control, while form keeps what was
      // first requested.
      control->enabled = element.enabled;
      control->value = element.text;
      control->toolTip = element.toolTip;
    }
  }
  bool isShown() override { return shown; }
  void show(Button&, Rect at) override {
    shown = true;
    anchor = at;
    ++showings;
  }
  void close() override {
    shown = false;
    // Counts calls, not transitions: closing a hidden popover adds one too.
    ++closings;
  }
  void setBehavior(PopoverBehavior value) override { popoverBehavior = value; }
  PopoverBehavior behavior() override { return popoverBehavior; }
  PopUpButtonView* parentButton() override { return &parent; }
  FormControlView* nameField() override { return &name; }
  FormControlView* creationMessage() override { return &message; }
  FormControlView* createButton() override { return &create; }

  FakeControl* controlFor(FormControl control) {
    switch (control) {
      case FormControl::parentButton:
        return &parent;
      case FormControl::nameField:
        return &name;
      case FormControl::creationMessage:
        return &message;
      case FormControl::createButton:
        return &create;
      case FormControl::none:
        return nullptr;
    }
    // Reached only by a value outside the listed enumerators.
    return nullptr;
  }

  CreationForm form;
  PopoverActions actions;
  bool shown = false;
  int showings = 0;
  int closings = 0;
  std::optional<Rect> anchor;
  PopoverBehavior popoverBehavior = PopoverBehavior::transient;
  FakeControl parent, name, message, create;
};

class FakeUi final : public Ui {
 public:
  void alert(const std::string& informative) override {
    alerts.push_back(informative);
    // The alert is already in alerts here, so the callback can inspect it.
    if (duringAlert) duringAlert();
  }
  void popUpMenu(const MenuModel& menu, Button&,
                 std::function<void(const MenuRow&)> chosen) override {
    menus.push_back(menu);
    if (!menuChoices.empty()) {
      std::function<std::optional<MenuRow>(const MenuModel&)> choose = menuChoices.front();
      // Removed before it runs, so a menu opened from within chosen takes the next queued choice.
      menuChoices.pop_front();
      // A choice that returns nullopt is used up without calling chosen, like a dismissed menu.
      if (std::optional<MenuRow> row = choose(menu)) chosen(*row);
    }
  }
  std::unique_ptr<Popover> makePopover(const CreationForm& form, PopoverActions actions) override {
    auto popover = std::make_unique<FakePopover>(form, std::move(actions));
    popovers.push_back(popover.get());
    return popover;
  }
  std::optional<std::string> chooseFolder(const std::string& title,
                                          const std::string& prompt) override {
    chooserRequests.push_back({title, prompt});
    if (folderAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
  }

  // Chooses the first row whose title is `title` (searching submenus) when the next menu opens.
  void chooseNextMenuRow(const std::string& title) {
    // The title is captured by value because the lambda runs after this call has returned.
    menuChoices.push_back([title](const MenuModel& menu) { return find(menu.rows, title); });
  }
  static std::optional<MenuRow> find(const std::vector<MenuRow>& rows, const std::string& title) {
    for (const MenuRow& row : rows) {
      if (!row.separator && row.title == title) return row;
      // Depth first: a match inside this row's submenu wins over a later row at the same level.
      // For rows A (with submenu X) and X, searching for X returns the one under A.
      if (std::optional<MenuRow> inner = find(row.submenu, title)) return inner;
    }
    return std::nullopt;
  }

  FakePopover* lastPopover() { return popovers.empty() ? nullptr : popovers.back(); }

  std::vector<std::string> alerts;
  std::function<void()> duringAlert;  // runs while the alert is "up"
  std::vector<MenuModel> menus;
  std::deque<std::function<std::optional<MenuRow>(const MenuModel&)>> menuChoices;
  std::vector<FakePopover*> popovers;  // owned by the controller; valid while it keeps them
  std::vector<std::pair<std::string, std::string>> chooserRequests;
  std::deque<std::optional<std::string>> folderAnswers;
};

}  // namespace zumi::fake

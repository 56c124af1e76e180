// The creation form's layout, texts and initial states.
#include "creation/CreationFormModel.h"

#include "creation/ParentChooser.h"

namespace zumi {

namespace {

// Builds the form as plain data with fixed frames, without creating any controls. Two helpers fill
// in the common fields, and `creationForm` sets the rest from whether a window was given and which
// catalog groups it carries. The create button uses one text both as its image description and as
// its accessibility label.
constexpr const char* kCreateLabel = "Создать проект и открыть новое окно";

FormElement element(FormElementKind kind, FormControl control, Rect frame) {
  FormElement made;
  made.kind = kind;
  made.control = control;
  made.frame = frame;
  return made;
}

FormElement label(Rect frame, std::string text) {
  FormElement made = element(FormElementKind::label, FormControl::none, frame);
  made.text = std::move(text);
  return made;
}

}  // namespace

CreationForm creationForm(const std::optional<WindowEntry>& window) {
  const bool found = window.has_value();
  std::vector<CatalogGroup> groups;
  // Without a window, a desktop or creation the groups stay empty, and the chooser is left with
  // its placeholder and the row for another folder.
  if (window && window->desktop && window->desktop->creation) {
    groups = window->desktop->creation->groups;
  }

  // Frames are x, y, width, height with y growing upwards: the title starts at 210, above the
  // other rows, and ends at 232 of the form's 246.
  FormElement title = label({18, 210, 384, 22}, "Новый проект");
  title.fontSize = 15;
  title.weight = FontWeight::bold;

  FormElement chooser =
      element(FormElementKind::popUpButton, FormControl::parentButton, {15, 145, 390, 30});
  chooser.accessibilityLabel = "Каталог для нового проекта";
  chooser.menu = parentChooserMenu(groups);

  FormElement name = element(FormElementKind::textField, FormControl::nameField, {18, 85, 384, 26});
  name.placeholder = "Название проекта (папки)";
  name.accessibilityLabel = "Название нового проекта";

  // Ends at x 352 (18 + 334), leaving 5 before the create button at 357, whose right edge at 402
  // lines up with the name field's.
  FormElement message =
      element(FormElementKind::wrappingLabel, FormControl::creationMessage, {18, 12, 334, 62});
  message.text = found ? "Папка откроется в новом окне VS Code."
                       : "Нет подключённого окна новой версии. Перезапустите окно VS Code.";
  message.fontSize = 11;
  message.color = ColorRole::secondaryLabel;

  FormElement create =
      element(FormElementKind::pushButton, FormControl::createButton, {357, 30, 45, 32});
  create.image = "plus.rectangle.on.folder";
  create.imageDescription = kCreateLabel;
  create.bezelStyle = 1;
  create.toolTip = "Создать проект и открыть новое окно (Enter)";
  create.accessibilityLabel = kCreateLabel;
  create.enabled = found;

  CreationForm form;
  form.width = 420;
  form.height = 246;
  form.elements = {title,   label({18, 177, 384, 22}, "Куда"),
                   chooser, label({18, 116, 384, 22}, "Название"),
                   name,    message,
                   create};
  return form;
}

}  // namespace zumi

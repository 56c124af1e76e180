// The creation form as a plain value: its elements with frames, texts and states.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/MenuModel.h"
#include "platform/Title.h"

namespace zumi {

enum class FormElementKind { label, wrappingLabel, popUpButton, textField, pushButton };

// The four controls the controller talks to after the form is shown.
enum class FormControl { none, parentButton, nameField, creationMessage, createButton };

struct FormElement {
  FormElementKind kind = FormElementKind::label;
  FormControl control = FormControl::none;
  Rect frame;  // origin at the lower left of the content view
  std::string text;
  std::optional<double> fontSize;  // absent: the default label font
  FontWeight weight = FontWeight::regular;
  std::optional<ColorRole> color;
  std::string placeholder;
  std::string accessibilityLabel;
  std::string toolTip;
  std::string image;             // a symbol name for the push button
  std::string imageDescription;  // its accessibility description
  int bezelStyle = 0;
  bool enabled = true;
  MenuModel menu;  // the pop-up button's items
  friend bool operator==(const FormElement&, const FormElement&) = default;
};

struct CreationForm {
  double width = 420;
  double height = 246;
  std::vector<FormElement> elements;
  friend bool operator==(const CreationForm&, const CreationForm&) = default;
};

}  // namespace zumi

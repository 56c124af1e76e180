// The status item on Qt: owns the strip window and keeps its position in the user defaults.
#pragma once

#include <QPointer>
#include <string>

#include "backends/qt/QtDefaults.h"
#include "backends/qt/QtStripWindow.h"
#include "platform/StatusBar.h"

namespace zumi {

// The position a strip takes when the defaults hold none that is a number.
inline constexpr double kDefaultStripPosition = 60;

// The defaults key of a status item's position.
std::string positionKey(const std::string& autosaveName);

class QtStatusItem final : public StatusItem {
 public:
  // A visible strip at the position remembered under `autosaveName`; `defaults` must outlive it.
  QtStatusItem(QtDefaults& defaults, const std::string& autosaveName);
  ~QtStatusItem() override;
  QtStatusItem(const QtStatusItem&) = delete;
  QtStatusItem& operator=(const QtStatusItem&) = delete;

  bool isVisible() override;
  void setVisible(bool visible) override;
  void setLength(double length) override;
  Button* button() override;

  QtStripWindow* stripWindow() { return window_.data(); }

 private:
  QPointer<QtStripWindow> window_;
};

}  // namespace zumi

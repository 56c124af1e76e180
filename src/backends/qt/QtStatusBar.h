// The status bar on Qt: creates and removes strip windows on the primary screen.
#pragma once

#include "backends/qt/QtDefaults.h"
#include "platform/StatusBar.h"

namespace zumi {

class QtStatusBar final : public StatusBar {
 public:
  // `defaults` hold the strips' positions and must outlive every item.
  explicit QtStatusBar(QtDefaults& defaults) : defaults_(defaults) {}
  std::unique_ptr<StatusItem> create(const std::string& autosaveName) override;
  void remove(std::unique_ptr<StatusItem> item) override;
  std::optional<double> mainScreenWidth() override;

 private:
  QtDefaults& defaults_;
};

}  // namespace zumi

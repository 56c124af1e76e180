// The modal dialogs: the alert and the folder chooser, built ready to run.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <memory>
#include <optional>
#include <string>

namespace zumi {

// Titled "Zumistrip", message "Zumistrip", `informative` below, one button "Понятно".
std::unique_ptr<QMessageBox> makeAlert(const std::string& informative);

// A directory chooser titled `title` whose accept button reads `prompt`; files cannot be
// chosen, nor several directories.
std::unique_ptr<QFileDialog> makeFolderDialog(const std::string& title, const std::string& prompt);

// The directory a finished chooser gives: absent when it was cancelled.
std::optional<std::string> chosenFolder(const QFileDialog& dialog);

// Runs `dialog` application-modally in front of every other window; returns its result code.
int runInFront(QDialog& dialog);

}  // namespace zumi

// The modal dialogs: the alert and the folder chooser, built ready to run.
#include "backends/qt/QtDialogs.h"

#include <QPushButton>
#include <QStringList>

#include "backends/qt/QtPlainText.h"

namespace zumi {

// Builders return a configured dialog that the caller owns and has not yet been shown.
// `runInFront` shows it and blocks in a nested event loop until it closes; `chosenFolder` then
// reads the folder dialog's result, so it belongs after that run.
std::unique_ptr<QMessageBox> makeAlert(const std::string& informative) {
  auto box = std::make_unique<QMessageBox>();
  box->setWindowTitle(QStringLiteral("Zumistrip"));
  box->setIcon(QMessageBox::Warning);
  box->setText(QStringLiteral("Zumistrip"));
  box->setInformativeText(literalRichText(informative));
  box->setTextFormat(Qt::PlainText);
  QPushButton* ok = box->addButton(QStringLiteral("Понятно"), QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  // Escape and closing the window give the same answer as the button.
  box->setEscapeButton(ok);
  return box;
}

std::unique_ptr<QFileDialog> makeFolderDialog(const std::string& title, const std::string& prompt) {
  auto dialog = std::make_unique<QFileDialog>();
  dialog->setWindowTitle(QString::fromStdString(title));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(prompt));
  return dialog;
}

std::optional<std::string> chosenFolder(const QFileDialog& dialog) {
  if (dialog.result() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  // An accepted dialog can still yield no usable path; that counts as no choice.
  if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

int runInFront(QDialog& dialog) {
  // Modality and flags are set before `show`, since Qt applies a modality change only when the
  // window is next shown.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  return dialog.exec();
}

}  // namespace zumi

// The alert and the folder chooser, as built before they run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include "backends/qt/QtDialogs.h"

namespace zumi {
namespace {

// Messages carry paths and error texts: they are shown as they are, never as markup.
TEST(Alert, ShowsTheProgramsNameTheMessageAndOneButton) {
  const auto box = makeAlert("Не удалось сохранить выключение: <b>диск</b> полон");
  EXPECT_EQ(box->windowTitle(), "Zumistrip");
  EXPECT_EQ(box->text(), "Zumistrip");
  // The informative text is read back as a rich-text label would read it. Escaped tags return as
  // the literal "<b>диск</b>", while raw tags would be consumed by setHtml and leave only "диск",
  // so the comparison fails if the escaping is lost.
  QTextDocument shown;
  shown.setHtml(box->informativeText());
  EXPECT_EQ(shown.toPlainText(), "Не удалось сохранить выключение: <b>диск</b> полон");
  // The size is asserted rather than expected because front() on an empty list is undefined.
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), "Понятно");
  EXPECT_EQ(box->defaultButton(), box->buttons().front());
}

TEST(FolderDialog, ChoosesOneDirectoryWithTheGivenTitleAndPrompt) {
  const auto dialog = makeFolderDialog("Куда создать новый проект", "Выбрать");
  EXPECT_EQ(dialog->windowTitle(), "Куда создать новый проект");
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Выбрать");
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
}

TEST(FolderDialog, AnAcceptedChooserGivesTheChosenDirectory) {
  QTemporaryDir parent;
  ASSERT_TRUE(parent.isValid());
  // The folder has to exist on disk before the chooser is accepted: in Directory mode QFileDialog
  // does not accept a name that is no existing directory.
  ASSERT_TRUE(QDir(parent.path()).mkdir("Проекты"));
  const QString chosen = parent.path() + "/Проекты";
  const auto dialog = makeFolderDialog("t", "p");
  dialog->setDirectory(parent.path());
  dialog->selectFile(chosen);
  // QFileDialog makes accept() protected, while QDialog declares it as a public virtual slot. The
  // call through the base reference still reaches QFileDialog's own override.
  static_cast<QDialog&>(*dialog).accept();  // as the accept button does
  EXPECT_EQ(chosenFolder(*dialog), chosen.toStdString());
}

TEST(FolderDialog, ACancelledChooserGivesNothing) {
  const auto dialog = makeFolderDialog("t", "p");
  dialog->setDirectory(QDir::tempPath());
  dialog->reject();
  // A cancelled chooser still has a current directory, so the result must come from the rejection
  // and not from the selection.
  EXPECT_EQ(chosenFolder(*dialog), std::nullopt);
}

}  // namespace
}  // namespace zumi

// The create button's picture: the theme's new-folder icon, else a drawn folder with a plus.
#pragma once

#include <QIcon>

namespace zumi {

// A folder outline with a plus sign, drawn as vectors at whatever size it is shown.
QIcon drawnFolderPlusIcon();

// The theme's "folder-new", else its "list-add", else the drawn folder with a plus.
QIcon createProjectIcon();

}  // namespace zumi

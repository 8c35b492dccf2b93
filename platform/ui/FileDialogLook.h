#pragma once
// Window-layer internal: what every file dialog of the program shares.
#include "platform/core/FileDialog.h"

class QFileDialog;

// Qt's own dialog rather than the desktop's, since only it follows the program's language; opened
// in the request's first folder, with the modification dates written as the program's locale
// writes them (Qt's file list would go by the system's locale), the kinds of entry in Japanese
// and the sizes and kinds never cut off.
void PrepareFileDialog(QFileDialog* dialog, const FileDialogRequest& r);

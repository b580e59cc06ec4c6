/*
 * Runs the system file dialog that RunDialog picks, with the flags DialogFlags adds, and on
 * success copies the chosen name into FileName.
 */
#include "platform/ui/PictureDialogs.h"

bool TOpenPictureDialog::Execute(HWND ownerWindow) {
  // The system takes the filter's parts zero-separated, ended by two zeros.
  String pairs = filter_;
  for (char& c : pairs)
    if (c == '|') c = '\0';
  pairs += String(2, '\0');
  char file[MAX_PATH] = {};
  // Copying at most MAX_PATH - 1 bytes leaves the zero-filled buffer's last byte to end the name.
  fileName_.copy(file, MAX_PATH - 1);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ownerWindow;
  dialog.lpstrFilter = pairs.c_str();
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
  dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | DialogFlags();
  if (!RunDialog(dialog)) return false;
  fileName_ = file;
  return true;
}

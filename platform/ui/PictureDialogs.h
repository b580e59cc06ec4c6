// The system's file dialogs that pick a picture file: the open dialog asks
// for a file that exists, the save dialog for a name and, when the file is
// there already, whether to replace it.
#pragma once

#include "platform/Components.h"

#include <windows.h>
#include <commdlg.h>

class TOpenPictureDialog : public TComponent {
 public:
  explicit TOpenPictureDialog(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TOpenPictureDialog"; }

  // Pairs of a description and its masks, each part ended by "|":
  // "Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*".
  const String& Filter() const { return filter_; }
  void SetFilter(const String& value) { filter_ = value; }
  // Added to a name typed without an extension; none when empty.
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& value) { defaultExt_ = value; }
  // The file chosen, and the one the dialog starts with.
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& value) { fileName_ = value; }

  // Runs the dialog modally over ownerWindow; true when a file was chosen.
  bool Execute(HWND ownerWindow = nullptr);

 protected:
  virtual DWORD DialogFlags() const { return OFN_FILEMUSTEXIST; }
  virtual BOOL RunDialog(OPENFILENAMEA& dialog) { return GetOpenFileNameA(&dialog); }

 private:
  String filter_;
  String defaultExt_;
  String fileName_;
};

class TSavePictureDialog : public TOpenPictureDialog {
 public:
  using TOpenPictureDialog::TOpenPictureDialog;
  const char* ClassName() const override { return "TSavePictureDialog"; }

 protected:
  DWORD DialogFlags() const override { return OFN_OVERWRITEPROMPT; }
  BOOL RunDialog(OPENFILENAMEA& dialog) override { return GetSaveFileNameA(&dialog); }
};

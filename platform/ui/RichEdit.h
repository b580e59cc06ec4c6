// The rich edit: a memo over the system's rich edit control, whose content
// goes in and out through streams as rich text (RTF) or plain text.
//
// The first window loads a rich-edit library, the newest that loads of
// Msftedit.dll, Riched20.dll and Riched32.dll, and takes the newest window
// class that the system knows from RichEditClass down: "RICHEDIT20A"
// (version 200, paragraphs end in CR) or "RICHEDIT" (version 100, CR LF).
// A library that registers neither class (Msftedit.dll registers only its
// own) leaves the search to the next one. The libraries stay loaded for
// the life of the program.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Conversion.h"
#include "platform/Streams.h"
#include "platform/ui/Memo.h"

enum TRichEditClass { recRichEdit10, recRichEdit20 };

struct TRichEditWindowClass {
  const char* Name;
  int Version;
};
// The newest window class the system knows from newest down, loading the
// libraries as the file's comment says. Raises EOutOfResources "Cannot
// load a RichEdit library" when none is found.
TRichEditWindowClass FindRichEditWindowClass(HINSTANCE instance, TRichEditClass newest);
// One stream message to a rich edit window with its format (SF_RTF,
// SF_TEXT... with their SFF_ flags), the bytes going through converter
// (unchanged without one): false when the control, the stream or the
// converter reported an error. A stream or converter that raises ends the
// transfer with an error.
bool RichEditStreamIn(HWND window, TStream& stream, UINT format, TConversion* converter = nullptr);
bool RichEditStreamOut(HWND window, TStream& stream, UINT format, TConversion* converter = nullptr);

class TCustomRichEdit : public TCustomMemo {
 public:
  explicit TCustomRichEdit(TComponent* owner);
  const char* ClassName() const override { return "TCustomRichEdit"; }

  // The newest window class to use; changing it remakes the window.
  TRichEditClass RichEditClass() const { return richEditClass_; }
  void SetRichEditClass(TRichEditClass value);
  // 100 or 200: the version of the window class in use, or before the
  // first window, of the class the window will be made with.
  int Version() const;
  // Streams carry plain text instead of rich text.
  bool PlainText() const { return plainText_; }
  void SetPlainText(bool value) { plainText_ = value; }

  // Replaces the content with the stream's, from its position on: rich
  // text, or plain text with PlainText; a stream that is no rich text loads
  // as plain text. Raises EOutOfResources "Failed to Load Stream".
  void LoadFromStream(TStream& stream);
  // Writes the content, as rich text or with PlainText as plain text.
  // Raises EOutOfResources "Failed to Save Stream".
  void SaveToStream(TStream& stream);
  // One stream message with its format (SF_RTF, SF_TEXT... with their SFF_
  // flags): false when the control or the stream reported an error. A
  // stream that raises ends the transfer with an error.
  bool StreamIn(TStream& stream, UINT format);
  bool StreamOut(TStream& stream, UINT format);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // The content survives the window's re-creation, formatting included.
  void DestroyWnd() override;
  // Loads the library and makes params a subclass of the window class, as
  // the file's comment says; version becomes the class's. Raises
  // EOutOfResources "Cannot load a RichEdit library" when none is found.
  virtual void CreateRichEditSubClass(TCreateParams& params, int& version);

 private:
  UINT StreamFormat() const;

  TRichEditClass richEditClass_ = recRichEdit20;
  bool plainText_ = false;
  int version_ = 0;
  // The content while the window is remade.
  std::vector<uint8_t> saved_;
  bool holdsSaved_ = false;
};

class TRichEdit : public TCustomRichEdit {
 public:
  explicit TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}
  const char* ClassName() const override { return "TRichEdit"; }
};

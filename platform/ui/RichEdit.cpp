#include "platform/ui/RichEdit.h"

#include <richedit.h>

#include <iterator>

namespace {

// Searched from the first to the last.
constexpr const char* kLibraryNames[] = {"Msftedit.dll", "Riched20.dll", "Riched32.dll"};

// By TRichEditClass.
constexpr TRichEditWindowClass kWindowClasses[] = {{"RICHEDIT", 100}, {"RICHEDIT20A", 200}};

// The libraries loaded so far. They are never freed: a window made with
// one may outlive any object that would free it at the program's end.
class TRichEditLibraries {
 public:
  bool Empty() const { return !loadedAny_; }
  // Loads the next library of the list that loads; false when none is left.
  bool LoadNext() {
    while (next_ < std::size(kLibraryNames))
      if (LoadLibraryA(kLibraryNames[next_++])) return loadedAny_ = true;
    return false;
  }

 private:
  size_t next_ = 0;
  bool loadedAny_ = false;
};

TRichEditLibraries& Libraries() {
  static TRichEditLibraries libraries;
  return libraries;
}

// The transfer's side of the stream messages: the control's buffer from or
// to the stream, through the transfer's converter. An exception may not
// cross the control's frames: it ends the transfer with an error (1
// reading, 2 writing).
struct TStreamTransfer {
  TStream* Stream;
  TConversion* Converter;
};

DWORD CALLBACK ReadFromStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* transfer = reinterpret_cast<TStreamTransfer*>(cookie);
  try {
    *done = transfer->Converter->ConvertReadStream(*transfer->Stream, buffer, count);
    return 0;
  } catch (...) {
    *done = 0;
    return 1;
  }
}

DWORD CALLBACK WriteToStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* transfer = reinterpret_cast<TStreamTransfer*>(cookie);
  try {
    *done = transfer->Converter->ConvertWriteStream(*transfer->Stream, buffer, count);
    return 0;
  } catch (...) {
    *done = 0;
    return 2;
  }
}

// Sends one stream message; without a converter the bytes pass unchanged.
bool StreamMessage(HWND window, UINT message, TStream& stream, UINT format, TConversion* converter,
                   EDITSTREAMCALLBACK callback) {
  TConversion passThrough;
  TStreamTransfer transfer{&stream, converter ? converter : &passThrough};
  EDITSTREAM edit{DWORD_PTR(&transfer), 0, callback};
  SendMessageA(window, message, format, LPARAM(&edit));
  return edit.dwError == 0;
}

}  // namespace

TCustomRichEdit::TCustomRichEdit(TComponent* owner) : TCustomMemo(owner) {}

void TCustomRichEdit::SetRichEditClass(TRichEditClass value) {
  if (richEditClass_ == value) return;
  richEditClass_ = value;
  RecreateWnd();
}

TRichEditWindowClass FindRichEditWindowClass(HINSTANCE instance, TRichEditClass newest) {
  TRichEditLibraries& libraries = Libraries();
  if (libraries.Empty() && !libraries.LoadNext()) throw EOutOfResources("Cannot load a RichEdit library");
  for (;;) {
    WNDCLASSA known{};
    for (int c = newest; c >= recRichEdit10; --c)
      if (GetClassInfoA(instance, kWindowClasses[c].Name, &known)) return kWindowClasses[c];
    if (!libraries.LoadNext()) throw EOutOfResources("Cannot load a RichEdit library");
  }
}

int TCustomRichEdit::Version() const {
  if (HandleAllocated()) return version_;
  return FindRichEditWindowClass(GetModuleHandleA(nullptr), richEditClass_).Version;
}

void TCustomRichEdit::CreateRichEditSubClass(TCreateParams& p, int& version) {
  const TRichEditWindowClass found = FindRichEditWindowClass(p.WindowClass.hInstance, richEditClass_);
  CreateSubClass(p, found.Name);
  version = found.Version;
}

void TCustomRichEdit::CreateParams(TCreateParams& p) {
  TCustomMemo::CreateParams(p);
  CreateRichEditSubClass(p, version_);
  p.WindowClass.style |= CS_HREDRAW | CS_VREDRAW;
  // Our class takes the system class's window extra bytes: one of ours per
  // system class.
  if (version_ == 100) p.WinClassName += "10";
}

void TCustomRichEdit::CreateWnd() {
  TCustomMemo::CreateWnd();
  if (MaxLength() == 0) SendMessageA(Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  SendMessageA(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
  if (!holdsSaved_) return;
  TMemoryStream saved;
  saved.Write(saved_.data(), int64_t(saved_.size()));
  saved.SetPosition(0);
  StreamIn(saved, StreamFormat());
  saved_.clear();
  holdsSaved_ = false;
}

void TCustomRichEdit::DestroyWnd() {
  TMemoryStream content;
  holdsSaved_ = StreamOut(content, StreamFormat());
  saved_ = content.Bytes();
  TCustomMemo::DestroyWnd();
}

UINT TCustomRichEdit::StreamFormat() const { return plainText_ ? SF_TEXT : SF_RTF; }

bool RichEditStreamIn(HWND window, TStream& stream, UINT format, TConversion* converter) {
  return StreamMessage(window, EM_STREAMIN, stream, format, converter, ReadFromStream);
}

bool RichEditStreamOut(HWND window, TStream& stream, UINT format, TConversion* converter) {
  return StreamMessage(window, EM_STREAMOUT, stream, format, converter, WriteToStream);
}

bool TCustomRichEdit::StreamIn(TStream& stream, UINT format) { return RichEditStreamIn(Handle(), stream, format); }
bool TCustomRichEdit::StreamOut(TStream& stream, UINT format) { return RichEditStreamOut(Handle(), stream, format); }

void TCustomRichEdit::LoadFromStream(TStream& stream) {
  const int64_t start = stream.Position();
  const UINT format = StreamFormat();
  if (StreamIn(stream, format)) return;
  // Rich text that does not parse loads as what it is: plain text.
  if (format == SF_RTF) {
    stream.SetPosition(start);
    if (StreamIn(stream, SF_TEXT)) return;
  }
  throw EOutOfResources("Failed to Load Stream");
}

void TCustomRichEdit::SaveToStream(TStream& stream) {
  if (!StreamOut(stream, StreamFormat())) throw EOutOfResources("Failed to Save Stream");
}

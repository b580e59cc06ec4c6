#include "editors_ext/vxRichEdit.h"

#include <richedit.h>

#include <algorithm>
#include <vector>

#include "editors/vxEditConsts.h"
#include "editors/vxEditErrors.h"
#include "editors/vxEditUtils.h"
#include "editors/vxExtEditConsts.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MdiForms.h"
#include "platform/ui/OleForm.h"

using Microsoft::WRL::ComPtr;

// The events the rich edit reports to its parent: changes, keys, size
// requests, selection, protected text, input language and IME, object
// positions and links.
constexpr LPARAM kRichEditEventMask =
    ENM_CHANGE | ENM_KEYEVENTS | ENM_REQUESTRESIZE | ENM_SELCHANGE | ENM_PROTECTED | 0x00800000 /* IME change */ |
    0x01000000 /* language change */ | 0x02000000 /* object positions */ | ENM_LINK;
static_assert(kRichEditEventMask == 0x07AD0001);

// --- Module ------------------------------------------------------------------------------

namespace {

// The module's two hidden rich edits: one renders off screen, one turns
// rich text into plain text. Made on first use, freed at module end.
struct THiddenRichEdits {
  std::unique_ptr<TvxRichInnerEdit> Paint, Convert;
};

THiddenRichEdits& HiddenRichEdits() {
  static THiddenRichEdits helpers;
  return helpers;
}

std::unique_ptr<TvxRichInnerEdit> CreateHiddenRichEdit() {
  auto edit = std::make_unique<TvxRichInnerEdit>(nullptr);
  edit->SetParentWindow(vxGetMessageWindow()->Handle());
  edit->HandleNeeded();
  SendMessageA(edit->Handle(), EM_SETEVENTMASK, 0, 0);
  return edit;
}

TvxRichInnerEdit& HiddenRichEdit(std::unique_ptr<TvxRichInnerEdit>& slot) {
  if (!slot) slot = CreateHiddenRichEdit();
  return *slot;
}

// The converter classes by file extension, looked up from the first: those
// registered, then the two the module starts with, of which "txt" is the
// default.
struct TConversionFormat {
  String Extension;
  const TConversionClass* ConversionClass;
};

std::vector<TConversionFormat>& ConversionFormats() {
  static std::vector<TConversionFormat> formats{{"txt", TConversion::ClassInfo()}, {"rtf", TConversion::ClassInfo()}};
  return formats;
}

constexpr size_t kBuiltInConversionFormats = 2;

const TConversionClass* ConversionClassOf(const String& fileName) {
  const std::vector<TConversionFormat>& formats = ConversionFormats();
  String extension = ExtractFileExt(fileName);
  if (!extension.empty()) extension.erase(0, 1);
  extension = LowerCase(extension);
  for (const TConversionFormat& format : formats)
    if (format.Extension == extension) return format.ConversionClass;
  return formats[formats.size() - kBuiltInConversionFormats].ConversionClass;
}

TvxRichEditClipboardFormats& ClipboardFormats() {
  static TvxRichEditClipboardFormats formats;
  return formats;
}

String WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  String text(size_t(std::max(length, 0)), '\0');
  if (length > 0) text.resize(size_t(GetWindowTextA(window, text.data(), length + 1)));
  return text;
}

// A text colour as the control holds it: an RGB value, or kAutoColor, the
// automatic colour, which shows as the system's window-text colour and is
// written as no colour of the text's own.
constexpr COLORREF kAutoColor = CLR_DEFAULT;

// The undo depth a rich edit starts with; this edit sets no other, so a
// hold of the undo record gives it back.
constexpr WPARAM kUndoLimit = 100;

COLORREF ColorOfFormat(const CHARFORMATA& format) {
  return format.dwEffects & CFE_AUTOCOLOR ? kAutoColor : format.crTextColor;
}

void SetFormatColor(CHARFORMATA& format, COLORREF color) {
  format.dwMask |= CFM_COLOR;
  if (color == kAutoColor)
    format.dwEffects |= CFE_AUTOCOLOR;
  else
    format.crTextColor = color;
}

// The rich edit's default character format takes a font (its face, height
// and style) and, when given, a text colour; the window-text colour is
// the automatic one. Text formatted otherwise keeps its own format.
void SetDefaultCharFormat(HWND window, HFONT font, const TColor* textColor) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  LOGFONTA logFont{};
  if (font && GetObjectA(font, sizeof logFont, &logFont)) {
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
    format.dwEffects = (logFont.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (logFont.lfItalic ? CFE_ITALIC : 0) |
                       (logFont.lfUnderline ? CFE_UNDERLINE : 0) | (logFont.lfStrikeOut ? CFE_STRIKEOUT : 0);
    HDC screen = GetDC(nullptr);
    format.yHeight = MulDiv(std::abs(logFont.lfHeight), 1440, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    format.bCharSet = logFont.lfCharSet;
    lstrcpynA(format.szFaceName, logFont.lfFaceName, LF_FACESIZE);
  }
  if (textColor) {
    const COLORREF color = COLORREF(ColorToRGB(*textColor));
    SetFormatColor(format, color == GetSysColor(COLOR_WINDOWTEXT) ? kAutoColor : color);
  }
  SendMessageA(window, EM_SETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
}

COLORREF DefaultTextColor(HWND window) {
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SendMessageA(window, EM_GETCHARFORMAT, SCF_DEFAULT, LPARAM(&format));
  return ColorOfFormat(format);
}

// The format changes this edit makes on its own are none of the user's:
// the drawing, the events and the undo record are held meanwhile, and the
// selection is kept.
class TFormatHold {
 public:
  explicit TFormatHold(HWND window) : window_(window) {
    SendMessageA(window_, EM_EXGETSEL, 0, LPARAM(&selection_));
    events_ = SendMessageA(window_, EM_SETEVENTMASK, 0, 0);
    SendMessageA(window_, WM_SETREDRAW, 0, 0);
    SendMessageA(window_, EM_SETUNDOLIMIT, 0, 0);
  }
  ~TFormatHold() {
    SendMessageA(window_, EM_SETUNDOLIMIT, kUndoLimit, 0);
    SendMessageA(window_, EM_EXSETSEL, 0, LPARAM(&selection_));
    SendMessageA(window_, WM_SETREDRAW, 1, 0);
    SendMessageA(window_, EM_SETEVENTMASK, 0, events_);
  }
  TFormatHold(const TFormatHold&) = delete;
  TFormatHold& operator=(const TFormatHold&) = delete;

 private:
  HWND window_;
  CHARRANGE selection_{};
  LRESULT events_ = 0;
};

using TCharRanges = std::vector<CHARRANGE>;

void SetRangeColor(HWND window, const CHARRANGE& range, COLORREF color) {
  SendMessageA(window, EM_EXSETSEL, 0, LPARAM(&range));
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SetFormatColor(format, color);
  SendMessageA(window, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&format));
}

// Notes the ranges of colour color in [start, end): a range of one colour
// is taken (or left) whole, a mixed one is halved. A range that goes on
// from the last one noted lengthens it.
void FindColorRanges(HWND window, LONG start, LONG end, COLORREF color, TCharRanges& found) {
  CHARRANGE range{start, end};
  SendMessageA(window, EM_EXSETSEL, 0, LPARAM(&range));
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SendMessageA(window, EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&format));
  if (format.dwMask & CFM_COLOR) {
    if (ColorOfFormat(format) != color) return;
    if (!found.empty() && found.back().cpMax == start)
      found.back().cpMax = end;
    else
      found.push_back(range);
    return;
  }
  if (end - start <= 1) return;
  const LONG middle = start + (end - start) / 2;
  FindColorRanges(window, start, middle, color, found);
  FindColorRanges(window, middle, end, color, found);
}

// Gives the text of colour from colour to, and returns the ranges changed.
// The range runs one past the text, over the document's last paragraph
// mark, whose format is written with the text.
TCharRanges RecolorText(HWND window, COLORREF from, COLORREF to) {
  TCharRanges found;
  if (from == to) return found;
  GETTEXTLENGTHEX ask{GTL_DEFAULT, CP_ACP};
  const LONG length = std::max(LONG(SendMessageA(window, EM_GETTEXTLENGTHEX, WPARAM(&ask), 0)), 0L);
  TFormatHold hold(window);
  FindColorRanges(window, 0, length + 1, from, found);
  for (const CHARRANGE& range : found) SetRangeColor(window, range, to);
  return found;
}

// Text that goes into the control takes the default colour of that moment
// as its own, so the colour an editor's state and look show it in would be
// written with it. For the span of a writing, the text of the colour shown
// takes the automatic colour back.
class TAutoColorSpan {
 public:
  TAutoColorSpan(HWND window, COLORREF shown)
      : window_(window), shown_(shown), ranges_(RecolorText(window, shown, kAutoColor)) {}
  ~TAutoColorSpan() {
    if (ranges_.empty()) return;
    TFormatHold hold(window_);
    for (const CHARRANGE& range : ranges_) SetRangeColor(window_, range, shown_);
  }
  TAutoColorSpan(const TAutoColorSpan&) = delete;
  TAutoColorSpan& operator=(const TAutoColorSpan&) = delete;

 private:
  HWND window_;
  COLORREF shown_;
  TCharRanges ranges_;
};

}  // namespace

const TvxRichEditClipboardFormats& vxRichEditClipboardFormats() { return ClipboardFormats(); }

void vxRegisterConversionFormat(const String& extension, const TConversionClass* conversionClass) {
  ConversionFormats().insert(ConversionFormats().begin(), {LowerCase(extension), conversionClass});
}

String vxRichToPlainText(const String& text) {
  TvxRichInnerEdit& helper = HiddenRichEdit(HiddenRichEdits().Convert);
  if (helper.PlainText())
    SetWindowTextA(helper.Handle(), text.c_str());
  else
    helper.RichLines()->SetText(text);
  return WindowText(helper.Handle());
}

// --- Lines -------------------------------------------------------------------------------

String TvxRichEditStrings::Get(int index) const {
  if (!edit_->HandleAllocated()) return String();
  String line(vxRichEditLineLimit + 1, '\0');
  *reinterpret_cast<WORD*>(line.data()) = WORD(vxRichEditLineLimit);
  const LRESULT count = SendMessageA(edit_->Handle(), EM_GETLINE, WPARAM(index), LPARAM(line.data()));
  line.resize(size_t(std::clamp<LRESULT>(count, 0, vxRichEditLineLimit)));
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

int TvxRichEditStrings::GetCount() const {
  if (!edit_->HandleAllocated()) return 0;
  const int count = edit_->LineCount();
  return count > 0 && edit_->LineLength(count - 1) == 0 ? count - 1 : count;
}

void TvxRichEditStrings::Put(int index, const String& s) { edit_->Lines()->Put(index, s); }
void TvxRichEditStrings::Delete(int index) { edit_->Lines()->Delete(index); }

void TvxRichEditStrings::Clear() {
  if (Count() > 0) edit_->Lines()->Clear();
}

String TvxRichEditStrings::GetLineBreak() const { return edit_->Version() < 200 ? "\r\n" : "\r"; }

void TvxRichEditStrings::Insert(int index, const String& s) {
  if (index < 0 || index > Count()) return;
  edit_->HandleNeeded();
  const String lineBreak = GetLineBreak();
  int point = edit_->LineStart(index);
  String text = s + lineBreak;
  if (point < 0) {
    point = index > 0 ? edit_->LineStart(index - 1) + edit_->LineLength(index - 1) : 0;
    text = lineBreak + s;
  }
  text = vxConvertLineBreaks(text, lineBreak == "\r");
  CHARRANGE range{point, point};
  SendMessageA(edit_->Handle(), EM_EXSETSEL, 0, LPARAM(&range));
  // The lines' own insertion always goes ahead: straight to the control,
  // past the editor's check of a replacement from outside.
  edit_->Memo()->CallNativeWindowProc(EM_REPLACESEL, 0, LPARAM(text.c_str()));
  if (edit_->SelStart() != point + int(text.size()))
    throw EOutOfResources(vxFetchResString(vxSEditRichEditLineInsertionError));
}

void TvxRichEditStrings::LoadFromStream(TStream& stream) { LoadFromStream(stream, edit_->StreamModes()); }
void TvxRichEditStrings::SaveToStream(TStream& stream) { SaveToStream(stream, edit_->StreamModes()); }

void TvxRichEditStrings::LoadFromStream(TStream& stream, TvxRichEditStreamModes modes) {
  edit_->HandleNeeded();
  const int64_t start = stream.Position();
  uint32_t format = vxRichEditStreamFormat(modes, true, edit_->StreamsPlainText());
  bool loaded = edit_->StreamIn(stream, format, TransferConverter());
  // Rich text that does not parse loads as what it is: plain text.
  if (!loaded && (format & vxSF_RTF)) {
    stream.SetPosition(start);
    format = (format & ~uint32_t(vxSF_RTFNOOBJS)) | vxSF_TEXT;
    loaded = edit_->StreamIn(stream, format, TransferConverter());
  }
  if (!loaded) throw EOutOfResources(vxFetchResString(vxSEditRichEditLoadFail));
  lastLoadFormat_ = format;
  if (TvxCustomRichEdit* editor = edit_->RichContainer()) editor->SetModifiedFlag(false);
}

void TvxRichEditStrings::SaveToStream(TStream& stream, TvxRichEditStreamModes modes) {
  edit_->HandleNeeded();
  if (!edit_->StreamOut(stream, vxRichEditStreamFormat(modes, false, edit_->StreamsPlainText()), TransferConverter()))
    throw EOutOfResources(vxFetchResString(modes & vxStreamMode(resmSelection) ? vxSEditRichEditSelectionSaveFail
                                                                                 : vxSEditRichEditSaveFail));
}

void TvxRichEditStrings::SelectConverter(const String& fileName) {
  const TConversionClass* wanted = ConversionClassOf(fileName);
  if (converter_ && converterClass_ == wanted) return;
  converter_ = wanted->Create();
  converterClass_ = wanted;
}

namespace {

// Raised for the span of one file transfer.
class TFileTransfer {
 public:
  explicit TFileTransfer(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFileTransfer() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

void TvxRichEditStrings::LoadFromFile(const String& fileName) {
  SelectConverter(fileName);
  {
    TFileTransfer transfer(fileTransfer_);
    TStrings::LoadFromFile(fileName);
  }
  if (TvxCustomRichEdit* editor = edit_->RichContainer()) editor->SetModifiedFlag(false);
}

void TvxRichEditStrings::SaveToFile(const String& fileName) {
  SelectConverter(fileName);
  TFileTransfer transfer(fileTransfer_);
  TStrings::SaveToFile(fileName);
}

String TvxRichEditStrings::GetTextStr() const {
  return edit_->HandleAllocated() ? WindowText(edit_->Handle()) : edit_->Text();
}

void TvxRichEditStrings::SetTextStr(std::string_view text) {
  if (!edit_->HandleAllocated() || edit_->MemoMode()) return edit_->SetText(String(text));
  SetWindowTextA(edit_->Handle(), "");
  TStringStream stream{String(text)};
  LoadFromStream(stream);
}

// --- Inner edit --------------------------------------------------------------------------

TvxRichInnerEdit::TvxRichInnerEdit(TComponent* owner)
    : TvxCustomInnerMemo(owner), oleCallback_(new TvxRichEditOleCallback(this)) {
  SetWordWrap(true);
}

// The window goes with the platform's destructor, after this one: the
// objects are closed now, and the callback, which the window may still
// hold, no longer reaches this edit.
TvxRichInnerEdit::~TvxRichInnerEdit() {
  DetachOle();
  oleCallback_->Detach();
  oleCallback_->Release();
}

TvxCustomRichEdit* TvxRichInnerEdit::RichContainer() const {
  return dynamic_cast<TvxCustomRichEdit*>(MemoContainer());
}

void TvxRichInnerEdit::SetAndRecreate(bool& field, bool value) {
  if (field == value) return;
  field = value;
  if (HandleAllocated()) RecreateWnd();
}

// Switched off, the objects are closed before the window is remade.
void TvxRichInnerEdit::SetAllowObjects(bool value) {
  if (allowObjects_ == value) return;
  if (!value) DetachOle();
  SetAndRecreate(allowObjects_, value);
}

// The window's OLE interface, and the callback installed.
void TvxRichInnerEdit::AttachOle() {
  if (!allowObjects_) return;
  if (!SendMessageA(Handle(), EM_GETOLEINTERFACE, 0, LPARAM(richEditOle_.ReleaseAndGetAddressOf())) || !richEditOle_)
    throw EOutOfResources(vxFetchResString(vxSEditRichEditOleInterfaceFail));
  if (!SendMessageA(Handle(), EM_SETOLECALLBACK, 0, LPARAM(static_cast<IRichEditOleCallback*>(oleCallback_))))
    throw EOutOfResources(vxFetchResString(vxSEditRichEditCallBackFail));
}

// The objects go with the window: none stays active in place on the form.
void TvxRichInnerEdit::DetachOle() {
  if (TOleForm* oleForm = TOleForm::Of(GetParentForm(this), false); oleForm && oleForm->ActiveOleControl() == this)
    oleForm->SetActiveOleControl(nullptr);
  CloseOleObjects();
  richEditOle_.Reset();
}

void TvxRichInnerEdit::CloseOleObjects() {
  if (!richEditOle_) return;
  for (LONG i = richEditOle_->GetObjectCount() - 1; i >= 0; --i) {
    REOBJECT object{};
    object.cbStruct = sizeof object;
    if (FAILED(richEditOle_->GetObject(i, &object, REO_GETOBJ_POLEOBJ)) || !object.poleobj) continue;
    if (object.dwFlags & REO_INPLACEACTIVE) richEditOle_->InPlaceDeactivate();
    object.poleobj->Close(OLECLOSE_NOSAVE);
    object.poleobj->Release();
  }
}
void TvxRichInnerEdit::SetAutoURLDetect(bool value) { SetAndRecreate(autoURLDetect_, value); }
void TvxRichInnerEdit::SetMemoMode(bool value) { SetAndRecreate(memoMode_, value); }
void TvxRichInnerEdit::SetSelectionBar(bool value) { SetAndRecreate(selectionBar_, value); }

void TvxRichInnerEdit::SetRichEditClass(TvxRichEditClass value) {
  if (richEditClass_ == value) return;
  richEditClass_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TvxRichInnerEdit::CreateParams(TCreateParams& p) {
  TvxCustomInnerMemo::CreateParams(p);
  TRichEditWindowClass found{};
  try {
    found = FindRichEditWindowClass(p.WindowClass.hInstance, richEditClass_);
  } catch (const EOutOfResources&) {
    throw EvxEditError(vxFetchResString(vxSEditRichEditLibraryError));
  }
  CreateSubClass(p, found.Name);
  version_ = found.Version;
  // Our class takes the system class's window extra bytes: one of ours per
  // system class.
  if (version_ == 100) p.WinClassName += "10";
  p.WindowClass.style |= CS_HREDRAW | CS_VREDRAW;
  if (selectionBar_) p.Style |= ES_SELECTIONBAR;
  p.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

// The events are switched on last: what the new window is given is no
// change of the text.
void TvxRichInnerEdit::CreateWnd() {
  TvxCustomInnerMemo::CreateWnd();
  AttachOle();
  if (MaxLength() == 0) SendMessageA(Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  ApplyTextMode();
  const bool detect = autoURLDetect_ && !memoMode_ && !(Container() && Container()->IsInDesignMode());
  SendMessageA(Handle(), EM_AUTOURLDETECT, detect, 0);
  if (holdsSaved_) {
    TMemoryStream saved;
    saved.Write(saved_.data(), int64_t(saved_.size()));
    saved.SetPosition(0);
    StreamIn(saved, StreamsPlainText() ? vxSF_TEXT : vxSF_RTF);
    saved_.clear();
    holdsSaved_ = false;
  }
  ApplyBackgroundColor();
  SendMessageA(Handle(), EM_SETEVENTMASK, 0, kRichEditEventMask);
}

// The rich edit paints its background in a colour of its own, not in the
// control's colour.
void TvxRichInnerEdit::ApplyBackgroundColor() {
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(Color())));
}

void TvxRichInnerEdit::DestroyWnd() {
  DetachOle();
  TMemoryStream content;
  holdsSaved_ = StreamOut(content, StreamsPlainText() ? vxSF_TEXT : vxSF_RTF);
  saved_ = content.Bytes();
  TvxCustomInnerMemo::DestroyWnd();
}

// A control in memo mode holds plain text, else rich text; changing the
// mode needs an empty control.
void TvxRichInnerEdit::ApplyTextMode() {
  const LRESULT mode = SendMessageA(Handle(), EM_GETTEXTMODE, 0, 0);
  const LRESULT wanted = memoMode_ ? TM_PLAINTEXT : TM_RICHTEXT;
  if ((mode & (TM_PLAINTEXT | TM_RICHTEXT)) == wanted) return;
  const String text = WindowText(Handle());
  SetWindowTextA(Handle(), "");
  SendMessageA(Handle(), EM_SETTEXTMODE, (mode & ~LRESULT(TM_PLAINTEXT | TM_RICHTEXT)) | wanted, 0);
  SetWindowTextA(Handle(), text.c_str());
}

bool TvxRichInnerEdit::StreamIn(TStream& stream, uint32_t format, TConversion* converter) {
  return RichEditStreamIn(Handle(), stream, format, converter);
}

// Rich text is written as the document holds it, not as the editor shows it.
// The system's control here ends rich text with a NUL byte, which is no
// part of it (and would end a value or a file with it): the text is taken
// whole first, and goes through the converter without it.
bool TvxRichInnerEdit::StreamOut(TStream& stream, uint32_t format, TConversion* converter) {
  const TAutoColorSpan span(Handle(), format & vxSF_RTF ? DefaultTextColor(Handle()) : kAutoColor);
  TMemoryStream written;
  if (!RichEditStreamOut(Handle(), written, format, nullptr)) return false;
  std::vector<uint8_t> bytes = written.Bytes();
  if ((format & vxSF_RTF) && !bytes.empty() && bytes.back() == 0) bytes.pop_back();
  TConversion passThrough;
  try {
    (converter ? converter : &passThrough)->ConvertWriteStream(stream, bytes.data(), int(bytes.size()));
  } catch (const Exception&) {
    return false;
  }
  return true;
}

int TvxRichInnerEdit::CharIndexAt(TPoint p) {
  POINTL point{p.X, p.Y};
  return int(SendMessageA(Handle(), EM_CHARFROMPOS, 0, LPARAM(&point)));
}

bool TvxRichInnerEdit::CanRedo() { return HandleAllocated() && SendMessageA(Handle(), EM_CANREDO, 0, 0) != 0; }
void TvxRichInnerEdit::Redo() {
  if (HandleAllocated()) SendMessageA(Handle(), EM_REDO, 0, 0);
}
void TvxRichInnerEdit::Undo() {
  if (HandleAllocated()) SendMessageA(Handle(), EM_UNDO, 0, 0);
}
bool TvxRichInnerEdit::CanPaste() { return HandleAllocated() && SendMessageA(Handle(), EM_CANPASTE, 0, 0) != 0; }
int TvxRichInnerEdit::LineCount() { return int(SendMessageA(Handle(), EM_GETLINECOUNT, 0, 0)); }
int TvxRichInnerEdit::LineStart(int line) { return int(SendMessageA(Handle(), EM_LINEINDEX, WPARAM(line), 0)); }

int TvxRichInnerEdit::LineLength(int line) {
  const int start = LineStart(line);
  return start < 0 ? 0 : int(SendMessageA(Handle(), EM_LINELENGTH, WPARAM(start), 0));
}

String TvxRichInnerEdit::TextRange(int start, int end) {
  if (!HandleAllocated() || end <= start) return String();
  String text(size_t(end - start + 1), '\0');
  TEXTRANGEA range{{start, end}, text.data()};
  text.resize(size_t(std::max<LRESULT>(SendMessageA(Handle(), EM_GETTEXTRANGE, 0, LPARAM(&range)), 0)));
  return text;
}

TvxCustomRichEdit* TvxRichInnerEdit::ActiveContainer() const {
  TvxCustomRichEdit* editor = RichContainer();
  return editor && !editor->IsLoading() ? editor : nullptr;
}

// Memo mode holds plain text: rich text set as window text shows as its
// plain text.
void TvxRichInnerEdit::WMSetText(TMessage& m) {
  const char* text = reinterpret_cast<const char*>(m.LParam);
  if (!memoMode_ || !text || !vxIsRichText(text)) return TvxCustomInnerMemo::Dispatch(m);
  const String plain = vxRichToPlainText(text);
  m.LParam = LPARAM(plain.c_str());
  TvxCustomInnerMemo::Dispatch(m);
  m.LParam = LPARAM(text);
}

// The font of the whole text would replace every run's own format: rich
// text takes it, and the font's colour, as the default format.
void TvxRichInnerEdit::WMSetFont(TMessage& m) {
  if (memoMode_ || !HandleAllocated()) return TvxCustomInnerMemo::Dispatch(m);
  const TColor color = Font()->Color();
  const COLORREF before = DefaultTextColor(Handle());
  SetDefaultCharFormat(Handle(), reinterpret_cast<HFONT>(m.WParam), &color);
  // The text of the old default colour follows the new one; text of other
  // colours keeps its own.
  if (!RecolorText(Handle(), before, DefaultTextColor(Handle())).empty()) InvalidateRect(Handle(), nullptr, TRUE);
  m.Result = 0;
}

// A cut the editor refuses still copies.
void TvxRichInnerEdit::WMCut(TMessage& m) {
  if (SelLength() == 0) return;
  if (EditPermitted()) return TvxCustomInnerMemo::Dispatch(m);
  if (TvxCustomRichEdit* editor = RichContainer()) editor->CopySelectionToClipboard();
}

void TvxRichInnerEdit::WMPaste(TMessage& m) {
  if (CountClipboardFormats() > 0 && EditPermitted()) TvxCustomInnerMemo::Dispatch(m);
}

// The control scrolls on its timers (a drag past its edge): the editor's
// bars follow.
void TvxRichInnerEdit::WMTimer(TMessage&) {
  if (TvxCustomRichEdit* editor = RichContainer()) editor->RefreshScrollBarArea();
}

// The middle button is the editor's, at the same place.
void TvxRichInnerEdit::WMMButtonDown(TMessage& m) {
  m.Result = 1;
  TvxCustomRichEdit* editor = RichContainer();
  if (!editor || !editor->HandleAllocated()) return;
  const int x = short(LOWORD(m.LParam)) + Left(), y = short(HIWORD(m.LParam)) + Top();
  SendMessageA(editor->Handle(), WM_MBUTTONDOWN, m.WParam, MAKELPARAM(x, y));
}

// Formatting the selection the user sees asks the editor's leave (its
// OnEditing hears of it); the format is applied whatever the answer.
void TvxRichInnerEdit::EMSetCharFormat(TMessage& m) {
  if (Focused() && (m.WParam & SCF_SELECTION) && SelLength() > 0) EditPermitted();
}

void TvxRichInnerEdit::EMSetParaFormat(TMessage&) {
  if (ActiveContainer() && Focused()) EditPermitted();
}

// In memo mode a position at the start of a line is that line's, also
// where the control answers the line before.
void TvxRichInnerEdit::EMExLineFromChar(TMessage& m) {
  if (!memoMode_) return;
  if (SendMessageA(Handle(), EM_LINEINDEX, WPARAM(m.Result + 1), 0) == m.LParam) ++m.Result;
}

// In memo mode the empty last line is 0 characters long.
void TvxRichInnerEdit::EMLineLength(TMessage& m) {
  if (!memoMode_) return;
  const LRESULT line = SendMessageA(Handle(), EM_EXLINEFROMCHAR, 0, LPARAM(m.WParam));
  const LRESULT start = SendMessageA(Handle(), EM_LINEINDEX, WPARAM(line), 0);
  if (line == LineCount() - 1 && start >= GetWindowTextLengthA(Handle())) m.Result = 0;
}

void TvxRichInnerEdit::CMColorChanged(TMessage&) { ApplyBackgroundColor(); }

// An MDI child's in-place activation ended: the frame shows its own menu
// and no object's tools.
void TvxRichInnerEdit::CMDocWindowActivate(TMessage& m) {
  if (m.WParam != 0 || !oleCallback_->Frame()) return;
  oleCallback_->Frame()->SetMenu(nullptr, nullptr, nullptr);
  oleCallback_->Frame()->SetBorderSpace(nullptr);
}

// A change typed into the focused control asks the editor's leave first
// (its OnEditing hears of it), unless the editor holds its change events.
void TvxRichInnerEdit::CNCommand(TMessage& m) {
  if (HIWORD(m.WParam) != EN_CHANGE) return;
  TvxCustomRichEdit* editor = ActiveContainer();
  if (editor && Focused() && !editor->AreChangeEventsLocked()) editor->AskEditPermission();
}

// The notifications of the control: links, selection, protected text, a
// size it asks for and data it leaves on the clipboard.
void TvxRichInnerEdit::CNNotify(TMessage& m) {
  const auto* header = reinterpret_cast<const NMHDR*>(m.LParam);
  TvxCustomRichEdit* editor = RichContainer();
  switch (header->code) {
    case EN_LINK:
      NotifyLink(*reinterpret_cast<const ENLINK*>(m.LParam));
      break;
    case EN_MSGFILTER:
      if (header->idFrom == 0) return;
      break;
    case EN_SELCHANGE:
      if (editor) editor->SelectionChanged();
      break;
    case EN_PROTECTED: {
      const auto* change = reinterpret_cast<const ENPROTECTED*>(m.LParam);
      bool allow = true;
      if (editor) editor->ProtectChange(change->chrg.cpMin, change->chrg.cpMax, allow);
      m.Result = allow ? 0 : 1;
      return;
    }
    case EN_SAVECLIPBOARD: {
      const auto* data = reinterpret_cast<const ENSAVECLIPBOARD*>(m.LParam);
      bool save = true;
      if (editor) editor->SaveClipboard(data->cObjectCount, data->cch, save);
      m.Result = save ? 0 : 1;
      return;
    }
    case EN_REQUESTRESIZE: {
      // The size asked for, in the editor's coordinates: the editor's
      // frame around the rich edit's rectangle, where the editor stands.
      const RECT& r = reinterpret_cast<const REQRESIZE*>(m.LParam)->rc;
      if (editor) {
        const int dx = editor->Width() - Width(), dy = editor->Height() - Height();
        editor->ResizeRequest(TRect(r.left + editor->Left(), r.top + editor->Top(),
                                    r.right + dx + editor->Left(), r.bottom + dy + editor->Top()));
      }
      break;
    }
    default:
      break;
  }
  TvxCustomInnerMemo::Dispatch(m);
}

// A link reports the pointer over it, and a click: a press and a release
// of the same button on the same link.
void TvxRichInnerEdit::NotifyLink(const ENLINK& link) {
  const int start = link.chrg.cpMin, end = link.chrg.cpMax;
  const auto pressed = [this, start, end](bool right) {
    linkStart_ = start;
    linkEnd_ = end;
    linkRightButton_ = right;
  };
  const auto released = [this, start, end](bool right) {
    if (right == linkRightButton_ && start == linkStart_ && end == linkEnd_ && OnURLClick)
      OnURLClick(this, TextRange(start, end), right ? mbRight : mbLeft);
    linkStart_ = linkEnd_ = -1;
  };
  // The mouse message the link saw, by what it means here.
  struct TLinkMouse {
    UINT Mouse;
    std::function<void()> Run;
  };
  const TLinkMouse actions[] = {
      {WM_MOUSEMOVE, [&] { if (OnURLMove) OnURLMove(this, TextRange(start, end)); }},
      {WM_LBUTTONDOWN, [&] { pressed(false); }},
      {WM_RBUTTONDOWN, [&] { pressed(true); }},
      {WM_LBUTTONUP, [&] { released(false); }},
      {WM_RBUTTONUP, [&] { released(true); }},
  };
  for (const TLinkMouse& action : actions)
    if (action.Mouse == link.msg) return action.Run();
}

void TvxRichInnerEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxRichInnerEdit;
  static constexpr TMessageEntry<C> table[] = {
      {WM_SETTEXT, B::Instead, &C::WMSetText},
      {WM_SETFONT, B::Instead, &C::WMSetFont},
      {WM_CUT, B::Instead, &C::WMCut},
      {WM_PASTE, B::Instead, &C::WMPaste},
      {WM_TIMER, B::Before, &C::WMTimer},
      {WM_MBUTTONDOWN, B::Instead, &C::WMMButtonDown},
      {EM_SETCHARFORMAT, B::After, &C::EMSetCharFormat},
      {EM_SETPARAFORMAT, B::After, &C::EMSetParaFormat},
      {EM_EXLINEFROMCHAR, B::Before, &C::EMExLineFromChar},
      {EM_LINELENGTH, B::Before, &C::EMLineLength},
      {CM_COLORCHANGED, B::Before, &C::CMColorChanged},
      {CM_DOCWINDOWACTIVATE, B::After, &C::CMDocWindowActivate},
      {CN_COMMAND, B::After, &C::CNCommand},
      {CN_NOTIFY, B::Instead, &C::CNNotify},
  };
  DispatchMessageTable<TvxCustomInnerMemo>(this, table, m);
}

// --- Embedded objects ---------------------------------------------------------------------

void TvxRichEditOleCallback::Detach() {
  ReleaseFrame();
  edit_ = nullptr;
}

void TvxRichEditOleCallback::PrepareFrame() {
  if (!edit_ || !edit_->AllowObjects() || frame_) return;
  TCustomForm* form = GetParentForm(edit_);
  if (!form) return;
  TOleForm* document = TOleForm::Of(form);
  TOleForm* frame = document;
  if (dynamic_cast<TMdiChildForm*>(form) && Application->MainForm())
    frame = TOleForm::Of(Application->MainForm());
  document->QueryInterface(IID_PPV_ARGS(&document_));
  frame->QueryInterface(IID_PPV_ARGS(&frame_));
  frameForm_ = frame == document ? form : Application->MainForm();
}

void TvxRichEditOleCallback::ReleaseFrame() {
  frame_.Reset();
  document_.Reset();
  frameForm_ = nullptr;
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  accelerators_ = nullptr;
  acceleratorCount_ = 0;
}

HRESULT TvxRichEditOleCallback::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid != IID_IUnknown && iid != IID_IRichEditOleCallback) return *object = nullptr, E_NOINTERFACE;
  *object = static_cast<IRichEditOleCallback*>(this);
  AddRef();
  return S_OK;
}

ULONG TvxRichEditOleCallback::AddRef() { return ULONG(InterlockedIncrement(&references_)); }

ULONG TvxRichEditOleCallback::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return ULONG(left);
}

// A compound file in memory, freed with its last reference.
HRESULT TvxRichEditOleCallback::GetNewStorage(LPSTORAGE* storage) {
  if (!storage) return E_INVALIDARG;
  *storage = nullptr;
  ComPtr<ILockBytes> bytes;
  if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return E_OUTOFMEMORY;
  if (FAILED(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                          storage)))
    return *storage = nullptr, E_OUTOFMEMORY;
  return S_OK;
}

HRESULT TvxRichEditOleCallback::GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                                  LPOLEINPLACEFRAMEINFO frameInfo) {
  PrepareFrame();
  if (!edit_ || !frame_ || !edit_->AllowObjects()) return E_NOTIMPL;
  if (!frame || !document || !frameInfo) return E_INVALIDARG;
  frame_.CopyTo(frame);
  document_.CopyTo(document);
  frameInfo->fMDIApp = FALSE;
  frame_->GetWindow(&frameInfo->hwndFrame);
  if (!accelerators_ && frameForm_ && frameForm_->Menu())
    accelerators_ = frameForm_->Menu()->CreateShortCutTable({0, 2, 4}, acceleratorCount_);
  frameInfo->haccel = accelerators_;
  frameInfo->cAccelEntries = UINT(acceleratorCount_);
  return S_OK;
}

HRESULT TvxRichEditOleCallback::ShowContainerUI(BOOL show) {
  if (!edit_) return E_NOTIMPL;
  if (!show) {
    PrepareFrame();
    vxSetRichOleActive(edit_, true);
  } else {
    if (frame_) frame_->SetBorderSpace(nullptr);
    ReleaseFrame();
    vxSetRichOleActive(edit_, false);
  }
  return S_OK;
}

// An object the user inserts (at the selection) is the editor's to allow;
// one the control places itself is always allowed.
HRESULT TvxRichEditOleCallback::QueryInsertObject(LPCLSID classId, LPSTORAGE, LONG position) {
  if (position != -1) return S_OK;
  bool allow = true;
  if (edit_ && edit_->OnQueryInsertObject) edit_->OnQueryInsertObject(edit_, allow, classId ? *classId : CLSID_NULL);
  return allow ? S_OK : E_NOTIMPL;
}

HRESULT TvxRichEditOleCallback::DeleteObject(LPOLEOBJECT object) {
  if (object) object->Close(OLECLOSE_NOSAVE);
  return S_OK;
}

HRESULT TvxRichEditOleCallback::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) { return S_OK; }

HRESULT TvxRichEditOleCallback::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// The control puts its own data on the clipboard.
HRESULT TvxRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* data) {
  if (data) *data = nullptr;
  return E_NOTIMPL;
}

// A drop links with Ctrl and Shift, copies with Ctrl, else moves, when the
// source allows it.
HRESULT TvxRichEditOleCallback::GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) {
  if (drag || !effect) return S_OK;
  DWORD wanted = DROPEFFECT_MOVE;
  if ((keyState & MK_CONTROL) && (keyState & MK_SHIFT))
    wanted = DROPEFFECT_LINK;
  else if (keyState & MK_CONTROL)
    wanted = DROPEFFECT_COPY;
  if (*effect & wanted) *effect = wanted;
  return S_OK;
}

// The editor shows its own menu.
HRESULT TvxRichEditOleCallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* menu) {
  if (menu) *menu = nullptr;
  if (!edit_) return S_OK;
  TvxCustomRichEdit* editor = edit_->RichContainer();
  if (editor && editor->HandleAllocated()) {
    POINT cursor{};
    GetCursorPos(&cursor);
    PostMessageA(editor->Handle(), WM_CONTEXTMENU, WPARAM(edit_->Handle()), MAKELPARAM(cursor.x, cursor.y));
  }
  return S_OK;
}

void vxSetRichOleActive(TvxRichInnerEdit* edit, bool active) {
  TCustomForm* form = GetParentForm(edit);
  if (!form) return;
  try {
    TvxCustomRichEdit* editor = edit->RichContainer();
    if (active && editor && (!editor->IsValueModifiable() || !editor->AskEditPermission())) active = false;
    if (active) {
      TOleForm* oleForm = TOleForm::Of(form);
      if (TWinControl* previous = oleForm->ActiveOleControl(); previous && previous != edit)
        previous->Perform(CM_UIDEACTIVATE, 0, 0);
      oleForm->SetActiveOleControl(edit);
      if (edit->AllowObjects() && edit->CanFocus()) edit->SetFocus();
      return;
    }
    if (TOleForm* oleForm = TOleForm::Of(form, false); oleForm && oleForm->ActiveOleControl() == edit)
      oleForm->SetActiveOleControl(nullptr);
    if (form->ActiveControl() == edit && edit->AllowObjects() && edit->HandleAllocated()) {
      ::SetFocus(edit->Handle());
      // The selection set again reports itself as a change.
      CHARRANGE selection{};
      SendMessageA(edit->Handle(), EM_EXGETSEL, 0, LPARAM(&selection));
      edit->Perform(EM_SETSEL, WPARAM(selection.cpMin), LPARAM(selection.cpMax));
    }
  } catch (...) {
    HandleControlException(edit);
  }
}

// --- Properties --------------------------------------------------------------------------

TvxCustomRichEditProperties::TvxCustomRichEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomMemoProperties(owner, cls) {}

void TvxCustomRichEditProperties::SetOnQueryInsertObject(TvxQueryInsertObjectEvent handler) {
  onQueryInsertObject_ = std::move(handler);
  SignalChange();
}

void TvxCustomRichEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomRichEditProperties*>(source);
  if (!other) return TvxCustomMemoProperties::Assign(source);
  BeginPropertiesUpdate();
  try {
    TvxCustomMemoProperties::Assign(source);
    SetAllowObjects(other->allowObjects_);
    SetAutoURLDetect(other->autoURLDetect_);
    SetHideScrollBars(other->hideScrollBars_);
    SetMemoMode(other->memoMode_);
    SetPlainText(other->plainText_);
    SetRichEditClass(other->richEditClass_);
    SetSelectionBar(other->selectionBar_);
    SetStreamModes(other->streamModes_);
    SetOnQueryInsertObject(other->onQueryInsertObject_);
    OnProtectChange = other->OnProtectChange;
    OnResizeRequest = other->OnResizeRequest;
    OnSaveClipboard = other->OnSaveClipboard;
    OnSelectionChange = other->OnSelectionChange;
    OnURLClick = other->OnURLClick;
    OnURLMove = other->OnURLMove;
  } catch (...) {
    EndPropertiesUpdate(true);
    throw;
  }
  EndPropertiesUpdate(true);
}

String TvxCustomRichEditProperties::GetDisplayTextFor(const Variant& value, bool full, bool display) {
  Variant shown = value;
  if ((memoMode_ || !plainText_) && VarIsStr(value) && vxIsRichText(VarToStr(value)))
    shown = Variant(vxRichToPlainText(VarToStr(value)));
  return TvxCustomMemoProperties::GetDisplayTextFor(shown, full, display);
}

TvxCustomEditViewDataClass TvxCustomRichEditProperties::GetViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style,
            bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxCustomRichEditViewData>(properties, style, inplace);
  };
}

TvxCustomEditViewInfoClass TvxCustomRichEditProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxCustomRichEditViewInfo>(); };
}

TvxCustomEditPropertiesClass TvxCustomRichEditProperties::ClassInfo() {
  using P = TvxCustomRichEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomRichEditProperties", TvxCustomMemoProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxRichEditProperties::ClassInfo() {
  using P = TvxRichEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxRichEditProperties", TvxCustomRichEditProperties::ClassInfo(),
      {
          BooleanProp<P>("AllowObjects", &P::AllowObjects, &P::SetAllowObjects, false),
          BooleanProp<P>("AutoURLDetect", &P::AutoURLDetect, &P::SetAutoURLDetect, false),
          BooleanProp<P>("HideScrollBars", &P::HideScrollBars, &P::SetHideScrollBars, true),
          BooleanProp<P>("MemoMode", &P::MemoMode, &P::SetMemoMode, false),
          BooleanProp<P>("PlainText", &P::PlainText, &P::SetPlainText, false),
          EnumProp<P>("RichEditClass", &P::RichEditClass, &P::SetRichEditClass, recRichEdit20,
                      {"recRichEdit10", "recRichEdit20"}),
          BooleanProp<P>("SelectionBar", &P::SelectionBar, &P::SetSelectionBar, false),
          SetOfProp<P>("StreamModes", &P::StreamModes, &P::SetStreamModes, 0,
                     {"resmSelection", "resmPlainRtf", "resmRtfNoObjs", "resmUnicode", "resmTextIzed"}),
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// --- Off-screen rendering ----------------------------------------------------------------

namespace {

// The paint helper takes the properties' settings, the font and colours,
// and the text.
TvxRichInnerEdit& PreparePaintHelper(const String& text, TColor textColor, TColor backgroundColor, TFont* font,
                                     TvxCustomRichEditProperties* properties) {
  TvxRichInnerEdit& helper = HiddenRichEdit(HiddenRichEdits().Paint);
  if (properties) {
    helper.SetMemoMode(properties->MemoMode());
    helper.SetPlainText(properties->PlainText());
    helper.SetAutoURLDetect(properties->AutoURLDetect());
    helper.SetAllowObjects(properties->AllowObjects());
    helper.SetRichEditClass(properties->RichEditClass());
  }
  helper.HandleNeeded();
  SetDefaultCharFormat(helper.Handle(), font ? font->Handle() : nullptr, &textColor);
  if (helper.MemoMode())
    SetWindowTextA(helper.Handle(), text.c_str());
  else
    helper.RichLines()->SetText(text);
  SendMessageA(helper.Handle(), EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(backgroundColor)));
  return helper;
}

}  // namespace

// The system's page formatting (EM_FORMATRANGE) is not there in every rich
// edit (Wine's formats nothing), so the helper window itself is laid out at
// the rectangle's width and prints its client area, or is asked where its
// last line ends.
int vxDrawRichText(HDC dc, const TRect& rect, const String& text, bool measure, TColor textColor,
                   TColor backgroundColor, TFont* font, TvxCustomRichEditProperties* properties) {
  if (!measure) {
    HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(backgroundColor)));
    const RECT fill{0, 0, rect.Width(), rect.Height()};
    FillRect(dc, &fill, brush);
    DeleteObject(brush);
  }
  TvxRichInnerEdit& helper = PreparePaintHelper(text, textColor, backgroundColor, font, properties);
  const HWND window = helper.Handle();
  SetWindowPos(window, nullptr, 0, 0, rect.Width(), measure ? 0x7FFF : rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  if (!measure) {
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    return rect.Height();
  }
  if (GetWindowTextLengthA(window) == 0) return 0;
  const auto lineTop = [window](int line) {
    POINTL p{};
    SendMessageA(window, EM_POSFROMCHAR, WPARAM(&p), SendMessageA(window, EM_LINEINDEX, WPARAM(line), 0));
    return int(p.y);
  };
  const int lines = int(SendMessageA(window, EM_GETLINECOUNT, 0, 0));
  int lineHeight;
  if (lines > 1) {
    lineHeight = lineTop(lines - 1) - lineTop(lines - 2);
  } else {
    HDC screen = GetDC(window);
    HGDIOBJ old = SelectObject(screen, font ? font->Handle() : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(window, screen);
    lineHeight = metrics.tmHeight;
  }
  return lineTop(lines - 1) + lineHeight - lineTop(0);
}

// --- View ---------------------------------------------------------------------------------

namespace {

String TextOfValue(const Variant& value) { return VarIsStr(value) ? VarToStr(value) : String(); }

}  // namespace

void TvxCustomRichEditViewData::CalcContentSize(TvxCanvas* canvas, const Variant& value,
                                                const TvxEditSizeProperties& limits, TSize& size) {
  auto* properties = dynamic_cast<TvxCustomRichEditProperties*>(Properties());
  if (limits.Width == -1 || !properties || properties->VisibleLineCount() > 0)
    return TvxCustomMemoViewData::CalcContentSize(canvas, value, limits, size);
  HDC dc = CreateCompatibleDC(canvas->DeviceContext());
  int height = vxDrawRichText(dc, TRect(0, 0, limits.Width, 0), TextOfValue(value), true,
                              clBlack, clWhite, CurrentStyle()->EffectiveFont(), properties);
  DeleteDC(dc);
  if (height > 0) height += GetTextOffsets().Top + GetTextOffsets().Bottom;
  size = TSize{limits.Width, height};
}

void TvxCustomRichEditViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                             TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  TvxCustomMemoViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  if (auto* info = dynamic_cast<TvxCustomRichEditViewInfo*>(&viewInfo)) {
    info->RichProperties = dynamic_cast<TvxCustomRichEditProperties*>(Properties());
    if (Edit) info->RichText = TextOfValue(Edit->GetEditValue());
    info->BitmapDirty = true;
  }
}

void TvxCustomRichEditViewData::ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value,
                                                     TvxCustomEditViewInfo& viewInfo) {
  TvxCustomMemoViewData::ApplyValueToViewInfo(canvas, value, viewInfo);
  if (auto* info = dynamic_cast<TvxCustomRichEditViewInfo*>(&viewInfo)) {
    info->RichText = TextOfValue(value);
    info->BitmapDirty = true;
  }
}

TvxCustomRichEditViewInfo::~TvxCustomRichEditViewInfo() {
  if (bitmap_) DeleteObject(bitmap_);
}

void TvxCustomRichEditViewInfo::DrawTextContent(TvxCanvas* canvas) {
  const TSize size{TextRect.Width(), TextRect.Height()};
  if (size.cx <= 0 || size.cy <= 0) return;
  HDC dc = canvas->DeviceContext();
  HDC memory = CreateCompatibleDC(dc);
  if (BitmapDirty || !bitmap_ || bitmapSize_ != size) {
    if (bitmap_ && bitmapSize_ != size) {
      DeleteObject(bitmap_);
      bitmap_ = nullptr;
    }
    if (!bitmap_) bitmap_ = CreateCompatibleBitmap(dc, size.cx, size.cy);
    bitmapSize_ = size;
    HGDIOBJ old = SelectObject(memory, bitmap_);
    vxDrawRichText(memory, TRect(0, 0, size.cx, size.cy), RichText, false, TextColor, BackgroundColor, Font,
                   RichProperties);
    SelectObject(memory, old);
    BitmapDirty = false;
  }
  HGDIOBJ old = SelectObject(memory, bitmap_);
  BitBlt(dc, TextRect.Left, TextRect.Top, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// --- The editor --------------------------------------------------------------------------

TvxCustomRichEdit::TvxCustomRichEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomMemo(owner, cls, inplace) {
  SetBounds(Left(), Top(), 185, 89);
  RouteInnerEvents();
}

TvxCustomRichEdit::~TvxCustomRichEdit() = default;

TvxRichInnerEdit* TvxCustomRichEdit::RichInner() const { return dynamic_cast<TvxRichInnerEdit*>(InnerControl()); }

TvxRichEditStrings* TvxCustomRichEdit::RichLines() const {
  TvxRichInnerEdit* inner = RichInner();
  return inner ? inner->RichLines() : nullptr;
}

template <class Member, class... Args>
void TvxCustomRichEdit::FireOnBoth(Member event, Args&&... args) {
  TvxCustomRichEditProperties* own = Properties();
  if (own->*event) (own->*event)(args...);
  TvxCustomRichEditProperties* active = ActiveProperties();
  if (active != own && active->*event) (active->*event)(args...);
}

void TvxCustomRichEdit::ProtectChange(int start, int end, bool& allow) {
  FireOnBoth(&TvxCustomRichEditProperties::OnProtectChange, this, start, end, allow);
}

void TvxCustomRichEdit::SaveClipboard(int objects, int characters, bool& save) {
  if (!IsDestroying()) FireOnBoth(&TvxCustomRichEditProperties::OnSaveClipboard, this, objects, characters, save);
}

void TvxCustomRichEdit::ResizeRequest(const TRect& rect) {
  FireOnBoth(&TvxCustomRichEditProperties::OnResizeRequest, this, rect);
}

void TvxCustomRichEdit::SelectionChanged() {
  if (IsLoading()) return;
  FireOnBoth(&TvxCustomRichEditProperties::OnSelectionChange, this);
  CheckSelectionChange();
}

void TvxCustomRichEdit::RefreshScrollBarArea() {
  TvxRichInnerEdit* inner = RichInner();
  if (!HandleAllocated() || !inner || !inner->HandleAllocated()) return;
  if (!HasBuiltInScrollBars()) return NotifyScrolled();
  RECT whole{};
  GetWindowRect(inner->Handle(), &whole);
  HRGN region = CreateRectRgnIndirect(&whole);
  SendMessageA(inner->Handle(), WM_NCPAINT, WPARAM(region), 0);
  DeleteObject(region);
  SyncScrollBarsWithInner(false);
  for (TvxControlScrollBar* bar : {HScrollBar(), VScrollBar()})
    if (bar && bar->HandleAllocated()) bar->Invalidate();
}

void TvxCustomRichEdit::SetParent(TWinControl* parent) {
  TvxCustomMemo::SetParent(parent);
  RefreshScrollBarArea();
}

void TvxCustomRichEdit::CMVisibleChanged(TMessage&) { RefreshScrollBarArea(); }

// The editor pastes what its rich edit can.
void TvxCustomRichEdit::EMCanPaste(TMessage& m) {
  TvxRichInnerEdit* inner = RichInner();
  m.Result = inner && inner->HandleAllocated() ? SendMessageA(inner->Handle(), EM_CANPASTE, m.WParam, m.LParam) : 0;
}

void TvxCustomRichEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomRichEdit;
  static constexpr TMessageEntry<C> table[] = {
      {CM_VISIBLECHANGED, B::Before, &C::CMVisibleChanged},
      {EM_CANPASTE, B::Instead, &C::EMCanPaste},
  };
  DispatchMessageTable<TvxCustomMemo>(this, table, m);
}

void TvxCustomRichEdit::RouteInnerEvents() {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner) return;
  inner->OnURLClick = [this](TObject*, const String& url, TMouseButton button) {
    if (ActiveProperties()->OnURLClick) ActiveProperties()->OnURLClick(this, url, button);
  };
  inner->OnURLMove = [this](TObject*, const String& url) {
    if (ActiveProperties()->OnURLMove) ActiveProperties()->OnURLMove(this, url);
  };
}

Variant TvxCustomRichEdit::GetEditValue() {
  if (nullValue_) return Null();
  Variant value;
  NormalizeEditValue(Variant(), value, false);
  return value;
}

void TvxCustomRichEdit::NormalizeEditValue(const Variant&, Variant& value, bool) {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner) return;
  TvxCustomRichEditProperties* properties = ActiveProperties();
  if (!properties->MemoMode() && !properties->PlainText() && Parent() && Parent()->HandleAllocated()) {
    TStringStream stream{String()};
    inner->RichLines()->SaveToStream(stream);
    value = Variant(stream.DataString());
  } else {
    value = Variant(inner->HandleAllocated() ? WindowText(inner->Handle()) : inner->Text());
  }
}

void TvxCustomRichEdit::SaveSelectionToStream(TStream& stream) {
  if (TvxRichEditStrings* lines = RichLines()) lines->SaveToStream(stream, vxStreamMode(resmSelection));
}

bool TvxCustomRichEdit::IsNavigationKey(uint16_t key, TShiftState shift) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return !(shift & (ssShift | ssCtrl | ssAlt));
    default:
      return false;
  }
}

// The value goes into the rich edit as it is, with the window's redrawing
// held; the view follows the control, so no display value is refreshed.
void TvxCustomRichEdit::StoreEditValue(const Variant& v) {
  TvxRichInnerEdit* inner = RichInner();
  const bool redraw = inner && inner->HandleAllocated();
  if (redraw) SendMessageA(inner->Handle(), WM_SETREDRAW, 0, 0);
  LockChangeEvents(true);
  try {
    WriteInnerValue(v);
    SetModifiedFlag(false);
  } catch (...) {
    LockChangeEvents(false);
    if (redraw) SendMessageA(inner->Handle(), WM_SETREDRAW, 1, 0);
    throw;
  }
  nullValue_ = VarIsNull(v);
  LockChangeEvents(false);
  if (redraw) {
    SendMessageA(inner->Handle(), WM_SETREDRAW, 1, 0);
    inner->Invalidate();
  }
}

// Rich text (or plain text after a failed parse) through the lines; in
// memo mode the text as the window's text.
void TvxCustomRichEdit::WriteInnerValue(const Variant& v) {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner) return;
  if (vxCanAllocateHandle(this) && !inner->HandleAllocated()) inner->HandleNeeded();
  const String text = VarIsNull(v) || VarIsEmpty(v) ? String() : VarToStr(v);
  storing_ = true;
  try {
    if (!ActiveProperties()->MemoMode() && inner->HandleAllocated()) {
      SetWindowTextA(inner->Handle(), "");
      inner->RichLines()->SetText(text);
    } else {
      inner->SetText(text);
    }
  } catch (...) {
    storing_ = false;
    throw;
  }
  storing_ = false;
  RecalculateTextLayout();
}

void TvxCustomRichEdit::HandleInnerEditChange(TObject* sender) {
  if (storing_) return;
  nullValue_ = false;
  TvxCustomMemo::HandleInnerEditChange(sender);
  NotifyEditValueChange();
}

void TvxCustomRichEdit::HandlePropertiesChange(TObject* sender) {
  TvxRichInnerEdit* inner = RichInner();
  if (inner && Properties()) {
    TvxCustomRichEditProperties* properties = ActiveProperties();
    inner->SetMemoMode(properties->MemoMode());
    inner->SetPlainText(properties->PlainText() || properties->MemoMode());
    inner->SetSelectionBar(properties->SelectionBar());
    inner->SetAutoURLDetect(properties->AutoURLDetect());
    inner->SetAllowObjects(properties->AllowObjects());
    inner->SetRichEditClass(properties->RichEditClass());
    inner->SetStreamModes(properties->StreamModes());
    inner->OnQueryInsertObject = properties->OnQueryInsertObject();
  }
  TvxCustomMemo::HandlePropertiesChange(sender);
}

bool TvxCustomRichEdit::IsEditingKey(uint16_t key, TShiftState shift) {
  if (TvxCustomMemo::IsEditingKey(key, shift)) return true;
  const bool clipboardHolds = CountClipboardFormats() > 0;
  return ((shift & ssShift) && (key == VK_DELETE || key == VK_INSERT)) || (key == 'V' && clipboardHolds) ||
         (key == 'X' && (shift & ssCtrl) && clipboardHolds) || key == VK_BACK;
}

// The rich edit deletes its selection itself, with the editor's leave.
// Straight to the control: a clear sent through the window would come back
// here.
void TvxCustomRichEdit::ClearSelectedText() {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner || !inner->HandleAllocated() || inner->SelLength() == 0 || !AskEditPermission()) return;
  inner->Memo()->ClearSelection();
}

void TvxCustomRichEdit::CutSelectionToClipboard() {
  if (TvxRichInnerEdit* inner = RichInner(); inner && inner->HandleAllocated())
    SendMessageA(inner->Handle(), WM_CUT, 0, 0);
}

// The text the editor reads back is Windows-1252: a paste with other
// characters is refused. The system's control pastes the rest itself, the
// message going straight to it (through the inner edit, it would come back
// here).
void TvxCustomRichEdit::PasteClipboardText() {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner || !inner->HandleAllocated() || CountClipboardFormats() == 0 || !AskEditPermission()) return;
  vxRefuseClipboardTextOutsideAnsi();
  if (IvxInnerTextEdit* native = QueryInnerTextEdit()) native->CallNativeWindowProc(WM_PASTE, 0, 0);
}

// The system's control pastes on Ctrl+V and Shift+Insert by itself, past
// the editor's check of the clipboard's characters: the keys paste through
// the editor instead.
void TvxCustomRichEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  const int modifiers = shift & (ssShift | ssCtrl | ssAlt);
  if ((key == 'V' && modifiers == ssCtrl) || (key == VK_INSERT && modifiers == ssShift)) {
    PasteClipboardText();
    key = 0;
    return;
  }
  TvxCustomMemo::HandleEditKeyDown(key, shift);
}

// The menu's items, in order; a separator runs nothing.
namespace {

enum TRichMenuItem { rmiUndo, rmiRedo, rmiSeparator1, rmiCut, rmiCopy, rmiPaste, rmiDelete, rmiSeparator2, rmiSelectAll };

}  // namespace

TPopupMenu* TvxCustomRichEdit::GetPopupMenu() {
  if (popupMenu_) return popupMenu_.get();
  popupMenu_ = std::make_unique<TPopupMenu>(nullptr);
  const auto add = [this](TvdResourceString* caption, std::function<void()> action) {
    popupMenu_->Add(caption ? vxFetchResString(*caption) : String("-"),
                    action ? TNotifyEvent([action](TObject*) { action(); }) : TNotifyEvent());
  };
  add(&vxSEditRichEditUndoCaption, [this] { RichInner()->Undo(); });
  add(&vxSEditRichEditRedoCaption, [this] { RichInner()->Redo(); });
  add(nullptr, nullptr);
  add(&vxSEditRichEditCutCaption, [this] { CutSelectionToClipboard(); });
  add(&vxSEditRichEditCopyCaption, [this] { CopySelectionToClipboard(); });
  add(&vxSEditRichEditPasteCaption, [this] { PasteClipboardText(); });
  add(&vxSEditRichEditDeleteCaption, [this] { ClearSelectedText(); });
  add(nullptr, nullptr);
  add(&vxSEditRichEditSelectAllCaption, [this] { RichInner()->SelectAll(); });
  return popupMenu_.get();
}

void TvxCustomRichEdit::UpdatePopupMenu(TPopupMenu* menu) {
  TvxRichInnerEdit* inner = RichInner();
  if (!menu || !inner) return;
  inner->SetReadOnly(DataBinding()->IsDataReadOnly() || ActiveProperties()->GetReadOnly());
  const bool selection = inner->SelLength() > 0;
  const bool modifiable = IsValueModifiable();
  menu->Items(rmiUndo)->SetEnabled(SendMessageA(inner->Handle(), EM_CANUNDO, 0, 0) != 0 &&
                                   (ActiveProperties()->RichEditClass() == recRichEdit20 || !inner->CanRedo()));
  menu->Items(rmiRedo)->SetEnabled(inner->CanRedo());
  menu->Items(rmiCut)->SetEnabled(selection && modifiable);
  menu->Items(rmiCopy)->SetEnabled(selection);
  menu->Items(rmiPaste)->SetEnabled(inner->CanPaste());
  menu->Items(rmiDelete)->SetEnabled(selection && modifiable);
  menu->Items(rmiSelectAll)->SetEnabled(true);
  inner->SetReadOnly(IsEffectivelyReadOnly());
}

bool TvxCustomRichEdit::ShowContextMenu(TComponent* menu, int x, int y) {
  if (menu) return TvxCustomMemo::ShowContextMenu(menu, x, y);
  TPopupMenu* own = GetPopupMenu();
  UpdatePopupMenu(own);
  const bool shown = TvxCustomMemo::ShowContextMenu(own, x, y);
  UpdateInnerEditReadOnly();
  return shown;
}

TvxCustomEditClass TvxCustomRichEdit::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomRichEdit", TvxCustomMemo::ClassInfo(), {}, {},
                                     TvxCustomRichEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxRichInnerEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxRichEdit::ClassInfo() {
  using R = TvxRichEdit;
  static const TvxEditClassInfo info(
      "TvxRichEdit", TvxCustomRichEdit::ClassInfo(),
      {
          ObjectProp<R>("Lines", [](const R& r) -> TPersistent* { return r.RichLines(); }),
          ObjectProp<R>("Properties", &R::Properties),
      },
      [](TComponent* owner) { return new TvxRichEdit(owner); }, TvxRichEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxRichInnerEdit(owner); });
  return &info;
}

// --- Module ------------------------------------------------------------------------------

void vxRichEditInitialize() {
  RegisterPersistentClasses({TvxRichEditProperties::ClassInfo(), TvxRichEdit::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxRichEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryRichEditItem));
  TvxRichEditClipboardFormats& formats = ClipboardFormats();
  formats.ObjectDescriptor = TClipboard::RegisterFormat("Object Descriptor");
  formats.EmbeddedObject = TClipboard::RegisterFormat("Embedded Object");
  formats.LinkSource = TClipboard::RegisterFormat("Link Source");
  formats.RichTextFormat = TClipboard::RegisterFormat("Rich Text Format");
  formats.RichEditTextAndObjects = TClipboard::RegisterFormat("RichEdit Text and Objects");
}

void vxRichEditFinalize() {
  HiddenRichEdits().Paint.reset();
  HiddenRichEdits().Convert.reset();
  std::vector<TConversionFormat>& formats = ConversionFormats();
  formats.erase(formats.begin(), formats.end() - kBuiltInConversionFormats);
  vxRegisteredEditPropertiesList().Unregister(TvxRichEditProperties::ClassInfo());
}

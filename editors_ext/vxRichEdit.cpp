// The rich editor: its lines, properties, view and the editor control.
// The native rich edit inside it is in vxRichEditInner.cpp.
#include "editors_ext/vxRichEdit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editors/vxEditConsts.h"
#include "editors/vxEditErrors.h"
#include "editors/vxEditUtils.h"
#include "editors/vxExtEditConsts.h"
#include "editors_ext/vxRichEditShared.h"
#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vdThemeManager.h"
#include "foundation/vdUxTheme.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MdiForms.h"
#include "platform/ui/OleForm.h"

using Microsoft::WRL::ComPtr;
using namespace rich_edit_shared;

// --- Module ------------------------------------------------------------------------------

const TvxRichEditClipboardFormats& vxRichEditClipboardFormats() { return ClipboardFormats(); }

// The extension is lowered, and the new format goes in front of those registered earlier. This
// keeps the built-in formats at the back, where RichRichEditStop leaves the last
// kBuiltInConversionFormats entries in place.
void vxRegisterConversionFormat(const String& extension, const TConversionClass* conversionClass) {
  ConversionFormats().insert(ConversionFormats().begin(), {LowerCase(extension), conversionClass});
}

// The text goes through a string stream, so it is loaded the way the lines load any stream.
void vxLoadStringsFromText(TStrings& lines, const String& text) {
  TStringStream stream{text};
  lines.LoadFromStream(stream);
}

// The shared conversion helper does the work. A plain-text helper gets the text as its window
// text; otherwise the text is loaded as rich text. Reading the window text back gives the plain
// characters.
String vxRichToPlainText(const String& text) {
  TvxRichInnerEdit& helper = HiddenRichEdit(HiddenRichEdits().Convert);
  if (helper.PlainText())
    SetWindowTextA(helper.Handle(), text.c_str());
  else
    vxLoadStringsFromText(*helper.RichLines(), text);
  return WindowText(helper.Handle());
}

// --- Lines -------------------------------------------------------------------------------

String TvxRichEditStrings::Get(int index) const {
  // Without a window there are no lines, so every index reads as empty.
  if (!edit_->HandleAllocated()) return String();
  String line(vxRichEditLineLimit + 1, '\0');
  *reinterpret_cast<WORD*>(line.data()) = WORD(vxRichEditLineLimit);
  const LRESULT count = SendMessageA(edit_->Handle(), EM_GETLINE, WPARAM(index), LPARAM(line.data()));
  // The result is cut to the number of characters copied, kept between 0 and the limit.
  line.resize(size_t(std::clamp<LRESULT>(count, 0, vxRichEditLineLimit)));
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

int TvxRichEditStrings::GetCount() const {
  if (!edit_->HandleAllocated()) return 0;
  const int count = edit_->LineCount();
  // An empty last line is not counted. For example, a control that reports 3 lines with the last
  // one 0 long gives a count of 2.
  return count > 0 && edit_->LineLength(count - 1) == 0 ? count - 1 : count;
}

void TvxRichEditStrings::Put(int index, const String& s) { edit_->Lines()->Put(index, s); }
void TvxRichEditStrings::Delete(int index) { edit_->Lines()->Delete(index); }

void TvxRichEditStrings::Clear() {
  // Clear is sent on only when there is something to clear.
  if (Count() > 0) edit_->Lines()->Clear();
}

// Lines added together report no move of the selection: the event is
// detached for the call.
void TvxRichEditStrings::AddStrings(const TStrings& strings) {
  // The handler is put back both when AddStrings returns and when it throws.
  TNotifyEvent detached = std::exchange(edit_->OnSelectionChange, nullptr);
  try {
    TStrings::AddStrings(strings);
  } catch (...) {
    edit_->OnSelectionChange = std::move(detached);
    throw;
  }
  edit_->OnSelectionChange = std::move(detached);
}

// Versions below 200 break lines with CR LF, and later ones with CR alone.
String TvxRichEditStrings::GetLineBreak() const { return edit_->Version() < 200 ? "\r\n" : "\r"; }

void TvxRichEditStrings::Insert(int index, const String& s) {
  // An index outside 0 to Count is ignored. An index equal to Count appends.
  if (index < 0 || index > Count()) return;
  edit_->HandleNeeded();
  const String lineBreak = GetLineBreak();
  int point = edit_->LineStart(index);
  String text = s + lineBreak;
  // LineStart is negative when there is no line at the index. The text is then placed at the end
  // of the line before it, with the break in front. For example, with 2 lines and index 2, the
  // point is LineStart(1) + LineLength(1) and the text is the break followed by s.
  if (point < 0) {
    point = index > 0 ? edit_->LineStart(index - 1) + edit_->LineLength(index - 1) : 0;
    text = lineBreak + s;
  }
  // Breaks inside s become the control's own kind, CR alone or CR LF.
  text = vxConvertLineBreaks(text, lineBreak == "\r");
  CHARRANGE range{point, point};
  // The selection is collapsed to the point, so the replacement only inserts.
  SendMessageA(edit_->Handle(), EM_EXSETSEL, 0, LPARAM(&range));
  // The lines' own insertion always goes ahead: straight to the control,
  // past the editor's check of a replacement from outside.
  edit_->Memo()->CallNativeWindowProc(EM_REPLACESEL, 0, LPARAM(text.c_str()));
  // If the caret does not end just after the inserted text, the insertion is taken as failed.
  if (edit_->SelStart() != point + int(text.size()))
    throw EOutOfResources(vxFetchResString(vxSEditRichEditLineInsertionError));
}

void TvxRichEditStrings::LoadFromStream(TStream& stream) { LoadFromStream(stream, edit_->StreamModes()); }
void TvxRichEditStrings::SaveToStream(TStream& stream) { SaveToStream(stream, edit_->StreamModes()); }

void TvxRichEditStrings::LoadFromStream(TStream& stream, TvxRichEditStreamModes modes) {
  edit_->HandleNeeded();
  // The start is kept so that a retry can read the same bytes again.
  const int64_t start = stream.Position();
  uint32_t format = vxRichEditStreamFormat(modes, true, edit_->StreamsPlainText());
  bool loaded = edit_->StreamIn(stream, format, TransferConverter());
  // Rich text that does not parse loads as what it is: plain text.
  if (!loaded && (format & vxSF_RTF)) {
    stream.SetPosition(start);
    // For the retry, the no-objects flag is dropped and the text flag is added.
    format = (format & ~uint32_t(vxSF_RTFNOOBJS)) | vxSF_TEXT;
    loaded = edit_->StreamIn(stream, format, TransferConverter());
  }
  if (!loaded) throw EOutOfResources(vxFetchResString(vxSEditRichEditLoadFail));
  // The format that actually loaded is remembered.
  lastLoadFormat_ = format;
  // A load leaves the editor unmodified.
  if (TvxCustomRichEdit* editor = edit_->RichContainer()) editor->SetModifiedFlag(false);
}

void TvxRichEditStrings::SaveToStream(TStream& stream, TvxRichEditStreamModes modes) {
  edit_->HandleNeeded();
  // The error message names the selection when only the selection was being saved.
  if (!edit_->StreamOut(stream, vxRichEditStreamFormat(modes, false, edit_->StreamsPlainText()), TransferConverter()))
    throw EOutOfResources(vxFetchResString(modes & vxStreamMode(resmSelection) ? vxSEditRichEditSelectionSaveFail
                                                                                 : vxSEditRichEditSaveFail));
}

void TvxRichEditStrings::SelectConverter(const String& fileName) {
  const TConversionClass* wanted = ConversionClassOf(fileName);
  // The converter is kept when the file's class matches the one already made; otherwise a new one
  // is made.
  if (converter_ && converterClass_ == wanted) return;
  converter_ = wanted->Create();
  converterClass_ = wanted;
}

namespace {

// Raised for the span of one file transfer.
class TFileTransfer {
 public:
  // The flag is set true on construction and false on destruction, also when the transfer throws.
  explicit TFileTransfer(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFileTransfer() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

// The converter is chosen before the transfer, and fileTransfer_ is raised only for the span of
// the base class's file load.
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
  // Without a window the stored Text is read.
  return edit_->HandleAllocated() ? WindowText(edit_->Handle()) : edit_->Text();
}

// The lines of an editor's rich edit hold the editor's text; a rich edit
// on its own (a hidden helper) takes the text itself.
void TvxRichEditStrings::SetTextStr(std::string_view text) {
  if (TvxCustomRichEdit* editor = edit_->RichContainer()) return editor->SetText(String(text));
  LoadText(text);
}

void TvxRichEditStrings::LoadText(std::string_view text) {
  // Without a window, or in memo mode, the text is set as it is. Otherwise the window is emptied
  // and the text is streamed in, which parses it as rich text and falls back to plain text.
  if (!edit_->HandleAllocated() || edit_->MemoMode()) return edit_->SetText(String(text));
  SetWindowTextA(edit_->Handle(), "");
  TStringStream stream{String(text)};
  LoadFromStream(stream);
}

// --- Properties --------------------------------------------------------------------------

TvxCustomEditClass TvxCustomRichEditProperties::GetEditControlClass() { return TvxRichEdit::ClassInfo(); }

TvxCustomRichEditProperties::TvxCustomRichEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomMemoProperties(owner, cls) {}

void TvxCustomRichEditProperties::SetOnQueryInsertObject(TvxQueryInsertObjectEvent handler) {
  // SignalChange reports the new handler like any other property change.
  onQueryInsertObject_ = std::move(handler);
  SignalChange();
}

void TvxCustomRichEditProperties::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxCustomRichEditProperties*>(source);
  // A source that is not rich edit properties is handled by the memo's Assign alone.
  if (!other) return TvxCustomMemoProperties::Assign(source);
  // The changes are batched between BeginPropertiesUpdate and EndPropertiesUpdate, and
  // EndPropertiesUpdate also runs when a setter throws.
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
    // The event handlers are copied directly, without going through setters.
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
  // Rich text is shown as its plain characters whenever the properties can hold rich text, that is
  // in memo mode or when not plain text.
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
  // The class info is built once, on first use, and shared.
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
      [] {
        std::vector<TPropInfo> rows = vxMemoPublishedProperties();
        // The defaults are listed next to each property: HideScrollBars true, RichEditClass
        // recRichEdit20, no stream modes, and false for the rest.
        rows.insert(rows.end(), {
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
        });
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

// --- Off-screen rendering ----------------------------------------------------------------

namespace {

// The paint helper takes the properties' settings, the background, the
// font and text colour, and the text.
TvxRichInnerEdit& PreparePaintHelper(const String& text, TColor textColor, TColor backgroundColor, TFont* font,
                                     TvxCustomRichEditProperties* properties) {
  // The paint helper is shared. Without properties it keeps the settings it already has.
  TvxRichInnerEdit& helper = HiddenRichEdit(HiddenRichEdits().Paint);
  if (properties) {
    helper.SetMemoMode(properties->MemoMode());
    helper.SetPlainText(properties->PlainText());
    helper.SetAutoURLDetect(properties->AutoURLDetect());
    helper.SetAllowObjects(properties->AllowObjects());
    helper.SetRichEditClass(properties->RichEditClass());
    helper.SetAlignment(properties->GetAlignment()->Horz());
  }
  // The window must exist before the colour, format and text messages below.
  helper.HandleNeeded();
  // The background first: the text is shown in colours that read on it.
  helper.SetColor(backgroundColor);
  // A null font passes no font handle, and the text colour becomes the default character colour.
  SetDefaultCharFormat(helper.Handle(), font ? font->Handle() : nullptr, &textColor);
  // In memo mode the text goes in as window text; otherwise it is loaded through the lines as rich
  // text.
  if (helper.MemoMode())
    SetWindowTextA(helper.Handle(), text.c_str());
  else
    vxLoadStringsFromText(*helper.RichLines(), text);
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
    // When painting, the background is filled over the rectangle's size starting at the origin of
    // dc.
    HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(backgroundColor)));
    const RECT fill{0, 0, rect.Width(), rect.Height()};
    FillRect(dc, &fill, brush);
    DeleteObject(brush);
  }
  TvxRichInnerEdit& helper = PreparePaintHelper(text, textColor, backgroundColor, font, properties);
  const HWND window = helper.Handle();
  // When measuring, the window gets a large fixed height instead of the rectangle's, and its width
  // is the rectangle's in both cases.
  SetWindowPos(window, nullptr, 0, 0, rect.Width(), measure ? 0x7FFF : rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  if (!measure) {
    // The client area is printed into dc, and the rectangle's height is returned as is.
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    return rect.Height();
  }
  // Empty text measures 0.
  if (GetWindowTextLengthA(window) == 0) return 0;
  // A line's top is the y position of the first character of that line.
  const auto lineTop = [window](int line) {
    POINTL p{};
    SendMessageA(window, EM_POSFROMCHAR, WPARAM(&p), SendMessageA(window, EM_LINEINDEX, WPARAM(line), 0));
    return int(p.y);
  };
  const int lines = int(SendMessageA(window, EM_GETLINECOUNT, 0, 0));
  int lineHeight;
  // With two or more lines, a line's height is the distance between the last two line tops. A
  // single line takes the height of the font, or of the default GUI font when none is given.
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
  // For example, line tops of 0, 16 and 32 give a line height of 16 and a total of 32 + 16 - 0 =
  // 48.
  return lineTop(lines - 1) + lineHeight - lineTop(0);
}

// --- View ---------------------------------------------------------------------------------

namespace {

// Anything that is not a string becomes empty text.
String TextOfValue(const Variant& value) { return VarIsStr(value) ? VarToStr(value) : String(); }

}  // namespace

void TvxCustomRichEditViewData::CalcContentSize(TvxCanvas* canvas, const Variant& value,
                                                const TvxEditSizeProperties& limits, TSize& size) {
  auto* properties = dynamic_cast<TvxCustomRichEditProperties*>(Properties());
  // The rich text is measured only when a width is given (anything but -1) and no fixed number of
  // visible lines is set; otherwise the memo measures it.
  if (limits.Width == -1 || !properties || properties->VisibleLineCount() > 0)
    return TvxCustomMemoViewData::CalcContentSize(canvas, value, limits, size);
  HDC dc = CreateCompatibleDC(canvas->DeviceContext());
  int height = vxDrawRichText(dc, TRect(0, 0, limits.Width, 0), TextOfValue(value), true,
                              clBlack, clWhite, CurrentStyle()->EffectiveFont(), properties);
  DeleteDC(dc);
  // The text offsets are added only when there is some height.
  if (height > 0) height += GetTextOffsets().Top + GetTextOffsets().Bottom;
  size = TSize{limits.Width, height};
}

void TvxCustomRichEditViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                             TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  TvxCustomMemoViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  if (auto* info = dynamic_cast<TvxCustomRichEditViewInfo*>(&viewInfo)) {
    info->RichProperties = dynamic_cast<TvxCustomRichEditProperties*>(Properties());
    // The editor's current value replaces the text, and the bitmap is marked for drawing again.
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
  // The cached bitmap is owned by this view info.
  if (bitmap_) DeleteObject(bitmap_);
}

// The text is rendered into a cached bitmap the size of the text rectangle and then copied to the
// canvas. An empty rectangle draws nothing.
void TvxCustomRichEditViewInfo::DrawTextContent(TvxCanvas* canvas) {
  const TSize size{TextRect.Width(), TextRect.Height()};
  if (size.cx <= 0 || size.cy <= 0) return;
  HDC dc = canvas->DeviceContext();
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap is drawn again when marked dirty, missing or resized; it is made anew only when its
  // size changes.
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
  // Each object that was selected into the memory DC is selected back before the DC is deleted.
  HGDIOBJ old = SelectObject(memory, bitmap_);
  BitBlt(dc, TextRect.Left, TextRect.Top, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

std::unique_ptr<TvxRegion> TvxCustomRichEditViewInfo::ChangedRegionSince(const TvxContainerViewInfo&) {
  // The whole bounds are reported as changed, whatever the earlier view info was.
  return std::make_unique<TvxRegion>(Bounds);
}

void TvxCustomRichEditViewInfo::DrawNativeFrame(TvxCanvas* canvas, bool fill, int frameKind, HBRUSH brush) {
  // The themed frame is used only for a standalone editor with a border, when the edit theme
  // opens; every other case gets the memo's frame.
  const bool framed = !Inplace && EditBorderStyle() != ebsNone;
  HTHEME theme = framed ? vdOpenThemeClass(tcEdit) : nullptr;
  if (!theme) return TvxCustomMemoViewInfo::DrawNativeFrame(canvas, fill, frameKind, brush);
  // Part 1 (the edit's text area), state 1 (normal).
  vdUxDrawThemeBackgroundRect(theme, canvas->DeviceContext(), 1, 1, RECT{Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom});
}

// --- The editor --------------------------------------------------------------------------

TvxCustomRichEdit::TvxCustomRichEdit(TComponent* owner, TvxCustomEditClass cls, bool inplace)
    : TvxCustomMemo(owner, cls, inplace) {
  // The editor keeps its position and takes a default size of 185 by 89.
  SetBounds(Left(), Top(), 185, 89);
  // The URL events of the inner edit are sent on through the editor.
  RouteInnerEvents();
}

TvxCustomRichEdit::~TvxCustomRichEdit() = default;

TvxRichInnerEdit* TvxCustomRichEdit::RichInner() const { return dynamic_cast<TvxRichInnerEdit*>(InnerControl()); }

TvxRichEditStrings* TvxCustomRichEdit::RichLines() const {
  TvxRichInnerEdit* inner = RichInner();
  return inner ? inner->RichLines() : nullptr;
}

// The handler on the editor's own properties runs first, then the one on the active properties if
// they are a different object, so a shared properties object fires only once. Arguments such as
// bool& allow reach both handlers by reference, so the second sees what the first set.
template <class Member, class... Args>
void TvxCustomRichEdit::FireOnBoth(Member event, Args&&... args) {
  TvxCustomRichEditProperties* own = Properties();
  if (own->*event) (own->*event)(args...);
  TvxCustomRichEditProperties* active = GetActiveProperties();
  if (active != own && active->*event) (active->*event)(args...);
}

void TvxCustomRichEdit::ProtectChange(int start, int end, bool& allow) {
  FireOnBoth(&TvxCustomRichEditProperties::OnProtectChange, this, start, end, allow);
}

void TvxCustomRichEdit::SaveClipboard(int objects, int characters, bool& save) {
  // Clipboard saving is not reported while the editor is being destroyed.
  if (!IsDestroying()) FireOnBoth(&TvxCustomRichEditProperties::OnSaveClipboard, this, objects, characters, save);
}

void TvxCustomRichEdit::ResizeRequest(const TRect& rect) {
  FireOnBoth(&TvxCustomRichEditProperties::OnResizeRequest, this, rect);
}

void TvxCustomRichEdit::HandleInnerSelectionChange() {
  // Selection changes during loading are not reported.
  if (IsLoading()) return;
  FireOnBoth(&TvxCustomRichEditProperties::OnSelectionChange, this);
  CheckSelectionChange();
}

void TvxCustomRichEdit::RefreshScrollBarArea() {
  TvxRichInnerEdit* inner = RichInner();
  // Both the editor and its inner edit need windows.
  if (!HandleAllocated() || !inner || !inner->HandleAllocated()) return;
  // Without built-in scroll bars, only a scroll is reported.
  if (!HasBuiltInScrollBars()) return NotifyScrolled();
  RECT whole{};
  GetWindowRect(inner->Handle(), &whole);
  // The inner edit's non-client area is repainted over its whole window rectangle. After that the
  // bars are synced and the editor's own bars are invalidated.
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

bool TvxCustomRichEdit::CanFocusOnClick() {
  TvxRichInnerEdit* inner = RichInner();
  // A click does not focus the editor while the inner edit's left button is down.
  return TvxCustomMemo::CanFocusOnClick() && !(inner && inner->LeftButtonDown());
}

// The message goes to the rich edit's own procedure: through the inner
// edit it would come back to the bars.
void TvxCustomRichEdit::ScrollContentBy(TScrollBarKind kind, TScrollCode scrollCode, int& scrollPos) {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner || !inner->HandleAllocated()) return;
  TvxControlScrollBar* bar = kind == sbHorizontal ? HScrollBar() : VScrollBar();
  const HWND barWindow = bar && bar->HandleAllocated() ? bar->Handle() : nullptr;
  inner->Memo()->CallNativeWindowProc(kind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL,
                                      MAKEWPARAM(scrollCode, scrollPos), LPARAM(barWindow));
  // While the thumb is being dragged, scrollPos is kept as given and the bars are not synced;
  // otherwise the real position is read back.
  const bool tracking = scrollCode == scTrack;
  if (!tracking) scrollPos = GetScrollPos(inner->Handle(), kind == sbHorizontal ? SB_HORZ : SB_VERT);
  NotifyScrolled();
  if (!tracking) SyncScrollBarsWithInner(false);
}

// The editor pastes what its rich edit can.
void TvxCustomRichEdit::EMCanPaste(TMessage& m) {
  TvxRichInnerEdit* inner = RichInner();
  // Without an inner window nothing can be pasted.
  m.Result = inner && inner->HandleAllocated() ? SendMessageA(inner->Handle(), EM_CANPASTE, m.WParam, m.LParam) : 0;
}

// The rich edit's messages as the editor sees them, in place of the memo's:
// its bars are the editor's to follow and to paint between.
void TvxCustomRichEdit::FilterInnerControlMessage(TvxInnerMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomRichEdit;
  // The replacement runs instead of the default handling, the scroll, position and frame handlers
  // run before it, and the handler after a move runs after it.
  static constexpr TvxInnerMessageEntry<C> table[] = {
      {EM_REPLACESEL, B::Instead, &C::InnerReplaceSel},
      {WM_HSCROLL, B::Before, &C::InnerScrolled},
      {WM_VSCROLL, B::Before, &C::InnerScrolled},
      {WM_WINDOWPOSCHANGED, B::After, &C::InnerMovedScrollBars},
      {WM_WINDOWPOSCHANGING, B::Before, &C::InnerPositionChanging},
      {WM_NCCALCSIZE, B::Before, &C::InnerFrameChanged},
      {WM_NCPAINT, B::Before, &C::InnerNCPainted},
  };
  vxDispatchInnerMessageTable<TvxCustomTextEdit>(this, table, m);
}

// A replacement from outside needs the editor's leave while it has the
// focus (the lines' own insertions go to the control directly).
void TvxCustomRichEdit::InnerReplaceSel(TvxInnerMessage& m) {
  // A replacement goes on when the editor has no focus or the edit is allowed. A refused one is
  // swallowed with a result of 0.
  if (!IsFocusedWithInner() || AskEditPermission()) return TvxCustomEdit::FilterInnerControlMessage(m);
  m.Message.Result = 0;
}

// Focused, the rich edit scrolls as the user works in it, and the bars
// follow the keys; unfocused, a scroll comes from elsewhere.
void TvxCustomRichEdit::InnerScrolled(TvxInnerMessage& m) {
  if (m.PartiesLive() && !m.Inner()->Focused()) SyncScrollBarsWithInner(false);
}

bool TvxCustomRichEdit::ShowsBothScrollBars() const {
  return HScrollBar() && VScrollBar() && HScrollBar()->IsShown() && VScrollBar()->IsShown();
}

void TvxCustomRichEdit::InnerPositionChanging(TvxInnerMessage& m) {
  // When both bars show, the size grip area of the inner edit's non-client part is repainted
  // before the inner edit moves.
  if (!m.PartiesLive() || !ShowsBothScrollBars() || !m.Inner()->HandleAllocated()) return;
  const TRect r = vxContainerSizeGripRect(this);
  HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  SendMessageA(m.Inner()->Handle(), WM_NCPAINT, WPARAM(region), 0);
  DeleteObject(region);
}

void TvxCustomRichEdit::InnerFrameChanged(TvxInnerMessage& m) {
  // A change of the frame asks for a deferred refresh.
  if (m.PartiesLive()) PostDeferredRefresh();
}

void TvxCustomRichEdit::InnerNCPainted(TvxInnerMessage& m) {
  // The size grip is painted only when native scroll bar info is available and both bars show.
  if (m.PartiesLive() && vxNativeScrollBarInfoAvailable() && ShowsBothScrollBars()) vxPaintContainerSizeGrip(this);
}

void TvxCustomRichEdit::Dispatch(TMessage& m) {
  using B = TBaseCall;
  using C = TvxCustomRichEdit;
  static constexpr TMessageEntry<C> table[] = {
      {CM_VISIBLECHANGED, B::Before, &C::CMVisibleChanged},
      {EM_CANPASTE, B::Instead, &C::EMCanPaste},
      {WM_SETFONT, B::Before, &C::FontToInner},
      {CM_FONTCHANGED, B::Before, &C::FontToInner},
  };
  DispatchMessageTable<TvxCustomMemo>(this, table, m);
}

void TvxCustomRichEdit::RouteInnerEvents() {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner) return;
  // URL events go to the active properties' handler, with the editor as the sender.
  inner->OnURLClick = [this](TObject*, const String& url, TMouseButton button) {
    if (GetActiveProperties()->OnURLClick) GetActiveProperties()->OnURLClick(this, url, button);
  };
  inner->OnURLMove = [this](TObject*, const String& url) {
    if (GetActiveProperties()->OnURLMove) GetActiveProperties()->OnURLMove(this, url);
  };
}

Variant TvxCustomRichEdit::GetEditValue() {
  // A value stored as null reads back as Null until the control's text changes.
  if (nullValue_) return Null();
  Variant value;
  NormalizeEditValue(Variant(), value, false);
  return value;
}

void TvxCustomRichEdit::NormalizeEditValue(const Variant&, Variant& value, bool) {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner) return;
  TvxCustomRichEditProperties* properties = GetActiveProperties();
  // The document is saved as a stream only in rich mode and when the parent has a window.
  // Otherwise the plain window text is used, or the stored Text when there is no window.
  if (!properties->MemoMode() && !properties->PlainText() && Parent() && Parent()->HandleAllocated()) {
    TStringStream stream{String()};
    inner->RichLines()->SaveToStream(stream);
    value = Variant(stream.DataString());
  } else {
    value = Variant(inner->HandleAllocated() ? WindowText(inner->Handle()) : inner->Text());
  }
}

void TvxCustomRichEdit::SaveSelectionToStream(TStream& stream) {
  // Only the selection is streamed out, in the editor's own lines.
  if (TvxRichEditStrings* lines = RichLines()) lines->SaveToStream(stream, vxStreamMode(resmSelection));
}

void TvxCustomRichEdit::RevertEditValue() {
  // Reverting is the control's own undo.
  if (TvxRichInnerEdit* inner = RichInner()) inner->Undo();
}

bool TvxCustomRichEdit::IsNavigationKey(uint16_t key, TShiftState shift) {
  // Page Up, Page Down, Home and End always navigate; the arrow keys navigate only without Shift,
  // Ctrl or Alt.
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
  // Redrawing is held only when the inner edit has a window, and both it and the change events are
  // released again when the write throws.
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
  // nullValue_ is set only after the write has succeeded, so it reflects v.
  nullValue_ = VarIsNull(v);
  LockChangeEvents(false);
  if (redraw) {
    SendMessageA(inner->Handle(), WM_SETREDRAW, 1, 0);
    // The inner edit is invalidated once redrawing is back on, so the new document shows.
    inner->Invalidate();
  }
}

// Rich text (or plain text after a failed parse) through the lines; in
// memo mode the text as the window's text. Nothing while new properties
// are applied to a standalone editor: the document there is the control's
// own, and writing it back would only lose the caret, the selection and
// what can be undone.
void TvxCustomRichEdit::WriteInnerValue(const Variant& v) {
  TvxRichInnerEdit* inner = RichInner();
  if (!inner || applyingProperties_) return;
  // The window is made when it can be, so that the rich path is open.
  if (vxCanAllocateHandle(this) && !inner->HandleAllocated()) inner->HandleNeeded();
  // A null or empty value writes empty text.
  const String text = VarIsNull(v) || VarIsEmpty(v) ? String() : VarToStr(v);
  if (!GetActiveProperties()->MemoMode() && inner->HandleAllocated()) {
    // The window is emptied and the text is loaded through the lines with change events locked.
    vxWithChangeEventsLocked(*this, [&] {
      SetWindowTextA(inner->Handle(), "");
      vxLoadStringsFromText(*inner->RichLines(), text);
    });
  } else {
    inner->SetText(text);
  }
}

// The stored document comes back as the binding holds it.
void TvxCustomRichEdit::RestoreValueOnEnter() {
  if (IsEmbeddedEditor() || !IsDataStorageBound()) return;
  RestoreEnteredValue();
}

void TvxCustomRichEdit::ApplyStyleToControl(TObject* sender) {
  TvxCustomMemo::ApplyStyleToControl(sender);
  // An embedded editor, an unbound one, memo mode or an edit made since entering keeps its text;
  // any other case reloads the stored document through the binding.
  if (IsEmbeddedEditor() || !IsDataStorageBound() || GetActiveProperties()->MemoMode() || ModifiedAfterEnter()) return;
  RevertThroughDataBinding();
}

// In rich mode the document's own formats are its look: the control takes
// only the background. Plain text looks as the memo's does.
void TvxCustomRichEdit::ApplyStyleToInnerControl() {
  TvxRichInnerEdit* inner = RichInner();
  TvxCustomRichEditProperties* properties = GetActiveProperties();
  if (!inner || properties->MemoMode() || properties->PlainText()) return TvxCustomMemo::ApplyStyleToInnerControl();
  const TColor background = GetViewInfo()->BackgroundColor;
  inner->SetColor(background);
  // With a window, the control's background message is sent as well as the colour property.
  if (inner->HandleAllocated()) SendMessageA(inner->Handle(), EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(background)));
}

// The rich edit takes the editor's font: the default format of its text.
void TvxCustomRichEdit::FontToInner(TMessage&) {
  if (TvxRichInnerEdit* inner = RichInner()) inner->Font()->Assign(Font());
}

void TvxCustomRichEdit::HandleInnerEditChange(TObject* sender) {
  // Any change in the control makes the value non-null.
  nullValue_ = false;
  TvxCustomMemo::HandleInnerEditChange(sender);
  NotifyEditValueChange();
}

void TvxCustomRichEdit::HandlePropertiesChange(TObject* sender) {
  TvxRichInnerEdit* inner = RichInner();
  if (inner && Properties()) {
    TvxCustomRichEditProperties* properties = GetActiveProperties();
    inner->SetHideScrollBars(properties->HideScrollBars());
    inner->SetMemoMode(properties->MemoMode());
    // Memo mode always makes the control plain text.
    inner->SetPlainText(properties->PlainText() || properties->MemoMode());
    inner->SetSelectionBar(properties->SelectionBar());
    inner->SetAutoURLDetect(properties->AutoURLDetect());
    inner->SetAllowObjects(properties->AllowObjects());
    inner->SetRichEditClass(properties->RichEditClass());
    inner->SetStreamModes(properties->StreamModes());
    inner->OnQueryInsertObject = properties->OnQueryInsertObject();
  }
  // An editor bound to a data storage reloads the stored document where
  // the memo's handling refreshes the display; a standalone one has no
  // document but the one shown.
  if (!IsStandaloneDataMode()) return TvxCustomMemo::HandlePropertiesChange(sender);
  // The previous applyingProperties_ is saved and restored, also on an exception, so nested
  // changes keep WriteInnerValue off until the outermost one ends.
  const bool applying = applyingProperties_;
  applyingProperties_ = true;
  try {
    TvxCustomMemo::HandlePropertiesChange(sender);
  } catch (...) {
    applyingProperties_ = applying;
    throw;
  }
  applyingProperties_ = applying;
}

bool TvxCustomRichEdit::IsEditingKey(uint16_t key, TShiftState shift) {
  if (TvxCustomMemo::IsEditingKey(key, shift)) return true;
  // Beyond the memo's keys, these also edit: Shift with Delete or Insert, V or Ctrl+X while the
  // clipboard holds any format, and Backspace.
  const bool clipboardHolds = CountClipboardFormats() > 0;
  return ((shift & ssShift) && (key == VK_DELETE || key == VK_INSERT)) || (key == 'V' && clipboardHolds) ||
         (key == 'X' && (shift & ssCtrl) && clipboardHolds) || key == VK_BACK;
}

// The rich edit deletes its selection itself, with the editor's leave.
// Straight to the control: a clear sent through the window would come back
// here.
void TvxCustomRichEdit::ClearSelectedText() {
  TvxRichInnerEdit* inner = RichInner();
  // Nothing is cleared without a window, without a selection, or without the editor's leave.
  if (!inner || !inner->HandleAllocated() || inner->SelLength() == 0 || !AskEditPermission()) return;
  inner->Memo()->ClearSelection();
}

void TvxCustomRichEdit::CutSelectionToClipboard() {
  // Cut goes straight to the inner window as WM_CUT.
  if (TvxRichInnerEdit* inner = RichInner(); inner && inner->HandleAllocated())
    SendMessageA(inner->Handle(), WM_CUT, 0, 0);
}

// The text the editor reads back is Windows-1252: a paste with other
// characters is refused. The system's control pastes the rest itself, the
// message going straight to it (through the inner edit, it would come back
// here).
void TvxCustomRichEdit::PasteClipboardText() {
  TvxRichInnerEdit* inner = RichInner();
  // Nothing is pasted without a window, with an empty clipboard, or without the editor's leave.
  if (!inner || !inner->HandleAllocated() || CountClipboardFormats() == 0 || !AskEditPermission()) return;
  vxRefuseClipboardTextOutsideAnsi();
  // With no native text edit to call, nothing is pasted.
  if (IvxInnerTextEdit* native = QueryInnerTextEdit()) native->CallNativeWindowProc(WM_PASTE, 0, 0);
}

// The system's control pastes on Ctrl+V and Shift+Insert by itself, past
// the editor's check of the clipboard's characters: the keys paste through
// the editor instead.
void TvxCustomRichEdit::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  const int modifiers = shift & (ssShift | ssCtrl | ssAlt);
  // Only exactly Ctrl+V or exactly Shift+Insert is caught; Ctrl+Shift+V, for example, goes on to
  // the memo. The key is zeroed so that nothing handles it again.
  if ((key == 'V' && modifiers == ssCtrl) || (key == VK_INSERT && modifiers == ssShift)) {
    PasteClipboardText();
    key = 0;
    return;
  }
  TvxCustomMemo::HandleEditKeyDown(key, shift);
}

// The menu's items, in order; a separator runs nothing.
namespace {

// These are the positions of the items as GetPopupMenu adds them. UpdatePopupMenu indexes the menu
// by them, so the two orders must match.
enum TRichMenuItem { rmiUndo, rmiRedo, rmiSeparator1, rmiCut, rmiCopy, rmiPaste, rmiDelete, rmiSeparator2, rmiSelectAll };

// The tags of the menu's items, which the editor's click handler goes by.
enum : intptr_t {
  // The command tags are negative; the separators carry a tag that no command uses.
  kMenuUndo = -1,
  kMenuRedo = -2,
  kMenuCut = -3,
  kMenuCopy = -4,
  kMenuPaste = -5,
  kMenuDelete = -6,
  kMenuSelectAll = -7,
  kMenuSeparator = 0x7FFFFFFF,
};

}  // namespace

void TvxCustomRichEdit::PopupMenuItemClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  TvxRichInnerEdit* inner = RichInner();
  if (!item || !inner) return;
  // Separators and unknown tags run nothing.
  switch (item->Tag()) {
    case kMenuUndo: RevertEditValue(); break;
    case kMenuRedo: inner->Redo(); break;
    case kMenuCut: CutSelectionToClipboard(); break;
    case kMenuCopy: CopySelectionToClipboard(); break;
    case kMenuPaste: PasteClipboardText(); break;
    case kMenuDelete: ClearSelectedText(); break;
    case kMenuSelectAll: inner->SelectAll(); break;
    default: break;
  }
}

TPopupMenu* TvxCustomRichEdit::GetPopupMenu() {
  // The menu is made once, on first use, owned by the editor and marked as a subcomponent.
  if (popupMenu_) return popupMenu_;
  popupMenu_ = new TPopupMenu(this);
  popupMenu_->SetSubComponent(true);
  const auto add = [this](TvdResourceString* caption, intptr_t tag) {
    // A null caption makes a separator item with the caption "-".
    TMenuItem* item = popupMenu_->Add(caption ? vxFetchResString(*caption) : String("-"),
                                      [this](TObject* sender) { PopupMenuItemClick(sender); });
    item->SetTag(tag);
  };
  add(&vxSEditRichEditUndoCaption, kMenuUndo);
  add(&vxSEditRichEditRedoCaption, kMenuRedo);
  add(nullptr, kMenuSeparator);
  add(&vxSEditRichEditCutCaption, kMenuCut);
  add(&vxSEditRichEditCopyCaption, kMenuCopy);
  add(&vxSEditRichEditPasteCaption, kMenuPaste);
  add(&vxSEditRichEditDeleteCaption, kMenuDelete);
  add(nullptr, kMenuSeparator);
  add(&vxSEditRichEditSelectAllCaption, kMenuSelectAll);
  return popupMenu_;
}

void TvxCustomRichEdit::UpdatePopupMenu(TPopupMenu* menu) {
  TvxRichInnerEdit* inner = RichInner();
  if (!menu || !inner) return;
  // The control's read-only flag is set from the data and the properties for the checks below, and
  // is set back to the editor's effective read-only state at the end.
  inner->SetReadOnly(DataBinding()->IsDataReadOnly() || GetActiveProperties()->GetReadOnly());
  const bool selection = inner->SelLength() > 0;
  const bool modifiable = IsValueModifiable();
  // Undo is enabled when the control can undo and either the class is 2.0 or there is nothing to
  // redo.
  menu->Items(rmiUndo)->SetEnabled(SendMessageA(inner->Handle(), EM_CANUNDO, 0, 0) != 0 &&
                                   (GetActiveProperties()->RichEditClass() == recRichEdit20 || !inner->CanRedo()));
  menu->Items(rmiRedo)->SetEnabled(inner->CanRedo());
  menu->Items(rmiCut)->SetEnabled(selection && modifiable);
  menu->Items(rmiCopy)->SetEnabled(selection);
  menu->Items(rmiPaste)->SetEnabled(vxRichEditCanPaste(*inner));
  menu->Items(rmiDelete)->SetEnabled(selection && modifiable);
  menu->Items(rmiSelectAll)->SetEnabled(true);
  inner->SetReadOnly(IsEffectivelyReadOnly());
}

bool TvxCustomRichEdit::ShowContextMenu(TComponent* menu, int x, int y) {
  // A menu that is given is shown as it is. Otherwise the editor's own menu is updated and shown,
  // and the inner edit's read-only state is updated afterwards.
  if (menu) return TvxCustomMemo::ShowContextMenu(menu, x, y);
  TPopupMenu* own = GetPopupMenu();
  UpdatePopupMenu(own);
  const bool shown = TvxCustomMemo::ShowContextMenu(own, x, y);
  UpdateInnerEditReadOnly();
  return shown;
}

TvxCustomEditClass TvxCustomRichEdit::ClassInfo() {
  // The editor's inner control is a TvxRichInnerEdit.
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

namespace {

void RichEditStart() {
  // The classes are registered for streaming and in the properties repository, and the clipboard
  // formats are registered by name.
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

void RichEditStop() {
  // The shared hidden helpers are released.
  HiddenRichEdits().Paint.reset();
  HiddenRichEdits().Convert.reset();
  std::vector<TConversionFormat>& formats = ConversionFormats();
  // Formats registered at run time sit at the front and are erased; the last
  // kBuiltInConversionFormats entries stay.
  formats.erase(formats.begin(), formats.end() - kBuiltInConversionFormats);
  vxRegisteredEditPropertiesList().Unregister(TvxRichEditProperties::ClassInfo());
}

}  // namespace

// The module's start and stop go through the shared units loader: the stop
// runs at the module's end, or when the loader finishes, whichever comes
// first.
void vxRichEditInitialize() {
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->RegisterUnit(RichEditStart, RichEditStop);
}

void vxRichEditFinalize() {
  // Only the stop is unregistered; with no shared loader neither call does anything.
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->UnregisterUnit(RichEditStop);
}

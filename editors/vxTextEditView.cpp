// The text editors' view data and view info.
#include "editors/vxTextEditView.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "editors/vxEditPaint.h"
#include "editors/vxTextEdit.h"
#include "foundation/vdCore.h"
#include "foundation/vxControlsText.h"
#include "foundation/vxDrawTextUtils.h"
#include "foundation/vxGeometry.h"

namespace {

// Properties that are not text edit properties count as free text, and so do null properties,
// since dynamic_cast of a null pointer yields null.
TvxTextEditingStyle StyleOf(TvxCustomEditProperties* properties) {
  auto* text = dynamic_cast<TvxCustomTextEditProperties*>(properties);
  return text ? text->GetEditingStyle() : tesFreeText;
}

// The height of a "Zg" line in the canvas font.
int LineHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32A(dc, "Zg", 2, &size);
  return size.cy;
}

}  // namespace

// clDefault is read as the window text colour. After conversion to RGB, XOR with 0xFFFFFF flips
// each of the three channels, so 0x0000FF gives 0xFFFF00 and black gives white.
TColor vxInverseColor(TColor color) {
  return TColor(ColorToRGB(color == clDefault ? clWindowText : color) ^ 0xFFFFFF);
}

TvxCustomEditClass TvxCustomTextEditProperties::GetEditControlClass() { return TvxTextEdit::ClassInfo(); }

// The text properties lay their editors out as text.
TvxCustomEditViewDataClass TvxCustomTextEditProperties::GetViewDataClass() {
  // Each call of the returned factory builds new view data for the given properties, style and
  // in-place flag, and hands ownership to the caller.
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) -> std::unique_ptr<TvxCustomEditViewData> {
    return std::make_unique<TvxCustomTextEditViewData>(properties, style, inplace);
  };
}

// Like the view data factory, each call makes a fresh text view info owned by the caller.
TvxCustomEditViewInfoClass TvxCustomTextEditProperties::GetEditViewInfoClass() {
  return []() -> std::unique_ptr<TvxCustomEditViewInfo> { return std::make_unique<TvxCustomTextEditViewInfo>(); };
}

// --- View data ---------------------------------------------------------------------------

void TvxCustomTextEditViewData::FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode,
                                             TShiftState shift, TvxCustomEditViewInfo& viewInfo, bool keepPressed) {
  // The base fills the client rect and the common fields first. When the view info is not a text
  // view info, nothing text-specific is set.
  TvxCustomEditViewData::FillViewInfo(canvas, bounds, p, buttonCode, shift, viewInfo, keepPressed);
  auto* info = dynamic_cast<TvxCustomTextEditViewInfo*>(&viewInfo);
  if (!info) return;
  info->DrawSelectionBar = false;
  info->EditingStyle = StyleOf(Properties());
  info->EditHasTextArea = IsEditClassFlag();
  info->PopupVisible = Edit && Edit->IsOwnPopupVisible();
  // The text rect is derived from ClientRect, so it must follow the base fill. FinishCalculation
  // then reads it when checking rows.
  vxCalcTextEditTextRect(canvas, *this, *info);
  info->MaxLineCount = GetMaxLineCount();
  info->ResetTextOutData();
  FinishCalculation(canvas, *info);
}

// The row check runs only for single-line properties that have feature bit 2 while the measure
// options also have bit 2; in every other case the plain alignment flags are taken. The ellipsis
// bit is added afterwards, so it holds on both paths.
void TvxCustomTextEditViewData::FinishCalculation(TvxCanvas* canvas, TvxCustomTextEditViewInfo& viewInfo) {
  auto* properties = dynamic_cast<TvxCustomTextEditProperties*>(Properties());
  if (properties && !properties->IsMultiLine() && (properties->GetSupportedFeatures() & 2) && (MeasureOptions & 2))
    vxCheckTextEditRowFlags(canvas, *this, viewInfo);
  else
    viewInfo.TextOutFlags = GetTextOutFlags();
  // A host that cuts texts off with "..." says so in the paint options.
  if (viewInfo.PaintOptions & 8) viewInfo.TextOutFlags |= vxtoEndEllipsis;
  viewInfo.HasButtonArea = HasButtonArea();
}

// A non-inplace editor with a button area gets one more pixel of right offset when the look and
// feel draws combo boxes themed.
TRect TvxCustomTextEditViewData::GetClientOffsets(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo) {
  TRect offsets = TvxCustomEditViewData::GetClientOffsets(canvas, viewInfo);
  if (!IsInplace() && HasButtonArea() &&
      vxUseThemedDrawing(CurrentStyle()->GetLookAndFeel()->GetNativeStyle(), tcComboBox))
    ++offsets.Right;
  return offsets;
}

// After the base set-up, the native state of a list-only editor's combo button (on Vista or later,
// native, not in place, part not 0) is set to 1 unless it is already 4.
void TvxCustomTextEditViewData::SetupNativeButtonParts(TvxEditButtonViewInfo& button) {
  TvxCustomEditViewData::SetupNativeButtonParts(button);
  TvxEditButtonViewInfoData& data = button.Data;
  if (vdOSVistaUp() && Native && !IsInplace() && StyleOf(Properties()) == tesListOnly && data.ComboStyle &&
      data.NativePart != 0 && data.NativeState != 4)
    data.NativeState = 1;
}

int TvxCustomTextEditViewData::GetMaxLineCount() { return MaxLineCount; }

// Returns false here, so GetClientOffsets adds no themed pixel and FinishCalculation records no
// button area.
bool TvxCustomTextEditViewData::HasButtonArea() { return false; }

// Starts from the plain flags and keeps them, single line included, when there is no canvas, no
// font or no text. It switches to wrapped rows only when a trial layout finds more than one row.
void vxCheckTextEditRowFlags(TvxCanvas* canvas, TvxCustomTextEditViewData& data, TvxCustomTextEditViewInfo& info) {
  info.TextOutFlags = data.GetTextOutFlags();
  const TFont* font = data.CurrentStyle() ? data.CurrentStyle()->EffectiveFont() : nullptr;
  if (!canvas || !font || info.Text.empty()) return;
  canvas->AssignFontObject(font);
  // The trial is as wide as the text may be in the client area: the width
  // the content size gives a text (its one-line width plus the content
  // offsets) fits it on one row.
  const int trialFlags = (info.TextOutFlags & ~vxtoSingleLine) | vxtoWordBreak | vxtlEditControl | vxtlCalcRowCount;
  TvxTextLayoutParams params{};
  vxInitCanvasTextParams(canvas->Canvas(), TvxTextLayoutFlags(trialFlags), params, 1.0f);
  // At least 1, so the row limit below never divides by zero.
  const int lineHeight = std::max(int(params.RowPitch), 1);
  const int height = info.TextRect.Height();
  const TRect margins = data.GetTextMargins();
  const int width = info.TextRect.Width() + margins.Left + margins.Right - data.GetContentOffsetTotals().cx +
                    ((info.TextOutFlags & vxtoHorzMask) == vxtoRight ? 1 : 0);
  // A trial height of half the int range never limits the rows and cannot overflow when added to.
  TRect trial(0, 0, width, std::numeric_limits<int>::max() / 2);
  // The row cap is the rows that fit the height plus one, which is enough to tell a fit from an
  // overflow. For example, a height of 40 with 13-pixel rows gives (40 + 12) / 13 + 1 = 5.
  const int rows = vxPaintMultilineCanvasText(canvas->Canvas(), info.Text, trial, TvxTextLayoutFlags(trialFlags),
                                              nullptr, (height + lineHeight - 1) / lineHeight + 1, 0, 0, clDefault,
                                              1.0f);
  // One row fits the single-line layout, so the plain flags stay.
  if (rows <= 1) return;
  info.TextOutFlags = (info.TextOutFlags & ~vxtoSingleLine) | vxtoWordBreak | vxtlEditControl;
  // When the rows are taller than the rect, the vertical alignment bits are dropped so the text
  // starts at the top.
  if (rows * lineHeight > height) info.TextOutFlags &= ~vxtoVertMask;
}

// The client rect is shrunk by the text margins.
void vxCalcTextEditTextRect(TvxCanvas* canvas, TvxCustomTextEditViewData& data, TvxCustomTextEditViewInfo& info) {
  const TRect margins = data.GetTextMargins();
  TRect r(info.ClientRect.Left + margins.Left, info.ClientRect.Top + margins.Top,
          info.ClientRect.Right - margins.Right, info.ClientRect.Bottom - margins.Bottom);
  // Outside in-place use, a rect shorter than one "Zg" line is stretched to a line but not past
  // the client bottom. For example, Top 10 and Bottom 18 with a 16-pixel line give Bottom =
  // min(26, client bottom).
  if (!data.IsInplace() && canvas) {
    const int h = LineHeight(canvas->DeviceContext());
    if (r.Bottom - r.Top < h) r.Bottom = std::min(r.Top + h, int(info.ClientRect.Bottom));
  }
  info.TextRect = r;
}

TRect TvxCustomTextEditViewData::GetTextMargins() { return vxGetTextEditTextMargins(*this); }

// List-only and no-text editors stand their text one pixel lower and one
// further from its side than an editable one.
TRect vxGetTextEditTextMargins(TvxCustomTextEditViewData& data) {
  TRect margins = data.GetTextOffsets();
  const TvxTextEditingStyle style = StyleOf(data.Properties());
  // The bottom margin is subtracted from the client bottom, so decrementing it while incrementing
  // the top moves the whole text rect one pixel down without shrinking it.
  if (!data.IsInplace() && (style == tesListOnly || style == tesNoText)) {
    ++margins.Top;
    --margins.Bottom;
    if (data.HorzAlignment == taRightJustify)
      ++margins.Right;
    else
      ++margins.Left;
  }
  return margins;
}

// Left and top alignment add no bits. Every result is single-line and carries the keep-left and
// keep-top layout bits.
int TvxCustomTextEditViewData::GetTextOutFlags() {
  int flags = HorzAlignment == taRightJustify ? vxtoRight : HorzAlignment == taCenter ? vxtoCenter : 0;
  if (VertAlignment == taBottomJustify) flags |= vxtoBottom;
  if (VertAlignment == taVCenter) flags |= vxtoVCenter;
  return flags | vxtoSingleLine | vxtlKeepLeft | vxtlKeepTop;
}

void TvxCustomTextEditViewData::CalcContentSize(TvxCanvas* canvas, const Variant& value,
                                                const TvxEditSizeProperties& limits, TSize& size) {
  // Each axis keeps the larger of the base size and the measured text size.
  TvxCustomEditViewData::CalcContentSize(canvas, value, limits, size);
  TSize measured;
  vxCalculateTextEditContentSize(canvas, *this, GetDisplayTextWithEvent(value), GetTextOutFlags(), limits, 0, true,
                                 measured);
  size.cx = std::max(size.cx, measured.cx);
  size.cy = std::max(size.cy, measured.cy);
}

// Wrapped within a width limit, or on one line (the widest of its rows
// when the flags break the text).
void vxCalculateTextEditContentSize(TvxCanvas* canvas, TvxCustomEditViewData& data, const String& text,
                                    int flags, const TvxEditSizeProperties& limits, int fixedRowCount,
                                    bool addOffsets, TSize& size) {
  canvas->AssignFontObject(data.CurrentStyle()->EffectiveFont());
  TCanvas* target = canvas->Canvas();
  const int lineHeight = canvas->MeasureTextHeight("Zg");
  // An empty text measures zero high only when measure option bit 1 is set; otherwise it still
  // takes one line.
  const int emptyHeight = text.empty() && (data.MeasureOptions & 1) ? 0 : lineHeight;
  const TvxTextEditingStyle style = StyleOf(data.Properties());
  // This is the same extra pixel that vxGetTextEditTextMargins adds for list-only and no-text
  // editors.
  const int extraPixel = (style == tesListOnly || style == tesNoText) && !data.IsInplace() ? 1 : 0;
  const int wrapFlags = (flags & ~(vxtoSingleLine | vxtoVertMask)) | vxtlWordWrap | vxtlEditControl;
  size = TSize{};
  // A width limit of 0 or more fixes the width. A negative limit means the width is measured.
  if (limits.Width >= 0) {
    // In-place editors lose two pixels of the limit, so with a limit of 100 an in-place free-text
    // editor wraps within 98 pixels.
    const int available = limits.Width - (data.IsInplace() ? 2 : 0) - extraPixel;
    size.cx = limits.Width;
    // A fixed row count sets the height without looking at the text.
    if (fixedRowCount > 0) {
      size.cy = lineHeight * fixedRowCount;
    } else if (available <= 0) {
      // With no room left, the width is reported as 0.
      size.cx = 0;
      size.cy = emptyHeight;
    } else if (text.empty()) {
      size.cy = emptyHeight;
    } else {
      TRect r(0, 0, available, std::numeric_limits<int>::max() / 2);
      const int rows = vxPaintMultilineCanvasText(target, text, r, wrapFlags | vxtlCalcRowCount, nullptr,
                                                  limits.MaxLineCount, 0, 0, clDefault, 1.0f);
      // The wrapped row count is capped by MaxLineCount, and an empty layout still counts as one
      // row.
      size.cy = lineHeight * std::max(rows, 1);
    }
  } else {
    // The text is measured as a single line unless the same row feature that FinishCalculation
    // checks applies; in that case the width of the laid-out rows is taken.
    const bool oneLine = (flags & vxtoSingleLine) && !((data.MeasureOptions & 2) &&
                                                       (data.Properties()->GetSupportedFeatures() & 2));
    if (oneLine) {
      size.cx = text.empty() ? 0 : canvas->MeasureTextWidth(text);
    } else if (!text.empty()) {
      TRect r(0, 0, std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);
      vxPaintMultilineCanvasText(target, text, r, wrapFlags | vxtlCalcRect, nullptr,
                                 fixedRowCount > 0 ? fixedRowCount : limits.MaxLineCount, 0, 0, clDefault, 1.0f);
      size.cx = r.Width();
    }
    // In the unlimited branch the height is one line, or the fixed row count of lines.
    size.cy = lineHeight * std::max(fixedRowCount, 1);
    size.cx += extraPixel;
  }
  if (!addOffsets) return;
  const TSize offsets = data.GetContentOffsetTotals();
  // Width offsets are added only to a measured width; a given limit already is the total. A zero
  // height stays zero.
  if (limits.Width < 0) size.cx += offsets.cx;
  if (size.cy > 0) size.cy += offsets.cy;
}

// True only with an edit that is a custom text edit and reports a text area.
bool TvxCustomTextEditViewData::IsEditClassFlag() {
  auto* edit = dynamic_cast<TvxCustomTextEdit*>(Edit);
  return edit && edit->HasTextArea();
}

String TvxCustomTextEditViewData::EditValueToDisplayText(const Variant& value) {
  auto* properties = dynamic_cast<TvxCustomTextEditProperties*>(Properties());
  if (!properties) return TvxCustomEditViewData::EditValueToDisplayText(value);
  // The edit's own formatting state decides when there is an edit; without one, the focus flag
  // does.
  const bool editing = Edit ? Edit->UsesEditingFormat() : Focused;
  const Variant display = properties->ValueToDisplayVariant(value, editing);
  // A null display value becomes an empty text before the password echo and letter case apply.
  return properties->ApplyEchoAndCase(VarIsNull(display) ? String() : VarToStr(display));
}

void TvxCustomTextEditViewData::ApplyValueToViewInfo(TvxCanvas*, const Variant& value,
                                                     TvxCustomEditViewInfo& viewInfo) {
  auto* info = dynamic_cast<TvxCustomTextEditViewInfo*>(&viewInfo);
  if (!info) return;
  // With NoValue the text is empty, but the selection and its colours are still filled.
  info->Text = NoValue ? String() : GetDisplayTextWithEvent(value);
  FillSelectionColors(*info);
}

void TvxCustomTextEditViewData::AssignDisplayTextToViewInfo(const Variant& value,
                                                            TvxCustomTextEditViewInfo& viewInfo) {
  auto* properties = dynamic_cast<TvxCustomTextEditProperties*>(Properties());
  // The value is already display text, so it only gets echo and case. Without text properties it
  // is only converted.
  const String text = VarIsNull(value) ? String() : VarToStr(value);
  viewInfo.Text = properties ? properties->ApplyEchoAndCase(text) : text;
}

// Without given colours: highlight text on highlight, or white on black
// where the style's colour is the highlight itself; a given colour alone
// takes the inverse of it for the other.
void TvxCustomTextEditViewData::FillSelectionColors(TvxCustomTextEditViewInfo& info) {
  info.SelStart = SelStart;
  info.SelLength = SelLength;
  // With no selection the colours are left as they were. The start and length are copied first
  // either way.
  if (SelLength == 0) return;
  if (SelBackgroundColor == clDefault) {
    if (SelTextColor != clDefault) {
      info.SelTextColor = SelTextColor;
      info.SelBackgroundColor = vxInverseColor(SelTextColor);
    } else if (CurrentStyle() && CurrentStyle()->GetColor() == clHighlight) {
      info.SelBackgroundColor = TColor(0);
      info.SelTextColor = TColor(0xFFFFFF);
    } else {
      info.SelBackgroundColor = clHighlight;
      info.SelTextColor = clHighlightText;
    }
  } else {
    info.SelBackgroundColor = SelBackgroundColor;
    info.SelTextColor = SelTextColor == clDefault ? vxInverseColor(SelBackgroundColor) : SelTextColor;
  }
}

// --- View info ---------------------------------------------------------------------------

void TvxCustomTextEditViewInfo::ShiftBy(int dx, int dy) {
  TvxCustomEditViewInfo::ShiftBy(dx, dy);
  // The text rect moves by the same offsets as the rest of the view info.
  TextRect = TRect(TextRect.Left + dx, TextRect.Top + dy, TextRect.Right + dx, TextRect.Bottom + dy);
  // The rows move with the text.
  TvxTextOutData& out = TextOutData;
  if (!out.Initialized) return;
  // Resetting the cached rect to the shifted TextRect keeps the cache key equal.
  // vxDrawTextRowsHighlighted therefore reuses the shifted rows instead of laying the text out
  // again.
  out.Rect = TextRect;
  out.TextRect = TRect(out.TextRect.Left + dx, out.TextRect.Top + dy, out.TextRect.Right + dx, out.TextRect.Bottom + dy);
  for (int i = 0; i < out.RowCount; ++i) {
    TvxTextRow& row = vxTextRowAt(out.Rows, i);
    row.X += dx;
    row.Y += dy;
  }
}

// A text cut off by its rectangle offers itself whole as the hint.
bool TvxCustomTextEditViewInfo::GetButtonHintInfo(TvxCanvas* canvas, TPoint p, const TRect& visible, String& hint,
                                                  bool& isHintMultiLine, TRect& hintRect) {
  hint.clear();
  TRect area = TextRect;
  // An empty visible rect means no clipping. Otherwise it is taken into local coordinates by
  // subtracting Origin and cut against TextRect; an empty cut gives no text hint.
  if (visible != TRect()) {
    const TRect shown(visible.Left - Origin.X, visible.Top - Origin.Y, visible.Right - Origin.X,
                      visible.Bottom - Origin.Y);
    if (!vxIntersectRects(area, shown, TextRect)) area = TRect();
  }
  const TPoint local(p.X - Origin.X, p.Y - Origin.Y);
  if (!Text.empty() && area.Contains(local)) {
    TRect needed = area;
    // The needed size is measured without the single-line and vertical flags, so a single-line
    // text that is cut off still shows as wider than its area.
    const int flags = (TextOutFlags & ~(vxtoVertMask | vxtoSingleLine)) | vxtlCalcRect;
    vxPaintMultilineCanvasText(canvas->Canvas(), Text, needed, flags, Font, 0, 0, 0, clDefault, 1.0f);
    if (needed.Width() > area.Width() || needed.Height() > area.Height()) {
      hint = Text;
      // The hint rect is the whole text rect, turned back into the outer coordinates.
      hintRect = TRect(TextRect.Left + Origin.X, TextRect.Top + Origin.Y, TextRect.Right + Origin.X,
                       TextRect.Bottom + Origin.Y);
      isHintMultiLine = (TextOutFlags & vxtoWordBreak) && !(TextOutFlags & vxtoSingleLine);
      return true;
    }
  }
  // When the pointer is off the text, or the text fits, the base hint logic decides.
  return TvxCustomEditViewInfo::GetButtonHintInfo(canvas, p, visible, hint, isHintMultiLine, hintRect);
}

void TvxCustomTextEditViewInfo::PaintContents(TvxCanvas* canvas) { vxDrawTextEditViewInfo(canvas, *this); }

void TvxCustomTextEditViewInfo::DrawTextContent(TvxCanvas* canvas) { vxDrawTextEditText(canvas, *this); }

void vxDrawTextEditViewInfo(TvxCanvas* canvas, TvxCustomTextEditViewInfo& info) {
  const bool listOrNoText = info.EditingStyle == tesListOnly || info.EditingStyle == tesNoText;
  // 0 means no button area, 2 a list-only or no-text editor, and 1 any other.
  const int buttonAreaKind = !info.HasButtonArea ? 0 : listOrNoText ? 2 : 1;
  // The background is filled only when the editor is neither transparent nor drawing a selection
  // bar.
  vxDrawEditBackgroundAndButtons(canvas, &info, !(info.IsTransparent() || info.DrawSelectionBar), buttonAreaKind);
  HDC dc = canvas->DeviceContext();
  TRect r = info.ClientRect;
  if (!info.Inplace) {
    // The pixel between the frame and the text is the background's, also
    // where a selection bar fills the rest.
    if (!info.IsTransparent() && info.EditingStyle != tesNoText && (!info.NativeStyle || info.DrawSelectionBar))
      vxFillRectOutside(canvas, r, vxInflatedRect(r, -1, -1), vxCachedSolidBrush(info.BackgroundColor));
    // The rect shrinks by the frame pixel even when the ring is not filled.
    r = vxInflatedRect(r, -1, -1);
  }
  // Owner drawing replaces the selection bar and the text. Without a handler, nothing is drawn
  // here.
  if (info.OwnerDrawing) {
    if (info.OnOwnerDraw) info.OnOwnerDraw(&info, canvas, r);
  } else {
    if (info.DrawSelectionBar) vxFillRectWithBrush(dc, r, vxCachedSolidBrush(clHighlight));
    // The view info paints the text itself only when painting a data copy, when the inner control
    // is hidden, or when the editor has no text area; otherwise the inner edit control shows it.
    if (info.DataCopyPaint || !info.InnerControlVisible || !info.EditHasTextArea) info.DrawTextContent(canvas);
  }
  // A focus rectangle stands in for a caret only for focused editors without a text area, outside
  // in-place use, and while no popup is shown.
  if (!info.EditHasTextArea && info.Focused && !info.Inplace && !info.PopupVisible) {
    // Saving and restoring the device context keeps the colours set for the focus rectangle out of
    // later painting.
    const int saved = SaveDC(dc);
    SetTextColor(dc, ColorToRGB(info.DrawSelectionBar ? clHighlightText : clBtnText));
    SetBkColor(dc, ColorToRGB(info.DrawSelectionBar ? clHighlight : info.BackgroundColor));
    const RECT focus{r.Left, r.Top, r.Right, r.Bottom};
    DrawFocusRect(dc, &focus);
    RestoreDC(dc, saved);
  }
}

// The rows of the text in its rectangle by the text flags, the selected
// range in the selection colours; a text that does not fit ends in "..."
// where the flags ask for it. The view info may adjust the font first.
void vxDrawTextEditText(TvxCanvas* canvas, TvxCustomTextEditViewInfo& info) {
  // An empty text paints nothing. The canvas state push and pop confine the font and colour
  // changes to this call.
  if (info.Text.empty()) return;
  canvas->PushCanvasState();
  TFont* font = canvas->FontObject();
  if (info.Font) canvas->AssignFontObject(info.Font);
  TColor color = info.DrawSelectionBar ? clHighlightText : info.TextColor;
  if (color == clDefault && info.Font) color = info.Font->Color();
  // The colour is the highlight text on a selection bar, otherwise the text colour, falling back
  // to the view info font's colour; when it is still default, the canvas font keeps its own.
  if (color != clDefault) font->SetColor(color);
  info.AdjustTextCanvasFont(canvas->Canvas());
  HDC dc = canvas->DeviceContext();
  // The transparent mode keeps the rows from painting an opaque box; the selection is drawn in its
  // own colours by the row painter.
  SetBkMode(dc, TRANSPARENT);
  vxDrawTextRowsHighlighted(dc, info);
  canvas->PopCanvasState();
}

namespace {

LOGFONTA CurrentFont(HDC dc) {
  // Zero-initialised, so a failed query yields an all-zero font description.
  LOGFONTA font{};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
  return font;
}

// The face names go through strncmp, which stops at the terminator, so bytes after a name do not
// count as a change.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// As the multi-line text painter lays a text out, its rows kept.
void PrepareTextOutData(HDC dc, TvxCustomTextEditViewInfo& info, const WideString& text) {
  // The cache key is stored before any early return, so an empty rect or text is cached too, with
  // no rows.
  TvxTextOutData& out = info.TextOut();
  out.Initialized = true;
  out.Text = info.Text;
  out.Rect = info.TextRect;
  out.Flags = info.TextOutFlags;
  out.Font = CurrentFont(dc);
  out.RowCount = 0;
  out.Overflow = false;
  vxResetTextRows(out.Rows);
  vxInitTextParams(dc, TvxTextLayoutFlags(info.TextOutFlags), out.Params, 1.0f);
  vxApplyTextIndents(info.TextRect, out.Params, 0, 0, out.TextRect);
  if (out.TextRect.Width() < 1 || out.TextRect.Height() < 1) return;
  // When the layout hides prefixes, the mnemonic marks are removed before the rows are built.
  out.Rows.Text = out.Params.HidePrefix ? vxRemoveMnemonicMarksW(text, false) : text;
  if (out.Rows.Text.empty()) return;
  // Overflow is set when the row builder reports that the text did not fit the rect or
  // MaxLineCount.
  out.Overflow = !vxBuildTextRows(dc, out.Rows.Text.data(), int(out.Rows.Text.size()), out.TextRect, out.Params,
                                  out.Rows, out.RowCount, info.MaxLineCount);
  if (out.RowCount > 0) vxLayoutTextRows(out.TextRect, out.Params, out.Rows, out.RowCount);
}

}  // namespace

void vxDrawTextRowsHighlighted(HDC dc, TvxCustomTextEditViewInfo& info) {
  // ShownText replaces the text only while ShownFor matches the current Text; otherwise the text
  // is converted with the code page of the font's charset.
  const WideString shown = info.Text == info.ShownFor ? info.ShownText : WideString();
  TvxTextOutData& out = info.TextOut();
  // Any change of text, shown text, rect, flags or selected font rebuilds the rows. Otherwise the
  // cached rows are painted again.
  if (!out.Initialized || out.Text != info.Text || out.Shown != shown || out.Rect != info.TextRect ||
      out.Flags != info.TextOutFlags || !SameFont(out.Font, CurrentFont(dc))) {
    const int charset = info.Font ? info.Font->Charset() : GetTextCharset(dc);
    PrepareTextOutData(dc, info, shown.empty() ? vdMultiByteToWide(info.Text, vdCharsetToCodePage(charset)) : shown);
    // Set here because PrepareTextOutData leaves the shown text in the key untouched.
    out.Shown = shown;
  }
  if (out.RowCount == 0) return;
  int start = info.SelStart, length = info.SelLength;
  // The selection is clipped to the laid-out text's length before it is painted over the rows.
  vxClipTextHighlight(int(out.Rows.Text.size()), start, length);
  vxPaintTextRowsHighlighted(dc, out.TextRect, out.Params, out.Rows, out.RowCount, start, length,
                             info.SelBackgroundColor, info.SelTextColor, out.Overflow);
}

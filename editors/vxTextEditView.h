// The layout and painting of the text editors: a text rectangle inside the
// client area, the flags the text is drawn with, the selection colours,
// and the text itself where the native edit is not what the user sees
// (list-only and no-text editors, a hidden inner edit, a painted copy).
#pragma once

#include <functional>

#include "editors/vxEditViewData.h"
#include "editors/vxEditViewInfo.h"
#include "editors/vxTextEditRules.h"
#include "foundation/vxDrawTextUtils.h"

// Text flags: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 0x10
// centre, 0x20 bottom; 0x100 word break; 0x200 single line; 0x800 end
// ellipsis.
enum : int {
  vxtoHorzMask = 0x3,
  vxtoCenter = 0x1,
  vxtoRight = 0x2,
  vxtoVertMask = 0x30,
  vxtoVCenter = 0x10,
  vxtoBottom = 0x20,
  vxtoWordBreak = 0x100,
  vxtoSingleLine = 0x200,
  vxtoEndEllipsis = 0x800,
};

// The rows a text editor's text was last painted in: built by the first
// paint after a calculation and reused by the next paints while the text,
// its rectangle, its flags and its font stay as they were. A copy of the
// view info starts without rows.
struct TvxTextOutData {
  TvxTextOutData() = default;
  TvxTextOutData(const TvxTextOutData&) {}
  TvxTextOutData& operator=(const TvxTextOutData&) {
    Initialized = false;
    return *this;
  }
  bool Initialized = false;
  String Text;
  WideString Shown;
  TRect Rect;
  int Flags = 0;
  // The font the rows were measured in (a font made anew alike is the same).
  LOGFONTA Font{};
  TvxTextLayoutParams Params{};
  TRect TextRect;
  TvxTextRows Rows;
  int RowCount = 0;
  // The text did not fit its rectangle: it ends in "...".
  bool Overflow = false;
};

class TvxCustomTextEditViewInfo : public TvxCustomEditViewInfo {
 public:
  // vxDrawTextEditViewInfo.
  void PaintContents(TvxCanvas* canvas) override;
  // vxDrawTextEditText: the text, its selected range in the selection
  // colours.
  virtual void DrawTextContent(TvxCanvas* canvas);
  void ShiftBy(int dx, int dy) override;
  // A text its rectangle cuts off (seen through visible, in window
  // coordinates, when that is not empty) is the hint, over the text
  // rectangle; elsewhere the buttons' hints.
  bool GetButtonHintInfo(TvxCanvas* canvas, TPoint p, const TRect& visible, String& hint, bool& isHintMultiLine,
                         TRect& hintRect) override;

  using TOwnerDrawEvent = std::function<void(TObject* sender, TvxCanvas* canvas, TRect& rect)>;

  // Copied from the view data's HasButtonArea by its FinishCalculation.
  bool HasButtonArea = false;
  // Paints the client area in the text's place while OwnerDrawing is on
  // (both set by descendants).
  TOwnerDrawEvent OnOwnerDraw;
  bool DrawSelectionBar = false;
  int TextOutFlags = 0;
  TvxTextEditingStyle EditingStyle = tesFreeText;
  // The editor's own popup is showing.
  bool PopupVisible = false;
  bool EditHasTextArea = false;
  bool OwnerDrawing = false;
  // The most rows the text is painted in; 0: any number.
  int MaxLineCount = 0;
  int SelStart = 0, SelLength = 0;
  TColor SelTextColor = clHighlightText, SelBackgroundColor = clHighlight;
  String Text;
  // Painted in Text's place while Text is ShownFor: a name the code page
  // cannot hold, for which Text is a stand-in the program can use.
  WideString ShownText;
  String ShownFor;
  TRect TextRect;

  // Drops the rows: the next paint builds them anew.
  void ResetTextOutData() { TextOutData.Initialized = false; }
  const TvxTextOutData& TextOut() const { return TextOutData; }
  TvxTextOutData& TextOut() { return TextOutData; }

 private:
  TvxTextOutData TextOutData;
};

class TvxCustomTextEditViewData : public TvxCustomEditViewData {
 public:
  using TvxCustomEditViewData::TvxCustomEditViewData;
  const char* ClassName() const override { return "TvxCustomTextEditViewData"; }

  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;
  void ApplyValueToViewInfo(TvxCanvas* canvas, const Variant& value, TvxCustomEditViewInfo& viewInfo) override;
  String EditValueToDisplayText(const Variant& value) override;
  // Auto size: the display text with the content offsets, never below the
  // inherited minimum.
  void CalcContentSize(TvxCanvas* canvas, const Variant& value, const TvxEditSizeProperties& limits,
                       TSize& size) override;
  // The window text of the editor, as it is shown.
  void AssignDisplayTextToViewInfo(const Variant& value, TvxCustomTextEditViewInfo& viewInfo);
  virtual int GetTextOutFlags();
  // Left, top, right and bottom.
  virtual TRect GetTextMargins();
  // The editor has an editable text area of its own.
  virtual bool IsEditClassFlag();
  void FillSelectionColors(TvxCustomTextEditViewInfo& viewInfo);
  // The view data's maximum line count.
  virtual int GetMaxLineCount();
  // Whether the editor's buttons make an area of their own beside the text.
  virtual bool HasButtonArea();
  // The text-out flags once the rectangles stand.
  virtual void FinishCalculation(TvxCanvas* canvas, TvxCustomTextEditViewInfo& viewInfo);
  // A standalone editor with a themed button area keeps one more pixel
  // on the right.
  TRect GetClientOffsets(TvxCanvas* canvas, TvxCustomEditViewInfo& viewInfo) override;
  // A standalone list-only editor's themed drop-down button never shows
  // hot or pressed.
  void SetupNativeButtonParts(TvxEditButtonViewInfo& button) override;
};

// The text margins: the view data's text offsets, moved one pixel down and
// one pixel away from the aligned side for a list-only or no-text editor
// that is not in place.
TRect vxGetTextEditTextMargins(TvxCustomTextEditViewData& data);
// The text rectangle: the client rectangle less the margins, at least one
// "Zg" line high (as far as the client area reaches) when not in place.
void vxCalcTextEditTextRect(TvxCanvas* canvas, TvxCustomTextEditViewData& data, TvxCustomTextEditViewInfo& viewInfo);
// A host that lets a single-line text break (measure option 2) gets it in
// rows where it needs more than one, at the top when the rows do not fit.
void vxCheckTextEditRowFlags(TvxCanvas* canvas, TvxCustomTextEditViewData& data, TvxCustomTextEditViewInfo& viewInfo);

// Background, buttons, the owner drawing or else the text where the native
// edit does not show it, and the focus rectangle of an editor without a
// text area.
void vxDrawTextEditViewInfo(TvxCanvas* canvas, TvxCustomTextEditViewInfo& viewInfo);
// The text in the view info's font and colour, as the view info adjusts
// the font (AdjustTextCanvasFont).
void vxDrawTextEditText(TvxCanvas* canvas, TvxCustomTextEditViewInfo& viewInfo);
// The text rows (laid out once per calculation), the selected range in the
// selection colours. The device context holds the font and text colour.
void vxDrawTextRowsHighlighted(HDC dc, TvxCustomTextEditViewInfo& viewInfo);

// The size a text needs in an editor laid out by data: within limits.Width
// (0 or more) it wraps into rows of "Zg" lines (fixedRowCount of them when
// above 0), without a width limit it is measured on one line; the content
// offsets are added when asked.
void vxCalculateTextEditContentSize(TvxCanvas* canvas, TvxCustomEditViewData& data, const String& text,
                                    int flags, const TvxEditSizeProperties& limits, int fixedRowCount,
                                    bool addOffsets, TSize& size);

// A colour's inverse; system colours and clDefault (as the window text
// colour) are turned into RGB first.
TColor vxInverseColor(TColor color);

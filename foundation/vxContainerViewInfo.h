// The container module's layout record (view info) and the window
// functions the container, its popups and the editors share: borders,
// shadows, window regions, the size grip, the native scroll-bar query,
// buffered painting, the popup activation lock and the message helpers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/vxClasses.h"
#include "foundation/vxContainerLayout.h"
#include "foundation/vxControls.h"
#include "foundation/vxControlsBase.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"
#include "platform/ui/Forms.h"
#include "foundation/vxContainerStyles.h"

// --- View info -------------------------------------------------------------------------

// The layout a container computed for its current state, from which it
// paints its border, shadow and background.
class TvxContainerViewInfo : public TObject {
 public:
  TvxContainerViewInfo() { ContainerState = csfNormal; }
  const char* ClassName() const override { return "TvxContainerViewInfo"; }

  virtual void PaintBorder(TvxCanvas* canvas, const TRect& r);
  virtual TvxContainerBorderStyle BorderStyleForWidth() { return BorderStyle; }
  virtual void PaintContents(TvxCanvas* canvas);
  virtual void ChangeBackgroundColor(TColor color) { BackgroundColor = color; }
  virtual void CopyFrom(const TvxContainerViewInfo& source) { ClientRect = source.ClientRect; }
  virtual std::unique_ptr<TvxRegion> ChangedRegionSince(const TvxContainerViewInfo&) {
    return std::make_unique<TvxRegion>();
  }
  virtual void ShiftBy(int dx, int dy);
  virtual void Draw(TvxCanvas* canvas) { PaintContents(canvas); }
  // The skin painter of style's look-and-feel; whether there is one.
  bool TakeSkinPainter(TvxContainerStyle* style);

  TColor BackgroundColor = clWindow;
  TColor BorderColor = clWindowFrame;
  TRect BorderRect;
  TvxContainerBorderStyle BorderStyle = cbsNone;
  int BorderWidth = 0;
  TRect Bounds;
  TRect ClientRect;
  TvxContainerState ContainerState;
  TvxEdges Edges = 0x0F;
  TvxHotTrackState HotTrackState = htsOff;
  int NativePart = 0;
  int NativeState = 0;
  bool NativeStyle = false;
  TvxLookAndFeelPainterClass SkinPainter = nullptr;
  bool Shadow = false;
  int ThemeClass = 0;
  bool UsesSkin = false;

 protected:
  void PaintClassic(TvxCanvas* canvas);
  // The shadow and the border around BorderRect, BorderWidth wide.
  void PaintFrame(TvxCanvas* canvas);
  void PaintNative(TvxCanvas* canvas);
};

using TvxContainerViewInfoClass = std::function<std::unique_ptr<TvxContainerViewInfo>()>;

// --- Window functions --------------------------------------------------------------------

TRect vxControlSizeRect(TControl* control);
int vxPaintedBorderWidth(TvxContainerBorderStyle style, TvxLookAndFeelPainterClass painter);

// The 3-pixel shadow right of and below r, each strip taken out of the clip
// after it is filled.
void vxPaintContainerShadow(TvxCanvas* canvas, const TRect& r);
// Bounds with its shadow (Bounds moved by 3, 3 and cut by insets), less
// removed; nullptr unless shadow and not native. The caller owns it.
HRGN vxWindowShadowRegion(const TRect& bounds, const TRect& insets, const TRect& removed, bool shadow, bool native);
struct TvxWindowRegion {
  bool None = true;
  TRect Rect;
  friend bool operator==(const TvxWindowRegion&, const TvxWindowRegion&) = default;
};
void vxSetWindowRegion(TWinControl* control, const TvxWindowRegion& region);
bool vxWindowRegionDiffers(HWND wnd, HRGN region);
// Hands region to the window when it differs from the window's (the window
// then owns it); otherwise deletes it.
void vxSetWindowRegionIfChanged(HWND wnd, HRGN region);
void vxApplyShadowRegion(HWND wnd, const TRect& bounds, const TRect& insets, const TRect& removed, bool shadow,
                         bool native);

void vxFillFrameArea(TvxCanvas* canvas, const TRect& outer, const TRect& inner, TColor color);
void vxInvalidateFrameArea(HWND wnd, const TRect& outer, const TRect& inner, bool erase);
void vxInvalidateControlRect(TWinControl* control, const TRect& r, bool erase);

// The size grip between a container's mirrored scroll bars.
struct TvxSizeGripState {
  TRect Rect;
  bool Visible = false;
};
bool vxSizeGripNeedsRepaint(const TvxSizeGripState& oldState, const TvxSizeGripState& newState);
// Fills r in the window DC of inner with colour (nothing for an empty r).
void vxPaintSizeGripSquareOn(HWND inner, const TRect& r, TColor color);

// The user32 entry "GetScrollBarInfo", bound at the module's start.
void vxBindScrollBarInfoEntry();
bool vxNativeScrollBarInfoAvailable();
bool vxQueryScrollBarInfo(HWND wnd, LONG objectId, SCROLLBARINFO& info);
// Not 0x8000 (invisible) nor 0x10000 (offscreen) in the bar's state word.
inline bool vxNativeScrollBarShown(const SCROLLBARINFO& info) {
  return (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}
// Gives a mirrored scroll bar the native one's range, page (never more than
// Max - Min) and position.
void vxMirrorScrollInfo(TvxScrollBar* bar, HWND wnd, int nativeBar);

bool vxUseThemedDrawing(bool nativeStyle, TvdThemeClass themeClass);
void vxBufferedPrintWindow(HDC dc, const TRect& r, HWND wnd);
void vxRepaintWindowBuffered(HWND wnd);
void vxPaintWindowBuffered(HWND wnd);

// Disables every enabled top-level window of the process (the outermost
// call with disable only) and enables them again at the matching resume. A
// resume without a suspend does nothing.
void vxSuspendAppWindows(bool disable);
void vxResumeAppWindows();
bool vxAppWindowsSwitching();
int vxAppWindowsSuspendCount();

// Removes wnd's messages First..Last (Last 0: First only), one or all; a
// WM_QUIT met is posted again and ends the search. True when something
// other than WM_QUIT was removed.
bool vxDrainMessages(HWND wnd, UINT first, UINT last, bool all);
TPoint vxCurrentCursorPos();
TShiftState vxCurrentShiftState();
int vxMouseButtonCode(TMouseButton button);
bool vxStringsEqual(const String& a, const String& b, bool caseSensitive);
void vxAssignFont(TFont* target, const TFont* source);

// Windows that scroll what they hold. A scroll box shows part of a larger
// area through the two scroll bars of its window and moves its children as
// the bars move.
//
// The bars are the system's flat scroll bars of the window, set through
// two replaceable entries: a library that paints a window's bars itself
// puts its own entries in their place (keeping and calling the previous
// ones), so that it decides whether the system may repaint the bars.
#pragma once

#include <windows.h>

#include "platform/ClassRegistry.h"
#include "platform/ui/Controls.h"

using TFlatSBSetScrollPosProc = int(WINAPI*)(HWND window, int bar, int position, BOOL redraw);
using TFlatSBSetScrollInfoProc = int(WINAPI*)(HWND window, int bar, LPSCROLLINFO info, BOOL redraw);
// The system's flat scroll-bar functions until a library replaces them.
extern TFlatSBSetScrollPosProc FlatSBSetScrollPos;
extern TFlatSBSetScrollInfoProc FlatSBSetScrollInfo;

class TScrollingWinControl;

// One scroll bar of a scrolling window: Range is the extent of the whole
// area along the bar, Position the offset of the part that shows. The bar
// shows while the range is larger than the window.
class TControlScrollBar : public TPersistent {
 public:
  // bar: SB_HORZ or SB_VERT.
  TControlScrollBar(TScrollingWinControl* control, int bar) : control_(control), bar_(bar) {}
  const char* ClassName() const override { return "TControlScrollBar"; }

  int Kind() const { return bar_; }
  int Range() const { return range_; }
  // A negative range raises EInvalidOperation.
  void SetRange(int value);
  int Position() const { return position_; }
  // Kept within 0 and the range less the window's extent; moves the
  // children by the change.
  void SetPosition(int value);
  // The step of a line scroll.
  int Increment() const { return increment_; }
  void SetIncrement(int value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // The children follow the thumb while it is dragged (else when it is
  // let go).
  bool Tracking() const { return tracking_; }
  void SetTracking(bool value) { tracking_ = value; }
  // The bar shows: visible and a range larger than the window.
  bool IsScrollBarVisible();
  void Assign(const TPersistent* source) override;

 protected:
  TPersistent* GetOwner() const override;

 private:
  friend class TScrollingWinControl;
  // The window's client extent along the bar.
  int PageSize();
  int MaxPosition();
  void Update();
  void Scroll(int code, int thumb);

  TScrollingWinControl* control_;
  int bar_;
  int range_ = 0;
  int position_ = 0;
  int increment_ = 8;
  bool visible_ = true;
  bool tracking_ = false;
};

class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* owner);
  ~TScrollingWinControl() override;
  const char* ClassName() const override { return "TScrollingWinControl"; }

  TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
  TControlScrollBar* VertScrollBar() const { return vert_.get(); }
  void SetHorzScrollBar(const TControlScrollBar* value) { horz_->Assign(value); }
  void SetVertScrollBar(const TControlScrollBar* value) { vert_->Assign(value); }
  // Sets both bars from the ranges and the window's size.
  void UpdateScrollBars();
  // Moves the children by (dx, dy).
  void ScrollChildren(int dx, int dy);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateWnd() override;
  void Resize() override;
  void Loaded() override;

 private:
  void WMHScroll(TMessage& m);
  void WMVScroll(TMessage& m);
  void ScrollBarMessage(TMessage& m, TControlScrollBar& bar);

  std::unique_ptr<TControlScrollBar> horz_;
  std::unique_ptr<TControlScrollBar> vert_;
  bool updating_ = false;
};

class TScrollBox : public TScrollingWinControl {
 public:
  explicit TScrollBox(TComponent* owner);
  const char* ClassName() const override { return "TScrollBox"; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  // bsNone or bsSingle.
  void SetBorderStyle(TBorderStyle value);

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  TBorderStyle borderStyle_ = bsSingle;
};

TClass TControlScrollBarClass();
TClass TScrollingWinControlClass();
TClass TScrollBoxClass();

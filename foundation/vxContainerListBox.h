// The container module's inner list box: a native list box that searches
// its items as the user types, with painted scroll bars over its native
// ones.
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
#include "foundation/vxContainerPopup.h"
#include "platform/ui/ListBox.h"

// --- Inner list box -------------------------------------------------------------------------

// A list box that searches its items as the user types: the keys typed
// within AutoCompleteDelay of each other make one prefix, and the first
// item starting with it is selected. Painted scroll bars lie over the
// native ones.
class TvxCustomInnerListBox : public TListBox, public IvxContainerInnerControl {
 public:
  explicit TvxCustomInnerListBox(TComponent* owner);
  ~TvxCustomInnerListBox() override;
  const char* ClassName() const override { return "TvxCustomInnerListBox"; }

  unsigned AutoCompleteDelay() const { return autoCompleteDelay_; }
  void SetAutoCompleteDelay(unsigned ms) { autoCompleteDelay_ = ms; }
  bool AutoComplete() const { return autoComplete_; }
  void SetAutoComplete(bool value) { autoComplete_ = value; }
  const String& SearchFilter() const { return filter_; }
  // The hosting container (set by the editor that makes the list box),
  // which the list box is linked to when it is a library container.
  TWinControl* Container() const { return container_; }
  void SetContainer(TWinControl* container);
  TvxScrollBar* HorzScrollBar() const { return hScrollBar_; }
  TvxScrollBar* VertScrollBar() const { return vScrollBar_; }
  TvxLookAndFeel* LookAndFeel() const { return lookAndFeel_.get(); }

  virtual void ProcessAutoCompleteKey(char& key);
  virtual void HandleLookAndFeelChanged();
  // The focus frame around the focused item: only when no OnDrawItem
  // handler draws the items.
  virtual bool DrawsFocusRect() { return !OnDrawItem; }
  // Draws one item on Canvas(), which holds the item's DC, the list's font
  // and the brush of the item's state: OnDrawItem when there is one, else
  // the item's text on the filled rectangle.
  virtual void DrawItem(int index, const TRect& rect, UINT state);
  TCanvas* Canvas() { return &canvas_; }
  virtual void SyncScrollBars();
  TRect GetSizeGripBounds();
  void DrawSizeGrip();

  TWinControl* GetControl() override { return this; }
  TWinControl* GetControlContainer() override { return container_; }

  // Milliseconds, GetTickCount by default; tests drive their own clock.
  std::function<uint32_t()> Clock = [] { return uint32_t(GetTickCount()); };

  void Dispatch(TMessage& message) override;
  void Click() override;
  // The container's part of the list box's click, mouse moves, mouse
  // releases and wheel, which the container's link to the list box runs
  // after the list box's own handling (the wheel's before it: the list
  // scrolls only when the container did not take it; false then). A move's
  // and a release's point is the list box's own, which goes to the
  // container moved by the list box's Left and Top (ToContainerPoint); the
  // wheel's is a screen point.
  virtual void ForwardClick();
  virtual void ForwardMouseMove(TShiftState shift, int x, int y);
  virtual void ForwardMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual bool ForwardMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  // A point of the list box in the container's coordinates: moved by the
  // list box's position in its parent, wherever that parent lies (a popup
  // that holds the list of an editor, the container).
  TPoint ToContainerPoint(TPoint p) const;

 protected:
  // No border: the list is the inner control of a container, which draws
  // the frame.
  void CreateParams(TCreateParams& params) override;
  void KeyPress(char& key) override;
  void Notification(TComponent* component, TOperation operation) override;
  TvxContainer* OwningContainer() const;

 private:
  void SyncScrollBar(TvxScrollBar* bar, LONG objectId, int nativeBar);
  // The message table's handlers.
  void WMNCCalcSize(TMessage& m);
  void WMNCPaint(TMessage& m);
  void WMPrint(TMessage& m);
  void WMSetRedraw(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void WMDestroy(TMessage& m);
  // After a message that may have moved the native bars.
  void SyncAfter(TMessage& m);
  void WMLButtonDown(TMessage& m);
  void CNDrawItem(TMessage& m);
  void HandleHorzScroll(TScrollCode code, int& position);
  void HandleVertScroll(TScrollCode code, int& position);

  unsigned autoCompleteDelay_ = 500;
  bool autoComplete_ = true;
  String filter_;
  TvxScrollBar* hScrollBar_ = nullptr;
  bool redrawLocked_ = false;
  std::unique_ptr<TvxLookAndFeel> lookAndFeel_;
  uint32_t lastKeyTime_ = 0;
  bool calculatingScrollBars_ = false;
  int scrollBarLock_ = 0;
  TvxScrollBar* vScrollBar_ = nullptr;
  TWinControl* container_ = nullptr;
  TCanvas canvas_;
};

// Its published table: AutoCompleteDelay besides what a list box publishes.
TClass TvxCustomInnerListBoxClass();

/*
 * Provides two change-notifying geometry holders, a rectangle and a size, plus free helpers that
 * intersect, shift, aspect-fit and centre rectangles. Each setter on the holders copies the
 * current value, edits the copy, then sends it through one setter. That setter normalises the
 * value and raises OnChange only when the stored value really changes. The streaming code reads
 * and writes sides through the same index-based accessors. Registration with the class registry is
 * counted, so nested initialize and finalize calls must pair up.
 */
#include "vxGeometry.h"

#include <algorithm>

#include "platform/ClassRegistry.h"

// --- TvxRect ------------------------------------------------------------------

int32_t TvxRect::GetValue(int index) const {
  // Indexes 0 to 3 read Left, Top, Right and Bottom; any other index reads Bottom, as SetValue
  // writes it.
  switch (index) {
    case 0: return rect_.Left;
    case 1: return rect_.Top;
    case 2: return rect_.Right;
    default: return rect_.Bottom;
  }
}

// Writes through SetRect rather than into rect_, so a single side still passes ValidateRect and
// the change check. Any index outside 0 to 2 writes Bottom.
void TvxRect::SetValue(int index, int32_t value) {
  TRect r = rect_;
  switch (index) {
    case 0: r.Left = value; break;
    case 1: r.Top = value; break;
    case 2: r.Right = value; break;
    default: r.Bottom = value; break;
  }
  SetRect(r);
}

// Validation runs on a copy before the comparison. A value that validates to the current rectangle
// therefore raises no OnChange.
void TvxRect::SetRect(const TRect& rect) {
  TRect r = rect;
  ValidateRect(r);
  if (r == rect_) return;
  rect_ = r;
  DoChange();
}

void TvxRect::DoChange() {
  if (OnChange) OnChange(this);
}

// A source of any other type is silently ignored, unlike TvxSize::Assign, which hands it to
// TPersistent.
void TvxRect::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TvxRect*>(source)) SetRect(other->rect_);
}

// --- TvxSize ------------------------------------------------------------------

int32_t TvxSize::GetValue(int index) const { return index == 0 ? size_.cy : size_.cx; }

// Index 0 is the height and any other index is the width, matching the "Height" and "Width"
// streaming entries.
void TvxSize::SetValue(int index, int32_t value) {
  TSize s = GetSize();
  if (index == 0)
    s.cy = value;
  else
    s.cx = value;
  SetSize(s);
}

void TvxSize::SetSize(const TSize& size) {
  // Negative components clamp to zero, so {-5, 10} is stored as {0, 10}. Setting the clamped value
  // again raises no OnChange.
  const TSize s{size.cx < 0 ? 0 : size.cx, size.cy < 0 ? 0 : size.cy};
  if (s == size_) return;
  size_ = s;
  DoChange();
}

void TvxSize::DoChange() {
  if (OnChange) OnChange(this);
}

void TvxSize::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TvxSize*>(source))
    SetSize(other->GetSize());
  else
    TPersistent::Assign(source);
}

// --- Streaming ------------------------------------------------------------------

namespace {

// Streaming goes through GetValue and SetValue, so loaded sides are validated like any other set.
// Each side's default is 0.
TPropInfo RectSide(const char* name, int index) {
  return IntegerProp<TvxRect>(
      name, [index](const TvxRect& r) { return int64_t(r.GetValue(index)); },
      [index](TvxRect& r, int64_t v) { r.SetValue(index, int32_t(v)); }, 0);
}

// No default is given; whether a side is written depends on the object's IsValueStored for that
// index.
TPropInfo SizeSide(const char* name, int index) {
  TPropInfo p = IntegerProp<TvxSize>(
      name, [index](const TvxSize& s) { return int64_t(s.GetValue(index)); },
      [index](TvxSize& s, int64_t v) { s.SetValue(index, int32_t(v)); });
  p.Stored = [index](const TPersistent& s) { return static_cast<const TvxSize&>(s).IsValueStored(index); };
  return p;
}

// The class info is built once, on the first call. Every call returns the same pointer, which is
// what registration and unregistration both pass.
TClass TvxRectClass() {
  static const TClassInfo info("TvxRect", TPersistentClass(),
                               {RectSide("Left", 0), RectSide("Top", 1), RectSide("Right", 2), RectSide("Bottom", 3)});
  return &info;
}

TClass TvxSizeClass() {
  static const TClassInfo info("TvxSize", TPersistentClass(), {SizeSide("Height", 0), SizeSide("Width", 1)});
  return &info;
}

// Holds the number of unmatched vxGeometryInitialize calls.
int geometryInitCount = 0;

}  // namespace

void vxGeometryInitialize() {
  // Only the first of nested calls registers the classes.
  if (geometryInitCount++ == 0) RegisterPersistentClasses({TvxRectClass(), TvxSizeClass()});
}

void vxGeometryFinalize() {
  // Only the call that brings the count back to zero unregisters them, in the reverse order of
  // registration.
  if (--geometryInitCount == 0) {
    UnregisterPersistentClass(TvxSizeClass());
    UnregisterPersistentClass(TvxRectClass());
  }
}

// --- Free functions -------------------------------------------------------------

bool vxIntersectRects(TRect& r, const TRect& a, const TRect& b) {
  // For a {0,0,10,10} and b {5,5,20,20} the overlap is {5,5,10,10}. Disjoint inputs give Left
  // greater than Right.
  r = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (vxIsEmptyRect(r)) {
    r = {};
    return false;
  }
  return true;
}

TRect vxShiftedRect(const TRect& r, int32_t dx, int32_t dy, bool positive) {
  if (!positive) {
    dx = -dx;
    dy = -dy;
  }
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TRect vxRectFitToAspect(const TRect& r, int32_t aw, int32_t ah) {
  // Widths and heights are 64-bit so that h * aw cannot overflow before the division.
  const int64_t w = vxWidthOfRect(r), h = vxHeightOfRect(r);
  // The ratios are undefined for a flat rectangle or a zero aspect: keep r.
  if (h == 0 || aw == 0 || ah == 0) return r;
  TRect out = r;
  // Trims whichever side is too long. For r {0,0,200,100} and aspect 1:1, 200/100 >= 1, so Right
  // becomes 0 + 100*1/1 and the result is {0,0,100,100}.
  if (double(w) / double(h) >= double(aw) / double(ah))
    out.Right = int32_t(r.Left + h * aw / ah);
  else
    out.Bottom = int32_t(r.Top + w * ah / aw);
  return out;
}

TRect vxCenteredRect(const TRect& r, int32_t w, int32_t h) {
  // For r {0,0,100,50} with w 20 and h 10, left = (100-20)/2 = 40 and top = (50-10)/2 = 20, giving
  // {40,20,60,30}. Odd remainders truncate toward zero.
  const int32_t left = (r.Left + r.Right - w) / 2, top = (r.Top + r.Bottom - h) / 2;
  return {left, top, left + w, top + h};
}

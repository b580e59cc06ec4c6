// Part geometry of the painted scroll bar. Lengths run along the bar:
// x for a horizontal bar, y for a vertical one; the thickness is the other
// axis. The thumb's offset in the track is proportional to the position, and
// a dragged thumb's place maps back to a position by the inverse ratio.
#include "foundation/vxScrollBarParts.h"

#include <algorithm>

#include "foundation/vdOffice11.h"
#include "platform/Errors.h"

namespace {

// The reference overloads let Span write the edge along the bar that belongs to the kind.
int32_t& StartOf(TRect& r, TScrollBarKind kind) { return kind == sbVertical ? r.Top : r.Left; }
int32_t& EndOf(TRect& r, TScrollBarKind kind) { return kind == sbVertical ? r.Bottom : r.Right; }
int32_t StartOf(const TRect& r, TScrollBarKind kind) { return kind == sbVertical ? r.Top : r.Left; }
int32_t EndOf(const TRect& r, TScrollBarKind kind) { return kind == sbVertical ? r.Bottom : r.Right; }
int32_t LengthOf(const TRect& r, TScrollBarKind kind) { return EndOf(r, kind) - StartOf(r, kind); }

// A rectangle across the bar's thickness from start to end along it.
TRect Span(TScrollBarKind kind, const TRect& across, int32_t start, int32_t end) {
  // The copy keeps the thickness of across, and only the two edges along the bar are replaced.
  TRect r = across;
  StartOf(r, kind) = start;
  EndOf(r, kind) = end;
  return r;
}

// The thickness of the bar, taken from the arrows (they span it fully).
const TRect& Across(const TvxScrollBarPartRects& parts) { return parts.TopLeftArrowRect; }

}  // namespace

void vxCheckScrollBarRange(int32_t min, int32_t max, int32_t pageSize) {
  // Rejects Max below Min, or a page larger than Max - Min. The difference is taken in 64 bits, so
  // Min INT32_MIN with Max INT32_MAX does not overflow. Example: 0..100 allows PageSize 100 and
  // rejects 101.
  if (max < min || int64_t(max) - min < pageSize) throw EInvalidOperation("Scrollbar property out of range");
}

int32_t vxClampScrollPosition(int32_t position, int32_t min, int32_t max) {
  // std::max keeps clamp's low bound at or below its high bound even when max < min. The result is
  // then min.
  return std::clamp(position, min, std::max(min, max));
}

void vxComputeScrollBarParts(TScrollBarKind kind, const TRect& client, bool enabled,
                             const TvxScrollBarRange& range, const TvxScrollBarMetrics& metrics,
                             TvxScrollBarPartRects& parts) {
  // On a short bar each arrow takes at most half the length. Example: length 30 with arrow size 17
  // gives two 15-pixel arrows and no track.
  const int32_t arrow = std::min(metrics.ArrowSize, LengthOf(client, kind) / 2);
  parts.TopLeftArrowRect = Span(kind, client, StartOf(client, kind), StartOf(client, kind) + arrow);
  parts.BottomRightArrowRect = Span(kind, client, EndOf(client, kind) - arrow, EndOf(client, kind));
  vxComputeScrollBarThumb(kind, enabled, range, metrics, parts);
}

void vxComputeScrollBarThumb(TScrollBarKind kind, bool enabled, const TvxScrollBarRange& range,
                             const TvxScrollBarMetrics& metrics, TvxScrollBarPartRects& parts) {
  // Cleared first, so a disabled bar, or one without room, ends with no thumb and empty page
  // areas.
  parts.ThumbnailRect = TRect();
  vxComputeScrollBarPageAreas(kind, parts);
  if (!enabled) return;

  const int32_t trackStart = EndOf(parts.TopLeftArrowRect, kind);
  const int32_t track = StartOf(parts.BottomRightArrowRect, kind) - trackStart;
  const int64_t span = int64_t(range.Max) - range.Min;
  int32_t length = 0;
  int32_t offset = 0;
  if (range.PageSize > 0) {
    // No thumb when the track is shorter than the minimum thumb length or the range is empty.
    if (track < metrics.ThumbnailSize || range.Max == range.Min) return;
    // The thumb is as long as the page's share of the values. Example: track 100, range 0..99,
    // page 10: the span is 99, so the length is 10*100/100 = 10. Position 45 with divisor 99-10+1
    // = 90 gives offset 90*45/90 = 45.
    length = std::min(track, vdMulDiv(range.PageSize, track, int32_t(span + 1)));
    length = std::max(length, metrics.ThumbnailSize);
    const int64_t divisor = span - range.PageSize + 1;
    // Positions past Max - PageSize + 1 are capped, so the thumb stays at the track's end.
    const int64_t along = std::min<int64_t>(int64_t(range.Position) - range.Min, divisor);
    offset = vdMulDiv(track - length, int32_t(along), int32_t(divisor));
  } else {
    // Without a page the thumb has the system's fixed length. With track 100 and length 17,
    // Position = Max puts it at offset 83, the end.
    length = metrics.SystemThumbSize;
    if (track < length) return;
    // An empty range keeps the thumb at the track's start.
    if (track - length > 0 && span > 0)
      offset = vdMulDiv(track - length, range.Position - range.Min, int32_t(span));
  }
  // Takes its thickness from the arrows.
  parts.ThumbnailRect = Span(kind, Across(parts), trackStart + offset, trackStart + offset + length);
  // Page areas are laid out again around the new thumb.
  vxComputeScrollBarPageAreas(kind, parts);
}

void vxComputeScrollBarPageAreas(TScrollBarKind kind, TvxScrollBarPartRects& parts) {
  // No thumb means no page areas, so painting and hit testing skip them.
  if (parts.ThumbnailRect.IsEmpty()) {
    parts.PageUpRect = TRect();
    parts.PageDownRect = TRect();
    return;
  }
  parts.PageUpRect = Span(kind, Across(parts), EndOf(parts.TopLeftArrowRect, kind), StartOf(parts.ThumbnailRect, kind));
  parts.PageDownRect =
      Span(kind, Across(parts), EndOf(parts.ThumbnailRect, kind), StartOf(parts.BottomRightArrowRect, kind));
}

TvxScrollBarHitPart vxScrollBarPartAt(const TvxScrollBarPartRects& parts, const TRect& client, TPoint point) {
  // Arrows are tested first. The page areas count only while a thumb exists.
  if (!client.Contains(point)) return sbhNone;
  if (parts.TopLeftArrowRect.Contains(point)) return sbhTopLeftArrow;
  if (parts.BottomRightArrowRect.Contains(point)) return sbhBottomRightArrow;
  if (parts.ThumbnailRect.IsEmpty()) return sbhNone;
  if (parts.ThumbnailRect.Contains(point)) return sbhThumbnail;
  if (parts.PageUpRect.Contains(point)) return sbhPageUp;
  if (parts.PageDownRect.Contains(point)) return sbhPageDown;
  return sbhNone;
}

int32_t vxScrollBarPositionFromThumb(TScrollBarKind kind, const TvxScrollBarPartRects& parts,
                                     const TvxScrollBarRange& range) {
  const int32_t track = StartOf(parts.BottomRightArrowRect, kind) - EndOf(parts.TopLeftArrowRect, kind);
  const int32_t free = track - LengthOf(parts.ThumbnailRect, kind);
  // A thumb that fills the track has no place to stand for anything but Min.
  if (free <= 0) return range.Min;
  // The inverse of the thumb layout, with the same divisor. Example: track 100, thumb 10, free 90,
  // moved 45 and span 90 give 0 + 45 = 45, the position of the earlier example.
  const int64_t span = range.PageSize > 0 ? int64_t(range.Max) - range.Min + 1 - range.PageSize
                                          : int64_t(range.Max) - range.Min;
  const int32_t moved = StartOf(parts.ThumbnailRect, kind) - EndOf(parts.TopLeftArrowRect, kind);
  const int64_t position = range.Min + int64_t(vdMulDiv(int32_t(span), moved, free));
  // Limited to the int32 range before narrowing, then clamped into Min..Max.
  return vxClampScrollPosition(int32_t(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)), range.Min, range.Max);
}

void vxMoveScrollBarThumb(TScrollBarKind kind, TvxScrollBarPartRects& parts, const TRect& thumbOrigin,
                          int32_t offset) {
  const int32_t length = LengthOf(thumbOrigin, kind);
  const int32_t first = EndOf(parts.TopLeftArrowRect, kind);
  // std::max keeps clamp valid when the thumb is longer than the track. The thumb then stays at
  // the track's start.
  const int32_t last = std::max(first, StartOf(parts.BottomRightArrowRect, kind) - length);
  const int32_t start = std::clamp(StartOf(thumbOrigin, kind) + offset, first, last);
  parts.ThumbnailRect = Span(kind, thumbOrigin, start, start + length);
  vxComputeScrollBarPageAreas(kind, parts);
}

int32_t vxScrollStepPosition(TScrollCode code, const TvxScrollBarRange& range, int32_t smallChange,
                             int32_t largeChange) {
  // Worked in 64 bits, so a step near INT32_MAX does not overflow. Codes without a step, such as
  // scTrack or scPosition, keep the position.
  int64_t position = range.Position;
  switch (code) {
    case scLineUp: position -= smallChange; break;
    case scLineDown: position += smallChange; break;
    case scPageUp: position -= largeChange; break;
    case scPageDown: position += largeChange; break;
    case scTop: position = range.Min; break;
    case scBottom: position = range.Max; break;
    default: break;
  }
  return int32_t(std::clamp<int64_t>(position, range.Min, std::max(range.Min, range.Max)));
}

TRect vxScrollBarTrackingArea(TScrollBarKind kind, const TRect& client) {
  const int32_t dx = kind == sbHorizontal ? vxScrollTrackingAlong : vxScrollTrackingAcross;
  const int32_t dy = kind == sbHorizontal ? vxScrollTrackingAcross : vxScrollTrackingAlong;
  // The tracking margins are added outward on both sides, along the bar and across it, relative to
  // the client area.
  return TRect(client.Left - dx, client.Top - dy, client.Right + dx, client.Bottom + dy);
}

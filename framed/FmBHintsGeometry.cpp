/*
 * Pure rectangle and point arithmetic for the balloon window, with no drawing. It covers growing
 * the text rect into a window rect, the first position for a corner, flips that keep the window
 * inside a work area, the body inside the client, the tail triangle and its joint, the region
 * pieces, and which corner bitmap to use and how to mirror it. Lower corners put the tail above
 * the body; upper corners put it below.
 */
#include "framed/FmBHintsGeometry.h"

TRect BalloonWindowRect(const TRect& r, TFmHintCorner corner, bool showBalloon) {
  const bool tail = showBalloon && HasTail(corner);
  // For example, text 0,0,100,30 with a tailed hcUpperRight gives -4,-4,104,34 plus the tail
  // height at the bottom.
  const int margin = tail ? 4 : 2;
  TRect w(r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin);
  if (tail && IsLower(corner)) w.Top -= kBalloonTailHeight;
  else if (tail) w.Bottom += kBalloonTailHeight;
  return w;
}

TPoint BalloonPosition(const TRect& r, int width, int height, TFmHintCorner corner) {
  switch (corner) {
    // The tail tip sits 10 pixels in from the body's side. Right corners start the window 10
    // pixels left of the anchor, and left corners end it 10 pixels right of it; lower corners hang
    // below the anchor, upper ones above.
    case hcLowerLeft: return TPoint(r.Left - width + 10, r.Top);
    case hcUpperLeft: return TPoint(r.Left - width + 10, r.Top - height);
    case hcUpperRight: return TPoint(r.Left - 10, r.Top - height);
    default: return TPoint(r.Left - 10, r.Top);
  }
}

TFmBalloonPlace PlaceBalloon(const TRect& r, int width, int height, TFmHintCorner corner, TPoint p,
                             const TRect& workArea) {
  // The checks run top, bottom, right, left, and each one moves the window to the opposite side of
  // r. A later check can undo an earlier one when neither side fits.
  if (p.Y < workArea.Top) {
    if (corner == hcUpperRight) corner = hcLowerRight;
    else if (corner == hcUpperLeft) corner = hcLowerLeft;
    p.Y = r.Top;
  }
  if (p.Y + height > workArea.Bottom) {
    if (corner == hcLowerRight) corner = hcUpperRight;
    else if (corner == hcLowerLeft) corner = hcUpperLeft;
    p.Y = r.Top - height;
  }
  if (p.X + width > workArea.Right) {
    if (corner == hcLowerRight) corner = hcLowerLeft;
    else if (corner == hcUpperRight) corner = hcUpperLeft;
    // After a right flip the window ends one pixel left of r; a left flip starts it one pixel
    // right of r.
    p.X = r.Left - width - 1;
  }
  if (p.X < workArea.Left) {
    if (corner == hcLowerLeft) corner = hcLowerRight;
    else if (corner == hcUpperLeft) corner = hcUpperRight;
    p.X = r.Left + 1;
  }
  return {p, corner};
}

TRect BalloonBody(const TRect& client, TFmHintCorner corner) {
  TRect b = client;
  if (!HasTail(corner)) return b;
  // The tail band is taken from the top for lower corners and from the bottom for upper ones.
  if (IsLower(corner)) b.Top += kBalloonTailHeight;
  else b.Bottom -= kBalloonTailHeight;
  return b;
}

std::array<TPoint, 3> BalloonTail(const TRect& b, const TRect& c, TFmHintCorner corner) {
  switch (corner) {
    // Two points lie on the body edge, 10 and 30 pixels from the side, and the third at the client
    // edge below the first, giving a right-angled tail 20 pixels wide.
    case hcLowerRight: return {TPoint(b.Left + 10, b.Top + 1), TPoint(b.Left + 10, c.Top + 1), TPoint(b.Left + 30, b.Top + 1)};
    case hcLowerLeft: return {TPoint(b.Right - 10, b.Top + 1), TPoint(b.Right - 10, c.Top + 1), TPoint(b.Right - 30, b.Top + 1)};
    case hcUpperLeft:
      return {TPoint(b.Right - 10, b.Bottom - 2), TPoint(b.Right - 10, c.Bottom - 2), TPoint(b.Right - 30, b.Bottom - 2)};
    default:
      return {TPoint(b.Left + 10, b.Bottom - 2), TPoint(b.Left + 10, c.Bottom - 2), TPoint(b.Left + 30, b.Bottom - 2)};
  }
}

TRect BalloonTailGap(const TRect& b, TFmHintCorner corner) {
  switch (corner) {
    case hcLowerRight: return TRect(b.Left + 10, b.Top + 1, b.Left + 31, b.Top + 2);
    case hcLowerLeft: return TRect(b.Right - 30, b.Top + 1, b.Right - 9, b.Top + 2);
    case hcUpperLeft: return TRect(b.Right - 30, b.Bottom - 3, b.Right - 9, b.Bottom - 1);
    default: return TRect(b.Left + 10, b.Bottom - 3, b.Left + 31, b.Bottom - 1);
  }
}

std::array<TRect, 4> BalloonBodyRegion(const TRect& b) {
  // Two rectangles inset 4 along one axis, plus two inset 2 and 1, leave corners cut in steps.
  return {TRect(b.Left, b.Top + 4, b.Right, b.Bottom - 4), TRect(b.Left + 4, b.Top, b.Right - 4, b.Bottom),
          TRect(b.Left + 2, b.Top + 1, b.Right - 2, b.Bottom - 1), TRect(b.Left + 1, b.Top + 2, b.Right - 1, b.Bottom - 2)};
}

std::array<TPoint, 3> BalloonTailRegion(const TRect& b, const TRect& c, TFmHintCorner corner) {
  std::array<TPoint, 3> t = BalloonTail(b, c, corner);
  // The clip triangle has its tip one pixel further from the body and its right-hand points one
  // pixel further right than the painted one.
  switch (corner) {
    case hcLowerRight: t[1].Y -= 1, t[2].X += 1; break;
    case hcLowerLeft: t[0].X += 1, t[1].X += 1, t[1].Y -= 1; break;
    case hcUpperLeft: t[0].X += 1, t[1].X += 1, t[1].Y += 1; break;
    default: t[1].Y += 1, t[2].X += 1; break;
  }
  return t;
}

TFmBalloonBitmapChoice ChooseBalloonBitmap(TFmHintCorner wanted, const std::array<bool, 4>& present) {
  if (wanted == hcNone) wanted = hcLowerRight;
  // Otherwise the first present corner in the order below is mirrored: in X when left and right
  // differ, and in Y when upper and lower differ. For example, with only hcUpperRight present,
  // hcLowerLeft mirrors it both ways.
  if (present[wanted]) return {wanted, false, false};
  const TFmHintCorner order[] = {hcUpperRight, hcUpperLeft, hcLowerRight, hcLowerLeft};
  for (TFmHintCorner source : order) {
    if (!present[source]) continue;
    const bool rightWanted = wanted == hcLowerRight || wanted == hcUpperRight;
    const bool rightSource = source == hcLowerRight || source == hcUpperRight;
    return {source, rightWanted != rightSource, IsLower(wanted) != IsLower(source)};
  }
  return {};
}

/*
 * Holds the in-memory skin model: named objects kept in name-sorted lists, typed property values,
 * side borders, images whose layout splits a picture into state frames and nine parts, elements,
 * control groups and the skin that owns them. Changes travel upward through callbacks: a setter
 * calls DoChange or Changed, a listed item's OnChange reaches its list's Changed, which marks the
 * list unsorted and raises OnChanged, and owners route their lists and sub-objects to
 * SubItemChanged; the skin at the top tells its listeners. BeginUpdate and EndUpdate bracket bulk
 * work so that one notification follows it. Copies are deep: each Assign rebuilds its lists by
 * CreateSameClass, Append and Assign of every source item in source order, and the IsEqual methods
 * compare items by position.
 */
#include "skins/vdSkinsCore.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "foundation/vdOffice11.h"
#include "foundation/vxGeometry.h"
#include "platform/Text.h"

// --- Named objects ------------------------------------------------------------

void TvdSkinCustomPersistentObject::DoChange() {
  // The owning list sets OnChange in Adopt, so a listed item's change reaches that list's Changed;
  // an item with no handler tells nobody.
  if (OnChange) OnChange(this);
}

// Makes an object of the same dynamic class with no owner and the same name, then copies the rest
// through that class's own Assign.
std::unique_ptr<TvdSkinCustomPersistentObject> TvdSkinCustomPersistentObject::Clone() const {
  auto copy = CreateSameClass(nullptr, name_);
  copy->Assign(this);
  return copy;
}

// --- Lists --------------------------------------------------------------------

namespace {

// AnsiCompareStr, answered without asking the locale when the names are the
// same bytes: the system's comparison of a string with itself is 0. A
// lookup meets its own name once a search; the bound skins make some
// 265,000 comparisons at start-up, a fifth of them of equal names.
int CompareNames(std::string_view a, std::string_view b) { return a == b ? 0 : AnsiCompareStr(a, b); }

}  // namespace

// Sorts first when a change has cleared sorted_, tries the byte-order index, and only on a miss
// there runs a binary search over the items with CompareNames, the order Sort used; an absent name
// gives nullptr. Among duplicate names the binary search returns whichever equal item it meets
// first.
TvdSkinCustomPersistentObject* TvdSkinCustomPersistentObjectList::FindByName(std::string_view name) {
  if (!sorted_) Sort();
  if (TvdSkinCustomPersistentObject* found = FindInIndex(name)) return found;
  int lo = 0, hi = Count() - 1;
  while (hi >= lo) {
    int mid = (lo + hi) / 2;
    int c = CompareNames(items_[size_t(mid)]->Name(), name);
    if (c < 0)
      lo = mid + 1;
    else if (c > 0)
      hi = mid - 1;
    else
      return items_[size_t(mid)].get();
  }
  return nullptr;
}

namespace {

// A short list is searched in as few comparisons as its index would take.
constexpr size_t kIndexedLength = 16;

}  // namespace

// A list read from a stream, or sorted before and changed in a value only,
// is mostly in order already: checking that takes one comparison an item
// where the merge sort takes several. The order is the same either way.
void TvdSkinCustomPersistentObjectList::Sort() {
  // stable_sort keeps items of equal name in their current relative order.
  const auto less = [](const auto& a, const auto& b) { return CompareNames(a->Name(), b->Name()) < 0; };
  // The name order is read before the items are sorted and stored with the index; FindInIndex
  // declines the index once vdSkinNameOrder reports a different value.
  const uint32_t nameOrder = vdSkinNameOrder();
  if (!std::is_sorted(items_.begin(), items_.end(), less)) std::stable_sort(items_.begin(), items_.end(), less);
  sorted_ = true;
  // Lists shorter than kIndexedLength drop any index, so FindByName goes straight to its binary
  // search.
  if (items_.size() < kIndexedLength) {
    index_.reset();
    return;
  }
  if (!index_) index_ = std::make_unique<TNameIndex>();
  // The index records NameWrites() and the name order it was made under; if either differs at
  // lookup time, FindInIndex declines it until the next Sort.
  index_->NameWrites = TvdSkinCustomPersistentObject::NameWrites();
  index_->NameOrder = nameOrder;
  // Emptying Order leaves the index unbuilt: the first FindInIndex sees its size differ from the
  // item count and builds it then, so a sort with no lookup after it costs nothing more.
  index_->Order.clear();
}

// Gives nullptr rather than an answer whenever the index may not match the items; the caller reads
// that as a miss and searches again, so an index miss never stands as the final result.
TvdSkinCustomPersistentObject* TvdSkinCustomPersistentObjectList::FindInIndex(std::string_view name) {
  if (!index_ || items_.size() < kIndexedLength || index_->NameOrder == 0 ||
      index_->NameWrites != TvdSkinCustomPersistentObject::NameWrites() || vdSkinNameOrder() != index_->NameOrder)
    return nullptr;
  const auto nameAt = [this](uint32_t i) { return std::string_view(items_[i]->Name()); };
  std::vector<uint32_t>& order = index_->Order;
  if (order.size() != items_.size()) {
    order.resize(items_.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Positions are ordered by the raw bytes of the names, independent of the order of items_;
    // e.g. items_ holding a, b, C give Order 2, 0, 1, since the byte for C comes before lowercase
    // letters.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return nameAt(a) < nameAt(b); });
  }
  auto at = std::lower_bound(order.begin(), order.end(), name,
                             [&](uint32_t i, std::string_view sought) { return nameAt(i) < sought; });
  // lower_bound finds the first position whose name is not below the sought one; it is a hit only
  // when that name matches byte for byte.
  return at != order.end() && nameAt(*at) == name ? items_[*at].get() : nullptr;
}

void TvdSkinCustomPersistentObjectList::EndUpdate() {
  // Only the EndUpdate that brings the count back to zero calls Changed, so nested updates give
  // one notification; a surplus EndUpdate at zero is ignored.
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TvdSkinCustomPersistentObjectList::Changed() {
  // Any change, even to one item's value, marks the list unsorted; the next FindByName sorts
  // again, which costs one is_sorted pass when no name moved.
  sorted_ = false;
  if (updateCount_ == 0 && OnChanged) OnChanged();
}

void TvdSkinCustomPersistentObjectList::Adopt(TvdSkinCustomPersistentObject& item) {
  item.SetOwner(owner_);
  // Replaces any handler the item had, so its changes now go only to this list's Changed.
  item.OnChange = [this](TvdSkinCustomPersistentObject*) { Changed(); };
}

TvdSkinCustomPersistentObject* TvdSkinCustomPersistentObjectList::Append(
    std::unique_ptr<TvdSkinCustomPersistentObject> item) {
  Adopt(*item);
  // Changed may reach a listener that adds and sorts items of its own.
  TvdSkinCustomPersistentObject* added = item.get();
  items_.push_back(std::move(item));
  Changed();
  return added;
}

int TvdSkinCustomPersistentObjectList::FreeAndRemove(TvdSkinCustomPersistentObject* item) {
  // Finds the item by pointer, not by name; erasing its unique_ptr destroys it. Returns its former
  // position, or -1 when this list does not hold it, which TvdSkin::DeleteProperty uses to try a
  // second list.
  auto it = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
  if (it == items_.end()) return -1;
  int index = int(it - items_.begin());
  items_.erase(it);
  Changed();
  return index;
}

void TvdSkinCustomPersistentObjectList::Clear() {
  // An empty list stays silent, so clearing it raises no OnChanged.
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

// SetValue notifies only if the value differs from the one the new colour already holds.
TvdSkinColor* TvdSkinProperties::AddColor(const String& name, TColor value) {
  auto* color = Add<TvdSkinColor>(name);
  color->SetValue(value);
  return color;
}

// --- Property values ------------------------------------------------------------

String TvdSkinProperty::GetDescription() const {
  // The class name with the words tvdskin and property removed wherever they occur, matched
  // without case: TvdSkinIntegerProperty loses TvdSkin at 0, leaving IntegerProperty, then
  // Property at 7, leaving Integer.
  String s = ClassName();
  for (const char* word : {"tvdskin", "property"}) {
    for (size_t at; (at = LowerCase(s).find(word)) != String::npos;) s.erase(at, std::char_traits<char>::length(word));
  }
  return s;
}

// Accepts only a source of exactly this object's dynamic class, since typeid compares most-derived
// types: assigning a TvdSkinColor to a TvdSkinIntegerProperty throws EConvertError naming both
// classes, and a null source is named nil.
template <typename T>
const T& TvdSkinProperty::SameClassSource(const TPersistent* source) const {
  auto* typed = dynamic_cast<const T*>(source);
  if (!typed || typeid(*typed) != typeid(*this))
    throw EConvertError("Cannot assign a %s to a %s", {source ? source->ClassName() : "nil", ClassName()});
  return *typed;
}

// Gives each value property three members: a setter that notifies only on a real change, an Assign
// that takes the value through that setter, and an IsEqual that needs the same dynamic class and
// the same name before it compares values with Equal.
#define QE_SKIN_VALUE_PROPERTY_BODY(Class, Type)                              \
  void Class::SetValue(Type value) {                                          \
    if (value_ == value) return;                                              \
    value_ = value;                                                           \
    DoChange();                                                               \
  }                                                                           \
  void Class::Assign(const TPersistent* source) {                             \
    SetValue(SameClassSource<Class>(source).value_);                          \
  }                                                                           \
  bool Class::IsEqual(const TvdSkinProperty& other) const {                   \
    if (typeid(other) != typeid(*this) || other.Name() != Name()) return false; \
    return Equal(value_, static_cast<const Class&>(other).value_);            \
  }

namespace {

// Plain == for every value type but String.
template <typename T>
bool Equal(const T& a, const T& b) {
  return a == b;
}
// Strings count as equal when AnsiCompareStr finds no difference, so equality follows the locale
// comparison rather than the bytes.
bool Equal(const String& a, const String& b) { return AnsiCompareStr(a, b) == 0; }

}  // namespace

// Each line defines the three members for one class and value type; overload resolution picks the
// String form of Equal for TvdSkinStringProperty.
QE_SKIN_VALUE_PROPERTY_BODY(TvdSkinIntegerProperty, int32_t)
QE_SKIN_VALUE_PROPERTY_BODY(TvdSkinBooleanProperty, bool)
QE_SKIN_VALUE_PROPERTY_BODY(TvdSkinColor, TColor)
QE_SKIN_VALUE_PROPERTY_BODY(TvdSkinRectProperty, TRect)
QE_SKIN_VALUE_PROPERTY_BODY(TvdSkinSizeProperty, TSize)
QE_SKIN_VALUE_PROPERTY_BODY(TvdSkinStringProperty, String)
#undef QE_SKIN_VALUE_PROPERTY_BODY

void TvdSkinBorder::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  DoChange();
}

void TvdSkinBorder::SetThin(int32_t value) {
  if (thin_ == value) return;
  thin_ = value;
  DoChange();
}

// side_ picks the edge: 0 left, 1 top, 2 right, anything else bottom; odd sides are horizontal
// strips, measured against the height. Example: r = (0,0,100,20), side 1, thin 30 clamps to 20 and
// gives the strip (0,0,100,20).
TRect TvdSkinBorder::StripRect(const TRect& r) const {
  // Thin comes from a stream: no wider than the rectangle, never negative.
  const int32_t thin = int32_t(std::clamp<int64_t>(thin_, 0, std::max(0, side_ % 2 ? r.Height() : r.Width())));
  switch (side_) {
    case 0: return TRect(r.Left, r.Top, r.Left + thin, r.Bottom);
    case 1: return TRect(r.Left, r.Top, r.Right, r.Top + thin);
    case 2: return TRect(r.Right - thin, r.Top, r.Right, r.Bottom);
    default: return TRect(r.Left, r.Bottom - thin, r.Right, r.Bottom);
  }
}

// Copies side, colour and thickness directly and notifies once, even when nothing differed.
void TvdSkinBorder::Assign(const TPersistent* source) {
  // A source of another class is ignored.
  auto* border = dynamic_cast<const TvdSkinBorder*>(source);
  if (!border) return;
  side_ = border->side_;
  color_ = border->color_;
  thin_ = border->thin_;
  DoChange();
}

// Side, colour and thickness decide; the name takes no part.
bool TvdSkinBorder::IsEqual(const TvdSkinProperty& other) const {
  auto* border = dynamic_cast<const TvdSkinBorder*>(&other);
  return border && typeid(other) == typeid(*this) && border->color_ == color_ && border->thin_ == thin_ &&
         border->side_ == side_;
}

// The four sides are built with indices 0 to 3, matching StripRect's cases, and each reports to
// BorderChanged rather than to a list.
TvdSkinBorders::TvdSkinBorders(TPersistent* owner, String name)
    : TvdSkinProperty(owner, std::move(name)),
      borders_{{{this, "Left", 0}, {this, "Top", 1}, {this, "Right", 2}, {this, "Bottom", 3}}} {
  for (TvdSkinBorder& border : borders_)
    border.OnChange = [this](TvdSkinCustomPersistentObject*) { BorderChanged(); };
}

void TvdSkinBorders::Assign(const TPersistent* source) {
  const auto& other = SameClassSource<TvdSkinBorders>(source);
  // Side by side through each border's Assign, so one Assign can report up to four changes.
  for (int side = 0; side < 4; ++side) (*this)[side].Assign(&other[side]);
}

bool TvdSkinBorders::IsEqual(const TvdSkinProperty& other) const {
  auto* borders = dynamic_cast<const TvdSkinBorders*>(&other);
  if (!borders) return false;
  for (int side = 0; side < 4; ++side)
    if (!(*this)[side].IsEqual((*borders)[side])) return false;
  return true;
}

// --- Objects with properties -------------------------------------------------

TvdSkinPersistent::TvdSkinPersistent(TPersistent* owner, String name)
    : TvdSkinCustomPersistentObject(owner, std::move(name)), properties_(this) {
  // Changes in the property list reach this object through SubItemChanged.
  properties_.OnChanged = [this] { SubItemChanged(); };
}

void TvdSkinPersistent::EndUpdate() {
  // Only the call that ends the outermost update runs Changed, which then notifies once for
  // everything done under the lock.
  if (lockCount_ > 0 && --lockCount_ == 0) Changed();
}

void TvdSkinPersistent::Changed() {
  // modified_ is set even while locked, so a change made during an update is remembered; the
  // notice waits for EndUpdate.
  modified_ = true;
  if (lockCount_ == 0) DoChange();
}

void TvdSkinPersistent::Clear() { properties_.Clear(); }

void TvdSkinPersistent::Sort() { properties_.Sort(); }

void TvdSkinPersistent::DeleteProperty(TvdSkinProperty* property) { properties_.FreeAndRemove(property); }

// Rebuilds the property list as copies of the source's, in its order, under one update; a source
// that is no TvdSkinPersistent goes to TPersistent::Assign instead.
void TvdSkinPersistent::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvdSkinPersistent*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  BeginUpdate();
  try {
    properties_.Clear();
    for (int i = 0; i < other->PropertyCount(); ++i) {
      const TvdSkinProperty* p = other->Property(i);
      properties_.Append(p->CreateSameClass(this, p->Name()))->Assign(p);
    }
  } catch (...) {
    // EndUpdate still runs on a throw so the lock count stays balanced and later changes are not
    // silenced.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// --- Images -----------------------------------------------------------------------

#define QE_SKIN_IMAGE_SETTER(Setter, Type, field) \
  void TvdSkinImage::Setter(Type value) {         \
    if (field == value) return;                   \
    field = value;                                \
    Changed();                                    \
  }
// Each setter returns early on an equal value, otherwise stores it and calls Changed, which marks
// the layout for recalculation.
QE_SKIN_IMAGE_SETTER(SetGradient, TvdSkinGradientMode, gradient_)
QE_SKIN_IMAGE_SETTER(SetGradientBeginColor, TColor, gradientBeginColor_)
QE_SKIN_IMAGE_SETTER(SetGradientEndColor, TColor, gradientEndColor_)
QE_SKIN_IMAGE_SETTER(SetImageLayout, TvdSkinImageLayout, imageLayout_)
QE_SKIN_IMAGE_SETTER(SetStates, TvdSkinElementStates, states_)
QE_SKIN_IMAGE_SETTER(SetStretch, TvdSkinStretchMode, stretch_)
#undef QE_SKIN_IMAGE_SETTER

TvdSkinImage::TvdSkinImage(TvdSkinElement* owner) : owner_(owner) {
  // Margin changes, and on Windows picture changes, also mark the layout dirty and notify.
  margins_.OnChange = [this](TObject*) { Changed(); };
#ifdef _WIN32
  picture_.OnChange = [this] { Changed(); };
#endif
}

void TvdSkinImage::Changed() {
  // dirty_ makes the next query that calls CheckInfo lay the picture out again.
  dirty_ = true;
  if (OnChange) OnChange();
}

void TvdSkinImage::SetPicture(TvdSkinPicture picture) {
  picture_ = std::move(picture);
  Changed();
}

void TvdSkinImage::Clear() {
  picture_.Clear();
  // Dropping the kept source name lets GetName fall back to the picture and owner, which for the
  // now empty picture gives an empty name.
  if (apart_) apart_->SourceName.clear();
  Changed();
}

// A name kept by Assign wins; otherwise an image with a picture and an owner is named from group
// and element, e.g. group Buttons, element Close and its main image give Buttons\Close_Image.png.
// An empty picture or no owner gives an empty string.
String TvdSkinImage::GetName() const {
  if (apart_ && !apart_->SourceName.empty()) return apart_->SourceName;
  if (picture_.Empty() || !owner_) return String();
  return owner_->GetGroup()->Name() + "\\" + owner_->GetImageName(*this);
}

TvdSkinImage::TApart& TvdSkinImage::Apart() {
  if (!apart_) apart_ = std::make_unique<TApart>();
  return *apart_;
}

void TvdSkinImage::CheckInfo() {
  // A copy may make the part held apart before the first layout; dirty_ is
  // set until then.
  if (dirty_ || !apart_) CalculateLayout();
}

// Reads a value CalculateLayout fills, so CheckInfo runs first.
TSize TvdSkinImage::GetSize() {
  CheckInfo();
  return apart_->PartSize;
}

int TvdSkinImage::GetStateCount() {
  CheckInfo();
  return apart_->StateCount;
}

// Margins come from streams: the sums are taken in 64 bits.
std::array<TRect, 9> vdSkinSplitRectByMargins(const TRect& r, const TRect& m) {
  // Cuts r into nine parts row by row from the top left, so index 4 is the centre. Each cut line
  // is clamped into r: r = (0,0,100,50) with m = (10,5,20,5) gives x1 10, y1 5, x2 80, y2 45 and
  // the centre (10,5,80,45). Margins wider than r can leave x1 past x2, giving parts of negative
  // width.
  auto cut = [](int64_t v, int32_t lo, int32_t hi) { return int32_t(std::clamp<int64_t>(v, lo, std::max(lo, hi))); };
  int32_t x1 = cut(int64_t(r.Left) + m.Left, r.Left, r.Right), y1 = cut(int64_t(r.Top) + m.Top, r.Top, r.Bottom);
  int32_t x2 = cut(int64_t(r.Right) - m.Right, r.Left, r.Right);
  int32_t y2 = cut(int64_t(r.Bottom) - m.Bottom, r.Top, r.Bottom);
  return {TRect(r.Left, r.Top, x1, y1),    TRect(x1, r.Top, x2, y1),     TRect(x2, r.Top, r.Right, y1),
          TRect(r.Left, y1, x1, y2),       TRect(x1, y1, x2, y2),        TRect(x2, y1, r.Right, y2),
          TRect(r.Left, y2, x1, r.Bottom), TRect(x1, y2, x2, r.Bottom), TRect(x2, y2, r.Right, r.Bottom)};
}

// Margins that together exceed the target extent shrink in proportion; margins that already fit
// come back unchanged. Example: Left 30 and Right 10 on a width of 20: sum 40, excess 20, Left
// loses 30*20/40 = 15 and Right 10*20/40 = 5, leaving 15 and 5.
TRect vdSkinShrinkMargins(const TRect& m, const TRect& r) {
  TRect result = m;
  // Each margin gives up its share of the excess, rounded to nearest.
  auto shrink = [](int32_t& a, int32_t& b, int64_t extent) {
    int64_t sum = int64_t(a) + b;
    int64_t excess = sum - extent;
    // Nothing changes when the margins fit or sum to zero or less; sums past INT32_MAX are also
    // left as they are, since vdMulDiv takes int.
    if (excess <= 0 || sum <= 0 || excess > INT32_MAX || sum > INT32_MAX) return;
    a -= vdMulDiv(a, int(excess), int(sum));
    b -= vdMulDiv(b, int(excess), int(sum));
  };
  shrink(result.Left, result.Right, int64_t(r.Right) - r.Left);
  shrink(result.Top, result.Bottom, int64_t(r.Bottom) - r.Top);
  return result;
}

// Turns one state of the image into drawing pieces: with smNoResize a single piece, the part size
// centred in d and drawn from s; otherwise one piece per visible part of the nine, its destination
// from d split by margins shrunk to fit d, its source the image's part moved by the top left
// corner of s.
TvdSkinImagePieces vdSkinImagePieces(TvdSkinImage& image, const TRect& d, const TRect& s) {
  TvdSkinImagePieces pieces;
  if (image.Stretch() == smNoResize) {
    pieces.Items[0] = {vxCenteredRectOfSize(d, image.GetSize()), s, false};
    pieces.Count = 1;
    return pieces;
  }
  const std::array<TRect, 9> dest = vdSkinSplitRectByMargins(d, vdSkinShrinkMargins(image.Margins(), d));
  const std::array<TRect, 9>& source = image.SourceParts();
  for (int i = 0; i < 9; ++i) {
    if (!image.PartVisible(i)) continue;
    // The state rectangle of an index beyond the picture is saturated; so
    // is the part moved into it.
    auto move = [](int32_t v, int32_t by) { return int32_t(std::clamp<int64_t>(int64_t(v) + by, INT32_MIN, INT32_MAX)); };
    const TRect& p = source[size_t(i)];
    TRect part(move(p.Left, s.Left), move(p.Top, s.Top), move(p.Right, s.Left), move(p.Bottom, s.Top));
    // Only the centre part, index 4, is flagged for a gradient, and only when a begin colour is
    // set.
    bool gradient = i == 4 && image.GradientBeginColor() != vdSkinColorNone;
    pieces.Items[size_t(pieces.Count++)] = {dest[size_t(i)], part, gradient};
  }
  return pieces;
}

void TvdSkinImage::CalculateLayout() {
  dirty_ = false;
  TApart& layout = Apart();
  int& stateCount = layout.StateCount;
  TSize& partSize = layout.PartSize;
  // Only state bits below vdSkinElementStateCount count; e.g. states_ with bits 0, 1 and 3 set
  // gives three states.
  stateCount = std::popcount(unsigned(states_ & ((1u << vdSkinElementStateCount) - 1)));
  partSize = TSize{picture_.Width(), picture_.Height()};
  // A stream may hold a count below 1, stored as read: it lays out as 1.
  int32_t imageCount = std::max<int32_t>(1, owner_ ? owner_->ImageCount() : 1);
  // The picture holds imageCount images of stateCount frames each, side by side along the layout
  // direction: a 300 x 40 horizontal picture with 2 images and 3 states gives parts 300/2/3 = 50
  // wide. With no states the part is the whole picture.
  if (stateCount >= 1) {
    int32_t& along = imageLayout_ == ilHorizontal ? partSize.cx : partSize.cy;
    along = along / imageCount / stateCount;
  }
  TRect current(0, 0, partSize.cx, partSize.cy);
  // A picture as wide as a stream may claim puts later states past the
  // coordinate range: they saturate there, as GetImageRect's do.
  auto advance = [](int32_t& v, int32_t by) { v = int32_t(std::min<int64_t>(int64_t(v) + by, INT32_MAX)); };
  // Each set state takes the next frame in order of its bit, each unset state an empty rectangle;
  // in the example states 0, 1 and 3 get x ranges 0 to 50, 50 to 100 and 100 to 150.
  for (int s = 0; s < vdSkinElementStateCount; ++s) {
    if (states_ & (1u << s)) {
      layout.StateRects[size_t(s)] = current;
      if (imageLayout_ == ilHorizontal) {
        advance(current.Left, partSize.cx);
        advance(current.Right, partSize.cx);
      } else {
        advance(current.Top, partSize.cy);
        advance(current.Bottom, partSize.cy);
      }
    } else {
      layout.StateRects[size_t(s)] = TRect();
    }
  }
  // The nine source parts come from the unshrunk margins on one frame at the origin; a part
  // without positive width and height is marked not visible and vdSkinImagePieces skips it.
  layout.Parts = vdSkinSplitRectByMargins(TRect(0, 0, partSize.cx, partSize.cy), Margins());
  for (size_t i = 0; i < 9; ++i) layout.PartVisible[i] = layout.Parts[i].Width() > 0 && layout.Parts[i].Height() > 0;
}

// Frames of image k start after k full sets of states: in the example above, image 1 in state 0
// lies at x 150 to 200. at() throws std::out_of_range for a state beyond StateRects.
TRect TvdSkinImage::GetImageRect(int imageIndex, TvdSkinElementState state) {
  CheckInfo();
  const TApart& layout = *apart_;
  TRect r = layout.StateRects.at(size_t(state));
  if (imageIndex > 0) {
    // An index beyond the picture gives a rectangle beyond it, saturated
    // rather than wrapped round.
    auto shift = [](int32_t& a, int32_t& b, int64_t by) {
      a = int32_t(std::clamp<int64_t>(a + by, INT32_MIN, INT32_MAX));
      b = int32_t(std::clamp<int64_t>(b + by, INT32_MIN, INT32_MAX));
    };
    if (imageLayout_ == ilHorizontal)
      shift(r.Left, r.Right, int64_t(imageIndex) * layout.StateCount * layout.PartSize.cx);
    else
      shift(r.Top, r.Bottom, int64_t(imageIndex) * layout.StateCount * layout.PartSize.cy);
  }
  return r;
}

TvdSkinElementState TvdSkinImage::CheckState(TvdSkinElementState state) {
  CheckInfo();
  // A state the image draws, or any state when states_ is empty, is kept; otherwise the lowest
  // drawn state stands in, e.g. states 1 and 3 with state 0 asked for gives 1.
  if (states_ & (1u << state) || states_ == 0) return state;
  for (int s = 0; s < vdSkinElementStateCount; ++s)
    if (states_ & (1u << s)) return TvdSkinElementState(s);
  return state;
}

const std::array<TRect, 9>& TvdSkinImage::SourceParts() {
  CheckInfo();
  return apart_->Parts;
}

bool TvdSkinImage::PartVisible(int index) {
  CheckInfo();
  // at() throws std::out_of_range for an index outside 0 to 8.
  return apart_->PartVisible.at(size_t(index));
}

void TvdSkinImage::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvdSkinImage*>(source);
  if (!other) return;
  // Clearing or taking the picture tells of the change; the values that
  // follow are copied as they are, and only the layout is made again.
  if (other->IsEmpty()) {
    Clear();
  } else {
    SetPicture(other->picture_);
    String name = other->GetName();
    // The copy keeps the name its source went by; the part held apart is only made for a non-empty
    // name or when it exists already, so an earlier kept name is overwritten.
    if (!name.empty() || apart_) Apart().SourceName = std::move(name);
  }
  gradientBeginColor_ = other->gradientBeginColor_;
  gradientEndColor_ = other->gradientEndColor_;
  gradient_ = other->gradient_;
  imageLayout_ = other->imageLayout_;
  *margins_.GetRectPointer() = other->Margins();
  stretch_ = other->stretch_;
  states_ = other->states_;
  MarkDirty();
}

// Not const because GetSize may lay either image out again; the picture takes part through
// SameImageAs.
bool TvdSkinImage::IsEqual(TvdSkinImage& other) {
  return imageLayout_ == other.imageLayout_ && IsEmpty() == other.IsEmpty() && states_ == other.states_ &&
         gradient_ == other.gradient_ && gradientBeginColor_ == other.gradientBeginColor_ &&
         gradientEndColor_ == other.gradientEndColor_ && stretch_ == other.stretch_ &&
         GetSize() == other.GetSize() && Margins() == other.Margins() && picture_.SameImageAs(other.picture_);
}

// --- Elements ---------------------------------------------------------------------

TvdSkinElement::TvdSkinElement(TPersistent* owner, String name)
    : TvdSkinPersistent(owner, std::move(name)) {
  // The image, glyph, borders, content offset and minimum size all report through SubItemChanged.
  image_.OnChange = [this] { SubItemChanged(); };
  glyph_.OnChange = [this] { SubItemChanged(); };
  borders_.OnChange = [this](TvdSkinCustomPersistentObject*) { SubItemChanged(); };
  contentOffset_.OnChange = [this](TObject*) { SubItemChanged(); };
  minSize_.OnChange = [this](TObject*) { SubItemChanged(); };
}

TvdSkinElement::~TvdSkinElement() = default;

void TvdSkinElement::SetAlpha(uint8_t value) {
  if (alpha_ == value) return;
  alpha_ = value;
  // Reapplies the colour so UpdateBrush runs again with the new alpha.
  SetColor(color_);
}

void TvdSkinElement::SetColor(TColor value) {
  // No early return on an equal value, which SetAlpha relies on to rebuild the brush; the default
  // and none colours leave colorAssigned_ false and the brush as it was.
  color_ = value;
  colorAssigned_ = value != vdSkinColorDefault && value != vdSkinColorNone;
  if (colorAssigned_) UpdateBrush();
  DoChange();
}

void TvdSkinElement::SetImageCount(int32_t value) {
  // Counts below 1 store 1, e.g. 0 or -5; both images are marked for layout because
  // CalculateLayout divides the picture by this count.
  value = std::max<int32_t>(value, 1);
  if (imageCount_ == value) return;
  imageCount_ = value;
  image_.MarkDirty();
  glyph_.MarkDirty();
  DoChange();
}

void TvdSkinElement::SetTextColor(TColor value) {
  if (textColor_ == value) return;
  textColor_ = value;
  DoChange();
}

namespace {

// The Value of a property read as a colour, whatever class holds it: a
// colour or an integer as it is, a boolean as 0 or 1, a text as the number
// it spells (decimal or $hex). clDefault for a text that spells none and
// for the classes without a Value (rectangle, size, borders).
TColor PropertyValueAsColor(const TvdSkinProperty* property) {
  if (auto* color = dynamic_cast<const TvdSkinColor*>(property)) return color->Value();
  if (auto* integer = dynamic_cast<const TvdSkinIntegerProperty*>(property)) return integer->Value();
  if (auto* boolean = dynamic_cast<const TvdSkinBooleanProperty*>(property)) return boolean->Value() ? 1 : 0;
  if (auto* text = dynamic_cast<const TvdSkinStringProperty*>(property)) {
    int32_t value = 0;
    return TryStrToInt(text->Value(), value) ? value : vdSkinColorDefault;
  }
  return vdSkinColorDefault;
}

}  // namespace

// Hot, pressed and disabled look up a property named for the state, of whatever class; a missing
// property, any other state, or a value equal to vdSkinColorDefault falls back to textColor_.
TColor TvdSkinElement::GetTextColor(TvxButtonState state) {
  const char* name = state == vxbsHot       ? "TextColorHot"
                     : state == vxbsPressed  ? "TextColorPressed"
                     : state == vxbsDisabled ? "TextColorDisabled"
                                             : nullptr;
  TColor value = vdSkinColorDefault;
  if (name)
    if (TvdSkinProperty* property = GetPropertyByName(name)) value = PropertyValueAsColor(property);
  return value == vdSkinColorDefault ? textColor_ : value;
}

String TvdSkinElement::GetImageName(const TvdSkinImage& image) const {
  // The image's identity, not its contents, picks the suffix: the member image_ gives _Image.png,
  // any other image _Glyph.png.
  return Name() + (&image == &image_ ? "_Image.png" : "_Glyph.png");
}

bool TvdSkinElement::IsAlphaUsed() const {
  // A picture decides by its pixels alone; without one, an alpha below 255 or the none colour
  // makes the element translucent.
  if (!image_.IsEmpty()) return image_.Picture().HasTranslucentPixels();
  return alpha_ < 255 || color_ == vdSkinColorNone;
}

bool TvdSkinElement::FillsBackground() const {
  // The background is filled only for a colour set on the element, and then when no image is set,
  // the image is not stretched, or the element uses alpha.
  return colorAssigned_ && (image_.IsEmpty() || image_.Stretch() == smNoResize || IsAlphaUsed());
}

// Opaque needs a filled background at full alpha with a real colour.
bool TvdSkinElement::IsOpaque() const { return FillsBackground() && alpha_ == 255 && color_ != vdSkinColorNone; }

TvdSkinControlGroup* TvdSkinElement::GetGroup() const {
  // Elements live in groups: an owner of another class throws EConvertError.
  auto* group = dynamic_cast<TvdSkinControlGroup*>(Owner());
  if (!group) throw EConvertError("Invalid class typecast");
  return group;
}

void TvdSkinElement::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvdSkinElement*>(source);
  if (!other) {
    TvdSkinPersistent::Assign(source);
    return;
  }
  // The values through their setters, each telling of its change as the
  // setter does; then the properties, under the lock of the inherited copy.
  SetImage(other->image_);
  SetGlyph(other->glyph_);
  SetColor(other->color_);
  SetAlpha(other->alpha_);
  SetContentOffset(other->ContentOffset());
  SetImageCount(other->imageCount_);
  SetBorders(other->borders_);
  SetMinSize(other->MinSize());
  SetTextColor(other->textColor_);
  SetUseCache(other->useCache_);
  // Last, so the property list the base class copies replaces whatever the element had.
  TvdSkinPersistent::Assign(source);
}

bool TvdSkinElement::ArePropertiesEqual(const TvdSkinElement& other) const {
  // Properties compare by position, so equal sets in different orders differ.
  if (PropertyCount() != other.PropertyCount()) return false;
  for (int i = 0; i < PropertyCount(); ++i)
    if (!Property(i)->IsEqual(*other.Property(i))) return false;
  return true;
}

bool TvdSkinElement::IsEqual(TvdSkinElement& other) {
  // Names compare byte for byte; image_.IsEqual and glyph_.IsEqual may lay either image out again.
  return Name() == other.Name() && color_ == other.color_ && imageCount_ == other.imageCount_ &&
         alpha_ == other.alpha_ && textColor_ == other.textColor_ && MinSize() == other.MinSize() &&
         ContentOffset() == other.ContentOffset() && borders_.IsEqual(other.borders_) &&
         ArePropertiesEqual(other) && image_.IsEqual(other.image_) && glyph_.IsEqual(other.glyph_);
}

// --- Groups -----------------------------------------------------------------------

TvdSkinControlGroup::TvdSkinControlGroup(TPersistent* owner, String name)
    : TvdSkinPersistent(owner, std::move(name)), elements_(this) {
  // Element list changes report through SubItemChanged, as the property list's do.
  elements_.OnChanged = [this] { SubItemChanged(); };
}

TvdSkin* TvdSkinControlGroup::GetSkin() const {
  // Groups belong to a skin: any other owner throws EConvertError.
  auto* skin = dynamic_cast<TvdSkin*>(Owner());
  if (!skin) throw EConvertError("Invalid class typecast");
  return skin;
}

// A group source rebuilds the elements as copies in the source's order; every source then goes
// through the inherited Assign for the properties, all under one update, so listeners hear once.
void TvdSkinControlGroup::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvdSkinControlGroup*>(source);
  BeginUpdate();
  try {
    if (other) {
      elements_.Clear();
      for (int i = 0; i < other->elements_.Count(); ++i) {
        const TvdSkinElement* e = other->elements_.Items(i);
        elements_.Append(e->CreateSameClass(this, e->Name()))->Assign(e);
      }
    }
    TvdSkinPersistent::Assign(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TvdSkinControlGroup::Clear() {
  TvdSkinPersistent::Clear();
  elements_.Clear();
}

void TvdSkinControlGroup::Sort() {
  TvdSkinPersistent::Sort();
  elements_.Sort();
}

// --- The skin -----------------------------------------------------------------------

TvdSkin::TvdSkin(String name, void* module, bool loadFromResource)
    : TvdSkinPersistent(nullptr, std::move(name)), colors_(this), groups_(this) {
  colors_.OnChanged = [this] { SubItemChanged(); };
  groups_.OnChanged = [this] { SubItemChanged(); };
  // The lists are wired before loading, so changes made while loading reach SubItemChanged.
  if (loadFromResource) LoadFromResource(module);
}

// Once this is set NotifyListeners returns at once, so changes raised while the members are
// destroyed reach no listener.
TvdSkin::~TvdSkin() { destroying_ = true; }

String TvdSkin::DisplayName() {
  // A DisplayName property of string class gives the shown name; otherwise the object's own name.
  if (auto* p = dynamic_cast<TvdSkinStringProperty*>(GetPropertyByName("DisplayName"))) return p->Value();
  return Name();
}

// The same listener may be added twice and is then called twice; RemoveListener drops every copy.
void TvdSkin::AddListener(IvdSkinObserver* listener) { listeners_.push_back(listener); }

void TvdSkin::RemoveListener(IvdSkinObserver* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TvdSkin::DoChange() {
  // Listeners hear before the skin's own OnChange handler.
  NotifyListeners();
  TvdSkinPersistent::DoChange();
}

void TvdSkin::NotifyListeners() {
  if (destroying_) return;
  // Changes a listener makes while it hears of this one notify nobody.
  ++lockCount_;
  try {
    // The count taken first keeps listeners added during the loop from being called this round;
    // the size check stops the loop when listeners are removed.
    size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) listeners_[i]->SkinChanged(this);
  } catch (...) {
    // The lock is released on a throw so later changes are not silenced.
    --lockCount_;
    throw;
  }
  --lockCount_;
}

// Colours and groups are copied only from another skin; each group comes through groups_.Add by
// name, then its own Assign copies elements and properties.
void TvdSkin::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvdSkin*>(source);
  BeginUpdate();
  try {
    if (other) {
      colors_.Clear();
      for (int i = 0; i < other->colors_.Count(); ++i) {
        const TvdSkinColor* c = other->colors_.Items(i);
        colors_.Append(c->CreateSameClass(this, c->Name()))->Assign(c);
      }
      groups_.Clear();
      for (int i = 0; i < other->groups_.Count(); ++i) {
        const TvdSkinControlGroup* g = other->groups_.Items(i);
        groups_.Add(g->Name())->Assign(g);
      }
    }
    TvdSkinPersistent::Assign(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TvdSkin::Clear() {
  // One update around all three clears, so listeners hear once.
  BeginUpdate();
  TvdSkinPersistent::Clear();
  groups_.Clear();
  colors_.Clear();
  EndUpdate();
}

void TvdSkin::Sort() {
  // Sorts the skin's properties, its colours and its list of groups.
  TvdSkinPersistent::Sort();
  colors_.Sort();
  groups_.Sort();
}

void TvdSkin::DeleteProperty(TvdSkinProperty* property) {
  // A colour lives in colors_, so that list is tried first; only when it does not hold the
  // property is the property list tried.
  if (colors_.FreeAndRemove(property) < 0) TvdSkinPersistent::DeleteProperty(property);
}

namespace {

// Positional comparison, as in ArePropertiesEqual.
bool ListsEqual(const TvdSkinProperties& a, const TvdSkinProperties& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (!a.Items(i)->IsEqual(*b.Items(i))) return false;
  return true;
}

}  // namespace

// Every list compares by position, so two skins with the same contents in other orders differ;
// names use ==, byte for byte.
bool TvdSkin::IsEqual(TvdSkin& other) {
  if (Name() != other.Name() || !ListsEqual(colors_, other.colors_) ||
      !ListsEqual(Properties(), other.Properties()) || groups_.Count() != other.groups_.Count())
    return false;
  for (int g = 0; g < groups_.Count(); ++g) {
    TvdSkinControlGroup& mine = *groups_.Items(g);
    TvdSkinControlGroup& theirs = *other.groups_.Items(g);
    if (mine.Name() != theirs.Name() || !ListsEqual(mine.Properties(), theirs.Properties()) ||
        mine.Elements().Count() != theirs.Elements().Count())
      return false;
    // Elements compare in full through TvdSkinElement::IsEqual, which may lay their images out
    // again.
    for (int e = 0; e < mine.Elements().Count(); ++e)
      if (!mine.Elements().Items(e)->IsEqual(*theirs.Elements().Items(e))) return false;
  }
  return true;
}

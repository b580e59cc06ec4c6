// The skin object model: a skin holds named colours, named properties and
// named control groups; each group holds named elements, and each element a
// picture cut into states (Image), a second picture drawn in its content
// area (Glyph), four borders and its own properties.
//
// Every object reports a change upwards: an item's OnChange is its list's
// ItemChanged, a list's change handler is its owner's SubItemChanged, and the
// skin, at the top, tells its listeners and then its own OnChange. Update
// locks on every level hold the notification back until EndUpdate.
//
// The lists look names up by binary search and sort themselves lazily: any
// change of an item clears Sorted, the next lookup sorts by Name again.
//
// The stream format of a skin (the reader and the writer) is in
// vdSkinsStream.cpp.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/vxGeometry.h"
#include "foundation/vxLookAndFeelPaintersStates.h"
#include "platform/ClassRegistry.h"
#include "platform/Components.h"
#include "platform/Errors.h"
#include "platform/Geometry.h"
#include "platform/Streams.h"
#include "skins/vdSkinPicture.h"

using TColor = int32_t;
inline constexpr TColor vdSkinColorNone = 0x1FFFFFFF;
inline constexpr TColor vdSkinColorDefault = 0x20000000;

// The version that this library writes; newer streams read as this one.
inline constexpr double vdSkinCurrentVersion = 1.03;

QE_DECLARE_EXCEPTION(EvdSkin, Exception);

enum TvdSkinElementState : uint8_t {
  esNormal,
  esHot,
  esPressed,
  esDisabled,
  esActive,
  esFocused,
  esDroppedDown,
  esChecked,
  esHotCheck,
  esActiveDisabled,
  esCheckPressed,
};
inline constexpr int vdSkinElementStateCount = 11;
// A set of states, bit n for state n, stored in 16 bits.
using TvdSkinElementStates = uint16_t;
constexpr TvdSkinElementStates vdSkinStates(std::initializer_list<TvdSkinElementState> states) {
  TvdSkinElementStates set = 0;
  for (auto s : states) set |= TvdSkinElementStates(1u << s);
  return set;
}

enum TvdSkinImageLayout : uint8_t { ilHorizontal, ilVertical };
enum TvdSkinStretchMode : uint8_t { smStretch, smTile, smNoResize };
enum TvdSkinGradientMode : uint8_t { gmHorizontal, gmVertical, gmForwardDiagonal, gmBackwardDiagonal };

class TvdSkin;
class TvdSkinPersistent;
class TvdSkinControlGroup;
class TvdSkinElement;

#ifdef _WIN32
// Drawing takes the device context of the system's graphics interface; the
// handle type is declared here so that this header stays free of the
// system headers.
struct HDC__;
using vdSkinDC = HDC__*;
class TvdSkinCanvas;
class TvdSkinElementCache;
struct TvdSkinElementCacheFree {
  void operator()(TvdSkinElementCache* cache) const;
};
namespace Gdiplus {
class GpSolidFill;
}
// Deletes a GDI+ brush, unless the GDI+ it was made in (its session,
// vdGpSession) was shut down since.
struct TvdSkinBrushFree {
  int Session = 0;
  void operator()(Gdiplus::GpSolidFill* brush) const;
};
// What an element keeps for drawing: its cache and its colour's brush.
// Some 160 elements of the shipped skins' 7,900 have either, so they are
// held apart, made with the first of them.
struct TvdSkinElementDrawing {
  std::unique_ptr<TvdSkinElementCache, TvdSkinElementCacheFree> Cache;
  std::unique_ptr<Gdiplus::GpSolidFill, TvdSkinBrushFree> Brush;
};
#endif

// The base of every named skin object.
class TvdSkinCustomPersistentObject : public TPersistent {
 public:
  TvdSkinCustomPersistentObject(TPersistent* owner, String name) : name_(std::move(name)), owner_(owner) {}
  const char* ClassName() const override { return "TvdSkinCustomPersistentObject"; }

  // Written without notification: a lookup by the new name may miss the item
  // until its list sorts again.
  const String& Name() const { return name_; }
  void SetName(String name) {
    name_ = std::move(name);
    ++nameWrites_;
  }
  // How many names were written so far, in every object: a list's index of
  // its names holds only while none was.
  static uint64_t NameWrites() { return nameWrites_; }
  std::function<void(TvdSkinCustomPersistentObject*)> OnChange;

  TPersistent* Owner() const { return owner_; }
  void SetOwner(TPersistent* owner) { owner_ = owner; }

  // A new object of the same class, owner and name given: what the lists and
  // Clone create copies with.
  virtual std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                         const String& name) const = 0;
  // A copy of the same class, without owner, under the same name.
  virtual std::unique_ptr<TvdSkinCustomPersistentObject> Clone() const;

 protected:
  TPersistent* GetOwner() const override { return owner_; }
  virtual void DoChange();

 private:
  static inline uint64_t nameWrites_ = 0;
  String name_;
  TPersistent* owner_;

 public:
  // Bit 0: added by a binding in place of a missing object; bit 1: not yet
  // bound. Declared last: a descendant's first small fields take the bytes
  // after it (the shipped skins hold some 70,000 of these objects).
  uint8_t StateFlags = 2;
};

// The owning, lazily sorted list of named objects that every level uses.
class TvdSkinCustomPersistentObjectList {
 public:
  explicit TvdSkinCustomPersistentObjectList(TPersistent* owner) : owner_(owner) {}
  virtual ~TvdSkinCustomPersistentObjectList() = default;
  TvdSkinCustomPersistentObjectList(const TvdSkinCustomPersistentObjectList&) = delete;
  TvdSkinCustomPersistentObjectList& operator=(const TvdSkinCustomPersistentObjectList&) = delete;

  int Count() const { return int(items_.size()); }
  TvdSkinCustomPersistentObject* ItemAt(int index) const { return items_.at(size_t(index)).get(); }
  TvdSkinCustomPersistentObject* FindByName(std::string_view name);
  bool Sorted() const { return sorted_; }
  void Sort();

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  virtual void Changed();
  std::function<void()> OnChanged;

  // Takes ownership, binds the item's OnChange to this list, appends.
  TvdSkinCustomPersistentObject* Append(std::unique_ptr<TvdSkinCustomPersistentObject> item);
  // Frees the object and removes its entry; the former index or -1.
  int FreeAndRemove(TvdSkinCustomPersistentObject* item);
  void Clear();

  virtual void ReadData(TStream& stream, double version) = 0;
  virtual void WriteData(TStream& stream) const = 0;

 protected:
  TPersistent* owner_;

 private:
  // The positions of the items in the byte order of their names, for a
  // list of some length: a name found there is an item the binary search
  // takes as equal (the same bytes compare equal in any order), and while
  // the list stays as its sort left it (no item added, removed or changed,
  // no name written anywhere) and names compare as they did then, the list
  // is in the order the search compares in, so that the search finds that
  // item or another equal one. Otherwise, and for a name not there, the
  // search runs.
  struct TNameIndex {
    // What held when the list was sorted.
    uint64_t NameWrites = 0;
    uint32_t NameOrder = 0;
    // Made by the first lookup after the sort.
    std::vector<uint32_t> Order;
  };
  void Adopt(TvdSkinCustomPersistentObject& item);
  TvdSkinCustomPersistentObject* FindInIndex(std::string_view name);

  std::vector<std::unique_ptr<TvdSkinCustomPersistentObject>> items_;
  bool sorted_ = false;
  int updateCount_ = 0;
  std::unique_ptr<TNameIndex> index_;
};

// Which order of names AnsiCompareStr gives now: the same value, the same
// order of any two names (the user locale's, no text hooks installed); 0
// when text hooks decide it, an order nothing may rely on staying.
uint32_t vdSkinNameOrder();

// --- Property values -------------------------------------------------------

class TvdSkinProperty : public TvdSkinCustomPersistentObject {
 public:
  using TvdSkinCustomPersistentObject::TvdSkinCustomPersistentObject;
  const char* ClassName() const override { return "TvdSkinProperty"; }

  virtual void ReadValue(TStream& stream) = 0;
  virtual void ReadData(TStream& stream);  // name, then value
  virtual void WriteValue(TStream& stream) const = 0;
  virtual void WriteData(TStream& stream) const;  // class name, name, value
  // The class name without "TvdSkin" and "Property": "Integer", "Color".
  virtual String GetDescription() const;
  virtual bool IsEqual(const TvdSkinProperty& other) const = 0;

 protected:
  // Raises the platform's assign error unless source is of this very class.
  template <typename T>
  const T& SameClassSource(const TPersistent* source) const;
};

// The seven classes a stream may name. Each holds one value; equal means the
// same class, the same Name and the same value.
#define QE_SKIN_VALUE_PROPERTY(Class, Type, Default)                                                            \
  class Class : public TvdSkinProperty {                                                                        \
   public:                                                                                                      \
    using TvdSkinProperty::TvdSkinProperty;                                                                     \
    const char* ClassName() const override { return #Class; }                                                   \
    Type Value() const { return value_; }                                                                       \
    void SetValue(Type value);                                                                                  \
    void Assign(const TPersistent* source) override;                                                            \
    void ReadValue(TStream& stream) override;                                                                   \
    void WriteValue(TStream& stream) const override;                                                            \
    bool IsEqual(const TvdSkinProperty& other) const override;                                                  \
    std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,                          \
                                                                   const String& name) const override {         \
      return std::make_unique<Class>(owner, name);                                                              \
    }                                                                                                           \
                                                                                                                \
   protected:                                                                                                   \
    Type value_ = Default;                                                                                      \
  }

QE_SKIN_VALUE_PROPERTY(TvdSkinIntegerProperty, int32_t, 0);
QE_SKIN_VALUE_PROPERTY(TvdSkinBooleanProperty, bool, false);
QE_SKIN_VALUE_PROPERTY(TvdSkinColor, TColor, vdSkinColorDefault);
QE_SKIN_VALUE_PROPERTY(TvdSkinRectProperty, TRect, TRect());
QE_SKIN_VALUE_PROPERTY(TvdSkinSizeProperty, TSize, TSize());
QE_SKIN_VALUE_PROPERTY(TvdSkinStringProperty, String, String());
#undef QE_SKIN_VALUE_PROPERTY

// Kept as an 8-bit string; stored as UTF-16.
class TvdSkinWideStringProperty : public TvdSkinStringProperty {
 public:
  using TvdSkinStringProperty::TvdSkinStringProperty;
  const char* ClassName() const override { return "TvdSkinWideStringProperty"; }
  void ReadValue(TStream& stream) override;
  void WriteValue(TStream& stream) const override;
  std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                 const String& name) const override {
    return std::make_unique<TvdSkinWideStringProperty>(owner, name);
  }
};

// A property class a skin stream may name: its published properties and
// how to make one of it.
class TvdSkinPropertyClassInfo : public TClassInfo {
 public:
  using TCreate = std::unique_ptr<TvdSkinProperty> (*)(TPersistent* owner, const String& name);
  TvdSkinPropertyClassInfo(String name, TClass parent, std::vector<TPropInfo> properties, TCreate create)
      : TClassInfo(std::move(name), parent, std::move(properties)), create_(create) {}
  std::unique_ptr<TvdSkinProperty> Create(TPersistent* owner, const String& name) const {
    return create_(owner, name);
  }

 private:
  TCreate create_;
};

// The property class a stream names, looked up in the platform's class
// registry: the registry's class-not-found error for a name it does not
// know. A registered class that is not one of the module's property classes
// is refused with the invalid-cast error: made as a property, it would be
// read and written as one.
const TvdSkinPropertyClassInfo& vdSkinGetPropertyClass(const String& className);

// One side of an element's frame: a strip of Thin pixels in Color.
class TvdSkinBorder : public TvdSkinProperty {
 public:
  TvdSkinBorder(TPersistent* owner, String name, int side = 0)
      : TvdSkinProperty(owner, std::move(name)), side_(uint8_t(side)) {}
  const char* ClassName() const override { return "TvdSkinBorder"; }

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  int32_t Thin() const { return thin_; }
  void SetThin(int32_t value);
  int Side() const { return side_; }
  // The strip of Thin pixels along Side inside r.
  TRect StripRect(const TRect& r) const;
#ifdef _WIN32
  virtual void Draw(vdSkinDC dc, const TRect& r);
  virtual void DrawEx(TvdSkinCanvas& canvas, const TRect& r) const;
#endif

  void Assign(const TPersistent* source) override;
  void ReadValue(TStream& stream) override;  // Color, Thin
  void WriteValue(TStream& stream) const override;
  bool IsEqual(const TvdSkinProperty& other) const override;
  std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                 const String& name) const override {
    return std::make_unique<TvdSkinBorder>(owner, name, side_);
  }

 private:
  TColor color_ = vdSkinColorNone;
  int32_t thin_ = 1;
  uint8_t side_;
};

// The four borders Left, Top, Right, Bottom, in this order.
class TvdSkinBorders : public TvdSkinProperty {
 public:
  TvdSkinBorders(TPersistent* owner, String name);
  const char* ClassName() const override { return "TvdSkinBorders"; }

  TvdSkinBorder& operator[](int side) { return borders_.at(size_t(side)); }
  const TvdSkinBorder& operator[](int side) const { return borders_.at(size_t(side)); }
#ifdef _WIN32
  // Left, Top, Right, Bottom: later sides paint over the corners of earlier
  // ones.
  virtual void DrawEx(TvdSkinCanvas& canvas, const TRect& r) const;
#endif

  void Assign(const TPersistent* source) override;
  void ReadValue(TStream& stream) override;
  void WriteValue(TStream& stream) const override;
  bool IsEqual(const TvdSkinProperty& other) const override;
  std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                 const String& name) const override {
    return std::make_unique<TvdSkinBorders>(owner, name);
  }

 protected:
  virtual void BorderChanged() { DoChange(); }

 private:
  // Held in place: every element has its four, some 32,000 in the shipped
  // skins.
  std::array<TvdSkinBorder, 4> borders_;
};

class TvdSkinProperties : public TvdSkinCustomPersistentObjectList {
 public:
  using TvdSkinCustomPersistentObjectList::TvdSkinCustomPersistentObjectList;
  TvdSkinProperty* Items(int index) const { return static_cast<TvdSkinProperty*>(ItemAt(index)); }
  TvdSkinProperty* FindByName(std::string_view name) {
    return static_cast<TvdSkinProperty*>(TvdSkinCustomPersistentObjectList::FindByName(name));
  }
  template <typename T>
  T* Add(const String& name) {
    return static_cast<T*>(Append(std::make_unique<T>(owner_, name)));
  }
  TvdSkinColor* AddColor(const String& name, TColor value);

  void ReadData(TStream& stream, double version) override;
  void WriteData(TStream& stream) const override;
};

class TvdSkinColors : public TvdSkinProperties {
 public:
  using TvdSkinProperties::TvdSkinProperties;
  TvdSkinColor* Items(int index) const { return static_cast<TvdSkinColor*>(ItemAt(index)); }
  void ReadData(TStream& stream, double version) override;
};

// --- Named objects with properties ------------------------------------------

class TvdSkinPersistent : public TvdSkinCustomPersistentObject {
 public:
  TvdSkinPersistent(TPersistent* owner, String name);
  const char* ClassName() const override { return "TvdSkinPersistent"; }

  void BeginUpdate() { ++lockCount_; }
  void EndUpdate();
  virtual void Changed();
  bool Modified() const { return modified_; }

  virtual void Clear();
  virtual void Sort();
  virtual void DeleteProperty(TvdSkinProperty* property);
  TvdSkinProperty* GetPropertyByName(std::string_view name) { return properties_.FindByName(name); }
  int PropertyCount() const { return properties_.Count(); }
  TvdSkinProperty* Property(int index) const { return properties_.Items(index); }
  TvdSkinProperties& Properties() { return properties_; }
  const TvdSkinProperties& Properties() const { return properties_; }

  void Assign(const TPersistent* source) override;

 private:
  // Right after the flags, with the lock count: both fill the bytes after
  // them.
  bool modified_ = false;

 protected:
  void SubItemChanged() { Changed(); }
  int lockCount_ = 0;

 private:
  TvdSkinProperties properties_;
};

// --- Images and elements ----------------------------------------------------

// A picture cut into ImageCount images laid side by side along ImageLayout,
// each holding the states of States in enumeration order, one part each.
class TvdSkinImage : public TPersistent {
 public:
  explicit TvdSkinImage(TvdSkinElement* owner);
  const char* ClassName() const override { return "TvdSkinImage"; }

  TvdSkinGradientMode Gradient() const { return gradient_; }
  void SetGradient(TvdSkinGradientMode value);
  TColor GradientBeginColor() const { return gradientBeginColor_; }
  void SetGradientBeginColor(TColor value);
  TColor GradientEndColor() const { return gradientEndColor_; }
  void SetGradientEndColor(TColor value);
  TvdSkinImageLayout ImageLayout() const { return imageLayout_; }
  void SetImageLayout(TvdSkinImageLayout value);
  const TRect& Margins() const { return margins_.Rect(); }
  void SetMargins(const TRect& value) { margins_.SetRect(value); }
  // The owned object that holds Margins, as a form reads it in place.
  TvxRect* MarginsObject() { return &margins_; }
  TvdSkinElementStates States() const { return states_; }
  void SetStates(TvdSkinElementStates value);
  TvdSkinStretchMode Stretch() const { return stretch_; }
  void SetStretch(TvdSkinStretchMode value);
  std::function<void()> OnChange;

  const TvdSkinPicture& Picture() const { return picture_; }
  void SetPicture(TvdSkinPicture picture);
  void Clear();
  bool IsEmpty() const { return (!apart_ || apart_->SourceName.empty()) && picture_.Empty(); }
  // The source name, or for a picture "Group\Element_Image.png".
  String GetName() const;
  void MarkDirty() { dirty_ = true; }

  TSize GetSize();  // the size of one part
  int GetStateCount();
  TRect GetImageRect(int imageIndex, TvdSkinElementState state);
  // The state itself when present, else the first present state.
  TvdSkinElementState CheckState(TvdSkinElementState state);
  // The nine source parts of one state, cut at Margins, and their visibility.
  const std::array<TRect, 9>& SourceParts();
  bool PartVisible(int index);
  void CheckInfo();

#ifdef _WIN32
  virtual void Draw(vdSkinDC dc, const TRect& r, int imageIndex = 0, TvdSkinElementState state = esNormal);
  virtual void DrawEx(TvdSkinCanvas& canvas, const TRect& r, int imageIndex, TvdSkinElementState state);
#endif

  void Assign(const TPersistent* source) override;
  virtual bool IsEqual(TvdSkinImage& other);
  void ReadData(TStream& stream, double version);
  void WriteData(TStream& stream) const;

 protected:
  virtual void Changed();
  virtual void CalculateLayout();

 private:
  // Wider fields first, so that the small ones share their last eight bytes:
  // the shipped skins hold some 16,000 images.
  TvdSkinElement* owner_;
  TvxRect margins_{this};
  TvdSkinPicture picture_;
  TColor gradientBeginColor_ = vdSkinColorNone;
  TColor gradientEndColor_ = vdSkinColorNone;
  TvdSkinElementStates states_ = 0;
  TvdSkinGradientMode gradient_ = gmHorizontal;
  TvdSkinImageLayout imageLayout_ = ilHorizontal;
  TvdSkinStretchMode stretch_ = smStretch;
  bool dirty_ = true;
  // What an image seldom has, held apart: made by the first CalculateLayout
  // or the first copy that sets a source name. Most images of a skin are
  // never drawn, and a skin holds some 500 of them.
  struct TApart {
    // The layout computed from the fields above.
    int StateCount = 0;
    TSize PartSize;
    std::array<TRect, vdSkinElementStateCount> StateRects{};
    std::array<TRect, 9> Parts{};
    std::array<bool, 9> PartVisible{};
    String SourceName;
  };
  TApart& Apart();
  std::unique_ptr<TApart> apart_;
};

class TvdSkinElement : public TvdSkinPersistent {
 public:
  TvdSkinElement(TPersistent* owner, String name);
  ~TvdSkinElement() override;
  const char* ClassName() const override { return "TvdSkinElement"; }
  std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                 const String& name) const override {
    return std::make_unique<TvdSkinElement>(owner, name);
  }

  uint8_t Alpha() const { return alpha_; }
  void SetAlpha(uint8_t value);
  TColor Color() const { return color_; }
  // Always notifies, also with the same value.
  void SetColor(TColor value);
  bool IsColorAssigned() const { return colorAssigned_; }
  const TRect& ContentOffset() const { return contentOffset_.Rect(); }
  void SetContentOffset(const TRect& value) { contentOffset_.SetRect(value); }
  int32_t ImageCount() const { return imageCount_; }
  void SetImageCount(int32_t value);
  TSize MinSize() const { return minSize_.GetSize(); }
  // Negative sides become 0.
  void SetMinSize(TSize value) { minSize_.SetSize(value); }
  // The owned objects that hold ContentOffset and MinSize, as a form reads
  // them in place.
  TvxRect* ContentOffsetObject() { return &contentOffset_; }
  TvxSize* MinSizeObject() { return &minSize_; }
  TColor TextColor() const { return textColor_; }
  void SetTextColor(TColor value);
  // The setters of the owned objects copy the given one into them.
  TvdSkinImage& Image() { return image_; }
  const TvdSkinImage& Image() const { return image_; }
  void SetImage(const TvdSkinImage& value) { image_.Assign(&value); }
  TvdSkinImage& Glyph() { return glyph_; }
  const TvdSkinImage& Glyph() const { return glyph_; }
  void SetGlyph(const TvdSkinImage& value) { glyph_.Assign(&value); }
  TvdSkinBorders& Borders() { return borders_; }
  const TvdSkinBorders& Borders() const { return borders_; }
  void SetBorders(const TvdSkinBorders& value) { borders_.Assign(&value); }
  bool UseCache() const { return useCache_; }
  void SetUseCache(bool value) { useCache_ = value; }

  virtual TColor GetTextColor(TvxButtonState state);
  // Name + "_Image.png" for Image, Name + "_Glyph.png" for Glyph.
  virtual String GetImageName(const TvdSkinImage& image) const;
  TSize GetImageSize() { return image_.GetSize(); }
  bool IsAlphaUsed() const;
  // Whether the background colour is filled under the image.
  bool FillsBackground() const;
  // Whether what it draws hides all that was under it: its background
  // colour fills the whole rectangle, without translucency.
  bool IsOpaque() const;
  TvdSkinControlGroup* GetGroup() const;

#ifdef _WIN32
  // Draws image imageIndex in state into r on dc: background, image, borders
  // and glyph (through the element's cache when UseCache). Nothing when no
  // part of r is visible on dc.
  virtual void Draw(vdSkinDC dc, const TRect& r, int imageIndex = 0, TvdSkinElementState state = esNormal);
  void DrawCore(TvdSkinCanvas& canvas, const TRect& r, int imageIndex, TvdSkinElementState state);
  void FillBackground(TvdSkinCanvas& canvas, const TRect& r);
  // Forgets the cached picture: the next Draw renders afresh.
  void FlushCache();
  // Made by the first Draw with UseCache; nil before.
  TvdSkinElementCache* Cache() const { return drawing_ ? drawing_->Cache.get() : nullptr; }
  // The GDI+ solid brush of Color with Alpha that a translucent background
  // is filled with: made by the Color setter when the colour is first
  // assigned and updated by it after; nil before.
  Gdiplus::GpSolidFill* Brush() const { return drawing_ ? drawing_->Brush.get() : nullptr; }
#endif

  void Assign(const TPersistent* source) override;
  virtual bool ArePropertiesEqual(const TvdSkinElement& other) const;
  virtual bool IsEqual(TvdSkinElement& other);
  virtual void ReadData(TStream& stream, double version);
  virtual void WriteData(TStream& stream) const;

 private:
  // The brush set to Color with Alpha, made when there is none (nothing on
  // the host, which has no GDI+).
  void UpdateBrush();

  // The values first, side by side, then the owned objects in the order
  // they are made.
  uint8_t alpha_ = 255;
  bool colorAssigned_ = false;
  bool useCache_ = false;
  TColor color_ = vdSkinColorDefault;
  int32_t imageCount_ = 1;
  TColor textColor_ = vdSkinColorDefault;
  TvxRect contentOffset_{this};
  TvxSize minSize_{this};
  // Made with the element and held in place: a skin holds some 250
  // elements, the shipped ones some 7,900.
  TvdSkinImage image_{this};
  TvdSkinImage glyph_{this};
  TvdSkinBorders borders_{this, "Borders"};
#ifdef _WIN32
  TvdSkinElementDrawing& Drawing();
  std::unique_ptr<TvdSkinElementDrawing> drawing_;
#endif
};

// Stands in for a missing element: the painters draw it as a red frame.
class TvdSkinEmptyElement : public TvdSkinElement {
 public:
  using TvdSkinElement::TvdSkinElement;
  const char* ClassName() const override { return "TvdSkinEmptyElement"; }
#ifdef _WIN32
  // White, framed one pixel wide in red; index and state are ignored.
  void Draw(vdSkinDC dc, const TRect& r, int imageIndex = 0, TvdSkinElementState state = esNormal) override;
#endif
  std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                 const String& name) const override {
    return std::make_unique<TvdSkinEmptyElement>(owner, name);
  }
};

// --- Drawing geometry ----------------------------------------------------------

// The nine parts of r cut at margins m, row by row: top-left corner, top
// edge, top-right corner, left edge, centre, right edge, bottom-left
// corner, bottom edge, bottom-right corner. Every cut lies inside r.
std::array<TRect, 9> vdSkinSplitRectByMargins(const TRect& r, const TRect& m);
// Margins m with each opposite pair that is wider (or taller) than r
// shrunk in proportion, so that the pair fits.
TRect vdSkinShrinkMargins(const TRect& m, const TRect& r);

// One picture draw of an image: the part Source of the picture into Dest;
// Gradient marks the centre that the image's gradient fills instead.
struct TvdSkinImagePiece {
  TRect Dest;
  TRect Source;
  bool Gradient = false;
};
struct TvdSkinImagePieces {
  std::array<TvdSkinImagePiece, 9> Items;
  int Count = 0;
};
// What drawing image into d from the state rectangle s of its picture
// draws: one unscaled piece centred in d for smNoResize, else the visible
// ones of the nine parts cut at the (shrunk) margins, to be stretched or
// tiled by the image's Stretch.
TvdSkinImagePieces vdSkinImagePieces(TvdSkinImage& image, const TRect& d, const TRect& s);

// The element, or the shared empty element when it is nil.
TvdSkinElement* vdSkinElementOrEmpty(TvdSkinElement* element);

class TvdSkinElements : public TvdSkinCustomPersistentObjectList {
 public:
  using TvdSkinCustomPersistentObjectList::TvdSkinCustomPersistentObjectList;
  TvdSkinElement* Items(int index) const { return static_cast<TvdSkinElement*>(ItemAt(index)); }
  TvdSkinElement* FindByName(std::string_view name) {
    return static_cast<TvdSkinElement*>(TvdSkinCustomPersistentObjectList::FindByName(name));
  }
  TvdSkinElement* Add(String name) {
    return static_cast<TvdSkinElement*>(Append(std::make_unique<TvdSkinElement>(owner_, std::move(name))));
  }
  void ReadData(TStream& stream, double version) override;
  void WriteData(TStream& stream) const override;
};

class TvdSkinControlGroup : public TvdSkinPersistent {
 public:
  TvdSkinControlGroup(TPersistent* owner, String name);
  const char* ClassName() const override { return "TvdSkinControlGroup"; }
  std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                 const String& name) const override {
    return std::make_unique<TvdSkinControlGroup>(owner, name);
  }

  TvdSkinElements& Elements() { return elements_; }
  const TvdSkinElements& Elements() const { return elements_; }
  TvdSkinElement* AddElement(const String& name) { return elements_.Add(name); }
  TvdSkinElement* GetElementByName(std::string_view name) { return elements_.FindByName(name); }
  TvdSkin* GetSkin() const;

  void Assign(const TPersistent* source) override;
  void Clear() override;
  void Sort() override;
  void ReadData(TStream& stream, double version);
  void WriteData(TStream& stream) const;

 private:
  TvdSkinElements elements_;
};

class TvdSkinControlGroups : public TvdSkinCustomPersistentObjectList {
 public:
  using TvdSkinCustomPersistentObjectList::TvdSkinCustomPersistentObjectList;
  TvdSkinControlGroup* Items(int index) const { return static_cast<TvdSkinControlGroup*>(ItemAt(index)); }
  TvdSkinControlGroup* FindByName(std::string_view name) {
    return static_cast<TvdSkinControlGroup*>(TvdSkinCustomPersistentObjectList::FindByName(name));
  }
  TvdSkinControlGroup* Add(String name) {
    return static_cast<TvdSkinControlGroup*>(Append(std::make_unique<TvdSkinControlGroup>(owner_, std::move(name))));
  }
  void ReadData(TStream& stream, double version) override;
  void WriteData(TStream& stream) const override;
};

// --- The skin ---------------------------------------------------------------

class IvdSkinObserver {
 public:
  virtual void SkinChanged(TvdSkin* sender) = 0;

 protected:
  ~IvdSkinObserver() = default;
};

// The resource type under which the program carries its skins and their
// default icons.
constexpr char vdSkinResourceType[] = "VDSKINS";

// A skin's Clone is the one of every named object: a skin of the same
// class, made with its name and no resource, then assigned.
class TvdSkin : public TvdSkinPersistent {
 public:
  // With loadFromResource, the content is read from the resource named
  // after the skin in module (LoadFromResource).
  explicit TvdSkin(String name, void* module = nullptr, bool loadFromResource = false);
  ~TvdSkin() override;
  const char* ClassName() const override { return "TvdSkin"; }
  std::unique_ptr<TvdSkinCustomPersistentObject> CreateSameClass(TPersistent* owner,
                                                                 const String& name) const override {
    return std::make_unique<TvdSkin>(name);
  }

  // The property "DisplayName" when the skin has a string one, else Name.
  String DisplayName();
  double Version() const { return version_; }
  TvdSkinColors& Colors() { return colors_; }
  const TvdSkinColors& Colors() const { return colors_; }
  TvdSkinControlGroups& Groups() { return groups_; }
  const TvdSkinControlGroups& Groups() const { return groups_; }

  TvdSkinControlGroup* AddGroup(const String& name) { return groups_.Add(name); }
  TvdSkinControlGroup* GetGroupByName(std::string_view name) { return groups_.FindByName(name); }
  TvdSkinColor* GetColorByName(std::string_view name) { return static_cast<TvdSkinColor*>(colors_.FindByName(name)); }
  void AddListener(IvdSkinObserver* listener);
  void RemoveListener(IvdSkinObserver* listener);

  // Reads a skin stream: the content is cleared first, and a stream that
  // fails inside it leaves what was read before the failure.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream) const;
  // Reads the resource of type vdSkinResourceType named after the skin (in
  // any case) from a module of the program; EResNotFound when it has none.
  // The host carries no resources: there every name is missing.
  virtual void LoadFromResource(void* module);

  void Assign(const TPersistent* source) override;
  void Clear() override;
  void Sort() override;
  void DeleteProperty(TvdSkinProperty* property) override;
  bool IsEqual(TvdSkin& other);

 protected:
  void DoChange() override;

 private:
  void NotifyListeners();
  void ReadContent(TStream& stream);

  double version_ = vdSkinCurrentVersion;
  TvdSkinColors colors_;
  TvdSkinControlGroups groups_;
  std::vector<IvdSkinObserver*> listeners_;
  bool destroying_ = false;
};

// The published properties of the skin objects (vdSkinsCoreClasses.cpp).
TClass TvdSkinCustomPersistentObjectClass();
TClass TvdSkinPersistentClass();
TClass TvdSkinClass();
TClass TvdSkinControlGroupClass();
TClass TvdSkinElementClass();
TClass TvdSkinImageClass();
TClass TvdSkinPropertyClass();
// The seven property classes a skin stream may name.
const TvdSkinPropertyClassInfo* TvdSkinIntegerPropertyClass();
const TvdSkinPropertyClassInfo* TvdSkinBooleanPropertyClass();
const TvdSkinPropertyClassInfo* TvdSkinColorClass();
const TvdSkinPropertyClassInfo* TvdSkinRectPropertyClass();
const TvdSkinPropertyClassInfo* TvdSkinSizePropertyClass();
const TvdSkinPropertyClassInfo* TvdSkinStringPropertyClass();
const TvdSkinPropertyClassInfo* TvdSkinWideStringPropertyClass();
TClass TvdSkinBorderClass();
TClass TvdSkinBordersClass();

// The module's start-up (vdSkinsCoreStart) makes the shared empty element
// and the shared part stream and registers the classes a skin stream names
// with the platform's class registry (the property classes also in the
// module's own list); its shutdown undoes each. The module's initialisation
// hands the pair to the shared units loader, which runs the start-up at
// once and the shutdown when the finalisation takes it back or the loader
// stops; on Windows the start-up then starts GDI+ and looks up the PNG
// encoder. Initialisations nest: the outermost finalisation stops the
// module. Skins are read, and elements drawn, only while it runs.
void vdSkinsCoreInitialize();
void vdSkinsCoreFinalize();
using TvdSkinsCoreModule = TModulesHolder<vdSkinsCoreInitialize, vdSkinsCoreFinalize>;
void vdSkinsCoreStart();
void vdSkinsCoreStop();
// The platform's side of the initialisation: the pair handed to the units
// loader and taken back (the host, which has no loader, runs them).
void vdSkinsCoreRegisterUnit();
void vdSkinsCoreUnregisterUnit();

// A window onto the range [start, end) of another stream; seeks stay inside
// it, reads go on from the source's position.
class TvdSkinPartStream : public TStream {
 public:
  const char* ClassName() const override { return "TvdSkinPartStream"; }
  void Initialize(TStream* source, int64_t start, int64_t end);
  int64_t Size() override { return end_ - start_; }
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // The source's lasting memory from the window's start.
  const uint8_t* LastingMemory() override;

 private:
  TStream* source_ = nullptr;
  int64_t start_ = 0;
  int64_t end_ = 0;
};

// The one part stream of the module, re-aimed for every picture read.
TvdSkinPartStream& vdSkinSharedPartStream();

// The primitive fields of the stream format.
int32_t vdSkinReadInteger(TStream& stream);
String vdSkinReadString(TStream& stream);
String vdSkinReadWideString(TStream& stream);
void vdSkinWriteInteger(TStream& stream, int32_t value);
void vdSkinWriteString(TStream& stream, const String& value);
void vdSkinWriteWideString(TStream& stream, const String& value);
// Reads the signature and returns the version stored after it.
double vdSkinCheckSignature(TStream& stream);
void vdSkinWriteSignature(TStream& stream);
// Refuses versions below 1.0; newer versions read as the current one.
double vdSkinCheckVersion(double version);
// Whether pictures can be decoded: on Windows while GDI+ is available (a
// skin stream is then not read at all), always on the host.
bool vdSkinPicturesAvailable();

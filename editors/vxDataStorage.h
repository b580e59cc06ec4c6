// Value types: how one kind of value is kept in a raw cell of a record
// store. A value type says how many bytes a cell takes, converts a cell to
// and from a Variant, orders two cells, writes a cell to a stream and reads
// it back, and shows it as default text. Value types are classes without
// state: each has one instance, its ValueType(), and a TvxValueTypeClass is
// a pointer to it. The process keeps the list of the known ones.
//
// A cell is CellSize() bytes owned by the store, not necessarily aligned.
// The string, wide-string and Variant types keep a pointer in the cell to a
// heap value owned through the cell (null: no value) and free it in
// ReleaseCell. A text cell holds a pointer to a heap String (null: empty).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Streams.h"
#include "platform/Variant.h"

// The stream the value types read and write through: it carries the flag
// that says how texts are stored, as wide-string records (set) or as
// ANSI-string records (clear). It reads and writes its inner stream.
class TvxValueStream : public TStream {
 public:
  TvxValueStream(TStream& inner, bool wideText) : inner_(inner), wideText_(wideText) {}
  const char* ClassName() const override { return "TvxValueStream"; }
  bool WideText() const { return wideText_; }

  int64_t Read(void* buffer, int64_t count) override { return inner_.Read(buffer, count); }
  int64_t Write(const void* buffer, int64_t count) override { return inner_.Write(buffer, count); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return inner_.Seek(offset, origin); }
  int64_t Size() override { return inner_.Size(); }

 private:
  TStream& inner_;
  bool wideText_;
};

class TvxValueType;
using TvxValueTypeClass = const TvxValueType*;

class TvxValueType {
 public:
  virtual ~TvxValueType() = default;
  virtual const char* ClassName() const { return "TvxValueType"; }
  static TvxValueTypeClass ValueType();

  // OrderValues of the values the cells hold.
  int CompareCells(const void* a, const void* b) const;
  virtual void ReleaseCell(void* cell) const;
  virtual int CellSize() const { return 0; }
  virtual Variant CellToVariant(const void* cell) const;
  // The text of CellToVariant; "" when the platform cannot convert it.
  virtual String CellDefaultText(const void* cell) const;
  virtual void VariantToCell(void* cell, const Variant& v) const;
  // The tagged Variant record of CellToVariant.
  virtual void ReadCell(void* cell, TvxValueStream& stream) const;
  virtual void WriteCell(const void* cell, TvxValueStream& stream) const;
  // -1, 0 or 1 (some types answer any negative or positive number) for two
  // values: the cells' contents, or what a pointer-holding cell points to.
  virtual int OrderValues(const void* a, const void* b) const;
  // The Variant of a value as OrderValues receives it.
  virtual Variant ValueToVariant(const void* value) const;
  // The cell's value as OrderValues receives it.
  virtual const void* ResolveValueAddress(const void* cell) const { return cell; }
  virtual TVarType VariantTypeCode() const { return varVariant; }
  virtual bool HoldsText() const { return false; }

  // The class name without a leading "Tvx" and its first "ValueType".
  String TypeCaption() const;
  // True, with v converted to VariantTypeCode(), when the type can hold
  // the value; Null is always accepted.
  bool AcceptsVariant(Variant& v) const;

  void ReleaseTextCell(void* textCell) const;
  String TextCellToString(const void* textCell) const;
  void StringToTextCell(void* textCell, const String& s) const;
  void ReadTextCell(void* textCell, TvxValueStream& stream) const;
  void WriteTextCell(const void* textCell, TvxValueStream& stream) const;

 protected:
  TvxValueType() = default;
};

// The value types below are one template, TvxValueTypeOf, over a record
// of traits each (vxDataStorage.cpp): its class name, the value and where
// it lives (in the cell, or on the heap through a pointer in the cell),
// the Variant type, and how the value converts, is ordered and streamed
// where that differs from the base's Variant record.
template <class Traits>
class TvxValueTypeOf : public TvxValueType {
 public:
  const char* ClassName() const override;
  static TvxValueTypeClass ValueType();
  void ReleaseCell(void* cell) const override;
  int CellSize() const override;
  Variant CellToVariant(const void* cell) const override;
  String CellDefaultText(const void* cell) const override;
  void VariantToCell(void* cell, const Variant& v) const override;
  void ReadCell(void* cell, TvxValueStream& stream) const override;
  void WriteCell(const void* cell, TvxValueStream& stream) const override;
  int OrderValues(const void* a, const void* b) const override;
  Variant ValueToVariant(const void* value) const override;
  const void* ResolveValueAddress(const void* cell) const override;
  TVarType VariantTypeCode() const override;
  bool HoldsText() const override;

 protected:
  TvxValueTypeOf() = default;
};

// A heap String; the stream's text records.
using TvxStringValueType = TvxValueTypeOf<struct TvxStringValueTraits>;
// A heap WideString; Null is no value. Always wide-string records.
using TvxWideStringValueType = TvxValueTypeOf<struct TvxWideStringValueTraits>;
using TvxSmallintValueType = TvxValueTypeOf<struct TvxSmallintValueTraits>;
using TvxIntegerValueType = TvxValueTypeOf<struct TvxIntegerValueTraits>;
using TvxWordValueType = TvxValueTypeOf<struct TvxWordValueTraits>;
// One byte, 0 or 1.
using TvxBooleanValueType = TvxValueTypeOf<struct TvxBooleanValueTraits>;
// A double, stored as an extended-float record.
using TvxFloatValueType = TvxValueTypeOf<struct TvxFloatValueTraits>;
using TvxCurrencyValueType = TvxValueTypeOf<struct TvxCurrencyValueTraits>;
using TvxDateTimeValueType = TvxValueTypeOf<struct TvxDateTimeValueTraits>;
using TvxLargeIntValueType = TvxValueTypeOf<struct TvxLargeIntValueTraits>;
// A BCD number (the platform's 34-byte record). Cells are ordered and
// shown from their digits; streamed as the tagged text of the number. A
// cell whose bytes are no BCD number raises EReadError "Stream read error".
using TvxFMTBcdValueType = TvxValueTypeOf<struct TvxFMTBcdValueTraits>;

// The cell of the SQL time-stamp type. Fractions are milliseconds.
struct TvxSQLTimeStamp {
  int16_t Year;
  uint16_t Month, Day, Hour, Minute, Second;
  uint32_t Fractions;
};
static_assert(sizeof(TvxSQLTimeStamp) == 16);

// A time stamp shown and converted as a date (the platform has no
// time-stamp Variant); a stamp that names no valid moment gives Null.
using TvxSQLTimeStampValueType = TvxValueTypeOf<struct TvxSQLTimeStampValueTraits>;
// A heap Variant of any type.
using TvxVariantValueType = TvxValueTypeOf<struct TvxVariantValueTraits>;

// Made once, in vxDataStorage.cpp.
extern template class TvxValueTypeOf<TvxStringValueTraits>;
extern template class TvxValueTypeOf<TvxWideStringValueTraits>;
extern template class TvxValueTypeOf<TvxSmallintValueTraits>;
extern template class TvxValueTypeOf<TvxIntegerValueTraits>;
extern template class TvxValueTypeOf<TvxWordValueTraits>;
extern template class TvxValueTypeOf<TvxBooleanValueTraits>;
extern template class TvxValueTypeOf<TvxFloatValueTraits>;
extern template class TvxValueTypeOf<TvxCurrencyValueTraits>;
extern template class TvxValueTypeOf<TvxDateTimeValueTraits>;
extern template class TvxValueTypeOf<TvxLargeIntValueTraits>;
extern template class TvxValueTypeOf<TvxFMTBcdValueTraits>;
extern template class TvxValueTypeOf<TvxSQLTimeStampValueTraits>;
extern template class TvxValueTypeOf<TvxVariantValueTraits>;

// A reference to an object the cell owns: ReleaseCell frees it. The cell
// shows the address as an integer, is not streamed, and takes no value
// from a Variant (EVariantError): an integer is no object.
class TvxObjectValueType : public TvxIntegerValueType {
 public:
  const char* ClassName() const override { return "TvxObjectValueType"; }
  static TvxValueTypeClass ValueType();
  void ReleaseCell(void* cell) const override;
  int CellSize() const override { return int(sizeof(TObject*)); }
  Variant CellToVariant(const void* cell) const override;
  void VariantToCell(void* cell, const Variant& v) const override;
  void ReadCell(void* cell, TvxValueStream& stream) const override;
  void WriteCell(const void* cell, TvxValueStream& stream) const override;
  int OrderValues(const void* a, const void* b) const override;

 protected:
  TvxObjectValueType() = default;
};

// The known value types, in the order of registration.
class TvxValueTypeClassList {
 public:
  // Appended when not yet listed.
  void Register(TvxValueTypeClass type);
  void Unregister(TvxValueTypeClass type);
  int Count() const { return int(items_.size()); }
  TvxValueTypeClass Items(int index) const { return items_.at(size_t(index)); }

 private:
  std::vector<TvxValueTypeClass> items_;
};

// The process-wide list, made on first use.
TvxValueTypeClassList& vxValueTypeClasses();

// Start-up and shut-down of the module (counted: the outermost pair acts).
// Start-up registers the value types; shut-down unregisters them in the
// reverse order and frees the list.
void vxDataStorageInitialize();
void vxDataStorageFinalize();

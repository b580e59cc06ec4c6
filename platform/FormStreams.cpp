/*
 * Reads and writes the binary form stream that stores a tree of components. The stream is a
 * four-byte signature, then for each component an optional flags byte, its class name and its
 * name, its properties as name and tagged-value pairs ended by a null tag, and its children ended
 * by another null tag. TReader descends through ReadComponent, ReadComponentBody and ReadProperty,
 * builds components through their class factories, and sets component references only after the
 * whole tree is read. TWriter emits the same layout from WriteRootComponent down, leaving out
 * values that match an ancestor or a fresh reference instance of the class.
 */
#include "FormStreams.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Collections.h"

namespace {

// Every tag or value that does not fit the property being read ends in this one message; the
// stream position is then somewhere inside the bad value.
[[noreturn]] void InvalidValue() { throw EReadError("Invalid property value"); }
[[noreturn]] void InvalidFormat() { throw EReadError("Invalid stream format"); }

// The four integer tags that ReadInt64 accepts; ReadFloat and ReadCollection use this to peek for
// an integer before deciding how to read.
bool IsIntegerType(TValueType t) { return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64; }

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Case-insensitive match against a property's enum or set names; the position found is the ordinal
// stored, so the order of prop.Names fixes the meaning of stored numbers.
int IndexOfName(const std::vector<String>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return int(i);
  return -1;
}

// Writes the low n bytes of v, least significant first; for example, v 0x012C with n 4 gives 2C 01
// 00 00.
void LittleEndian(uint64_t v, uint8_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = uint8_t(v >> (8 * i));
}

// Inverse of LittleEndian for n bytes; the caller narrows and sign-extends the result through a
// cast, as in int16_t(0xFFFF), which is -1.
uint64_t FromLittleEndian(const uint8_t* in, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint64_t(in[i]) << (8 * i);
  return v;
}

// Same type and value: a Null default leaves Null out but writes an Empty.
bool IsVariantDefault(const Variant& v, const Variant& def) {
  if (v.Type() != def.Type() || VarIsArray(v)) return false;
  return VarIsEmpty(v) || VarIsNull(v) || v == def;
}

}  // namespace

// --- Extended floats ------------------------------------------------------------
// Sign bit and 15-bit exponent (bias 16383) in the top two bytes, then a
// 64-bit mantissa whose top bit is the explicit integer bit.

void DoubleToExtended(double value, uint8_t out[10]) {
  // The sign is taken with signbit so that -0.0 keeps its sign bit; a plain comparison with zero
  // would lose it.
  uint16_t signExp = std::signbit(value) ? 0x8000 : 0;
  uint64_t mantissa = 0;
  // NaN gets the integer bit and the top fraction bit set, and infinity only the integer bit;
  // ExtendedToDouble tells them apart by the fraction bits alone.
  if (std::isnan(value)) {
    signExp |= 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    signExp |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    // frexp normalises subnormal doubles too, so every finite non-zero value gets its top mantissa
    // bit set. Example: 1.0 gives m 0.5 and e 1, so the mantissa is 0x8000000000000000 and the
    // exponent is 1 - 1 + 16383 = 0x3FFF.
    double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
    mantissa = uint64_t(std::ldexp(m, 64));       // exact: 53 significant bits
    signExp |= uint16_t(e - 1 + 16383);
  }
  LittleEndian(mantissa, out, 8);
  LittleEndian(signExp, out + 8, 2);
}

// The single rounding in ExtendedToDouble relies on a long double holding all 64 mantissa bits
// exactly.
static_assert(std::numeric_limits<long double>::digits >= 64, "an extended mantissa must fit a long double");

double ExtendedToDouble(const uint8_t in[10]) {
  const uint64_t mantissa = FromLittleEndian(in, 8);
  const uint16_t signExp = uint16_t(FromLittleEndian(in + 8, 2));
  const bool negative = (signExp & 0x8000) != 0;
  const int exponent = signExp & 0x7FFF;
  double v;
  // (mantissa << 1) drops the explicit integer bit, so only the fraction decides between infinity
  // and NaN.
  if (exponent == 0x7FFF)
    v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  else
    // Rounded once, in the conversion to double: the 64-bit mantissa taken
    // to 53 bits first would be rounded again where the value is subnormal.
    v = double(std::ldexp((long double)mantissa, exponent - 16383 - 63));
  return negative ? -v : v;
}

// --- Reader ---------------------------------------------------------------------

uint8_t TReader::ReadByte() { return stream_.ReadValue<uint8_t>(); }

// Rejects a negative count, and any count larger than what is left in the stream, before the
// caller allocates a buffer of that size; a length field of 0x7FFFFFFF in a 100-byte stream fails
// here rather than allocating.
void TReader::CheckRemaining(int64_t count) {
  if (count < 0 || count > stream_.Size() - stream_.Position()) throw EReadError("Stream read error");
}

// Length byte and then that many characters, so names are limited to 255 characters; a zero length
// reads nothing and is the end marker that ReadSet relies on.
String TReader::ReadShortString() {
  String s(ReadByte(), '\0');
  if (!s.empty()) stream_.ReadBuffer(s.data(), int64_t(s.size()));
  return s;
}

// Every Enter must be matched by a decrement of depth_, on the error path as well; ReadCollection,
// ReadProperty and ReadComponent each restore it before rethrowing.
void TReader::Enter() {
  if (++depth_ > MaxDepth) {
    --depth_;
    throw EReadError("Form stream nested too deeply");
  }
}

TValueType TReader::ReadValue() { return TValueType(ReadByte()); }

// Peeks at the next tag by reading it and seeking back one byte, so the following read starts at
// the tag again.
TValueType TReader::NextValue() {
  TValueType t = ReadValue();
  stream_.Seek(-1, soCurrent);
  return t;
}

bool TReader::EndOfList() { return NextValue() == vaNull; }

void TReader::ReadListBegin() {
  if (ReadValue() != vaList) InvalidValue();
}

void TReader::ReadListEnd() {
  if (ReadValue() != vaNull) InvalidValue();
}

// Accepts any of the four integer widths, whatever the property's size, and sign-extends each one;
// for example, the bytes FF FF under vaInt16 give -1.
int64_t TReader::ReadInt64() {
  switch (ReadValue()) {
    case vaInt8: return stream_.ReadValue<int8_t>();
    case vaInt16: return int16_t(FromLittleEndian(ReadBytes<2>().data(), 2));
    case vaInt32: return int32_t(FromLittleEndian(ReadBytes<4>().data(), 4));
    case vaInt64: return int64_t(FromLittleEndian(ReadBytes<8>().data(), 8));
    default: InvalidValue();
  }
}

// The stored width is not trusted: a vaInt64 value outside the 32-bit range is refused instead of
// being cut down.
int32_t TReader::ReadInteger() {
  int64_t v = ReadInt64();
  if (!FitsInt32(v)) InvalidValue();
  return int32_t(v);
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case vaFalse: return false;
    case vaTrue: return true;
    default: InvalidValue();
  }
}

double TReader::ReadFloat() {
  // An integer tag is accepted where a float is expected, so a property written as 3 reads back as
  // 3.0.
  if (IsIntegerType(NextValue())) return double(ReadInt64());
  switch (ReadValue()) {
    case vaExtended: return ExtendedToDouble(ReadBytes<10>().data());
    case vaSingle: {
      uint32_t bits = uint32_t(FromLittleEndian(ReadBytes<4>().data(), 4));
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case vaDouble:
    case vaDate: {
      uint64_t bits = FromLittleEndian(ReadBytes<8>().data(), 8);
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    // Currency is stored as ten-thousandths; scaled 12345 becomes 1.2345.
    case vaCurrency: return double(int64_t(FromLittleEndian(ReadBytes<8>().data(), 8))) / 10000.0;
    default: InvalidValue();
  }
}

String TReader::ReadString() {
  const TValueType type = ReadValue();
  switch (type) {
    case vaString: return ReadShortString();
    case vaLString:
    case vaUTF8String: {
      // The length is read as signed, so a length with the top bit set comes out negative and
      // CheckRemaining refuses it.
      const int32_t length = int32_t(FromLittleEndian(ReadBytes<4>().data(), 4));
      CheckRemaining(length);
      String s(size_t(length), '\0');
      if (length) stream_.ReadBuffer(s.data(), length);
      // UTF-8 texts are turned into the platform's ANSI strings; vaLString bytes are taken as they
      // are.
      return type == vaUTF8String ? Utf8ToAnsi(s) : s;
    }
    case vaWString: return WideToAnsi(ReadWideChars());
    default: InvalidValue();
  }
}

WideString TReader::ReadWideChars() {
  const int32_t count = int32_t(FromLittleEndian(ReadBytes<4>().data(), 4));
  // The count is bounded before it is doubled into a byte count, and the writer refuses longer
  // texts against the same limit.
  if (count < 0 || count > INT32_MAX / 2) InvalidValue();
  CheckRemaining(int64_t(count) * 2);
  WideString w(size_t(count), u'\0');
  for (char16_t& c : w) c = char16_t(FromLittleEndian(ReadBytes<2>().data(), 2));
  return w;
}

Variant TReader::ReadVariant() {
  // Peeks at the tag: cases that hand off to ReadInt64, ReadBoolean, ReadFloat or ReadString leave
  // the tag for those readers to consume, and the other cases consume it here before reading the
  // payload.
  switch (NextValue()) {
    case vaNil: ReadValue(); return Unassigned();
    case vaNull: ReadValue(); return Null();
    // Each integer tag yields a Variant of the matching width, and ReadInt64 already keeps the
    // value within that width, so the cast loses nothing. A varByte written as vaInt16 comes back
    // as a short.
    case vaInt8: return Variant(static_cast<signed char>(ReadInt64()));
    case vaInt16: return Variant(static_cast<short>(ReadInt64()));
    case vaInt32: return Variant(static_cast<int>(ReadInt64()));
    case vaInt64: return Variant(static_cast<long long>(ReadInt64()));
    case vaFalse:
    case vaTrue: return Variant(ReadBoolean());
    case vaSingle: return Variant(float(ReadFloat()));
    case vaExtended:
    case vaDouble: return Variant(ReadFloat());
    case vaDate: return VarFromDateTime(ReadFloat());
    case vaCurrency:
      // Read as scaled units: through a double the last digits would round.
      ReadValue();
      return Variant(Currency::FromScaled(int64_t(FromLittleEndian(ReadBytes<8>().data(), 8))));
    case vaString:
    case vaLString:
    case vaUTF8String: return Variant(ReadString());
    case vaWString: ReadValue(); return Variant(ReadWideChars());
    default: InvalidValue();
  }
}

// Besides plain identifiers, the tags that the writer also uses as values map back to their names;
// the enum case in ReadPropValue admits only vaIdent.
String TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent: return ReadShortString();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: InvalidValue();
  }
}

// Existing items are cleared first, so the stream's items replace the collection's contents rather
// than adding to it. BeginUpdate and EndUpdate stay paired on both the normal and the error path.
void TReader::ReadCollection(TCollection& collection) {
  if (ReadValue() != vaCollection) InvalidValue();
  Enter();
  collection.BeginUpdate();
  try {
    collection.Clear();
    while (!EndOfList()) {
      // An item may be preceded by its index; items are appended in order.
      if (IsIntegerType(NextValue())) ReadInt64();
      ReadListBegin();
      TCollectionItem* item = collection.Add();
      while (!EndOfList()) ReadProperty(*item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    collection.EndUpdate();
    Leave();
    throw;
  }
  collection.EndUpdate();
  Leave();
}

// Names follow the vaSet tag until an empty short string; the writer emits exactly that
// terminator.
std::vector<String> TReader::ReadSet() {
  if (ReadValue() != vaSet) InvalidValue();
  std::vector<String> names;
  for (;;) {
    String name = ReadShortString();
    if (name.empty()) return names;
    names.push_back(std::move(name));
  }
}

// Each name sets the bit of its ordinal in prop.Names; with names a, b and c, the set {a, c} gives
// 0b101, which is 5. Unknown names and ordinals of 64 or more are refused.
int64_t TReader::ReadSetValue(const TPropInfo& prop) {
  int64_t bits = 0;
  for (const String& name : ReadSet()) {
    int index = IndexOfName(prop.Names, name);
    if (index < 0 || index >= 64) InvalidValue();
    bits |= int64_t(1) << index;
  }
  return bits;
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& prop) {
  switch (prop.Kind) {
    // Booleans and sets reach the setter as int64 values, just as the writer reads them back
    // through std::get<int64_t>.
    case TPropKind::Integer: prop.Set(instance, int64_t(ReadInteger())); break;
    case TPropKind::Int64: prop.Set(instance, ReadInt64()); break;
    case TPropKind::Boolean: prop.Set(instance, int64_t(ReadBoolean())); break;
    case TPropKind::Enum: {
      if (NextValue() != vaIdent) InvalidValue();
      int index = IndexOfName(prop.Names, ReadIdent());
      if (index < 0) InvalidValue();
      prop.Set(instance, int64_t(index));
      break;
    }
    case TPropKind::Set: prop.Set(instance, ReadSetValue(prop)); break;
    case TPropKind::Float: prop.Set(instance, ReadFloat()); break;
    case TPropKind::String: prop.Set(instance, ReadString()); break;
    case TPropKind::Variant: prop.Set(instance, ReadVariant()); break;
    // An object property is read into the object the instance already holds, never replaced; only
    // collections can appear here, because plain sub-objects arrive as dotted paths.
    case TPropKind::Object: {
      auto* collection = dynamic_cast<TCollection*>(std::get<TPersistent*>(prop.Get(instance)));
      if (!collection) InvalidValue();
      ReadCollection(*collection);
      break;
    }
    case TPropKind::Component: {
      if (NextValue() == vaNil) {
        ReadValue();
        prop.Set(instance, static_cast<TPersistent*>(nullptr));
      } else {
        if (NextValue() != vaIdent) InvalidValue();
        String name = ReadIdent();
        if (name.empty()) InvalidValue();  // only unnamed components would match
        // A reference may name a component that appears later in the stream, so it is stored and
        // set by ResolveFixups once the whole tree exists.
        fixups_.push_back({&instance, &prop, std::move(name)});
      }
      break;
    }
  }
}

void TReader::ReadProperty(TPersistent& instance) {
  // Example: "Font.Name" walks the Object property Font and then reads Name on the font; each
  // level walked counts as one nesting level.
  const String path = ReadShortString();
  TPersistent* target = &instance;
  size_t start = 0;
  int nested = 0;
  try {
    // Walk "Sub.Sub.Name" down the sub-objects.
    for (size_t dot; (dot = path.find('.', start)) != String::npos; start = dot + 1) {
      TClass cls = ClassOf(*target);
      const TPropInfo* sub = cls ? cls->FindProperty(std::string_view(path).substr(start, dot - start)) : nullptr;
      if (!sub || sub->Kind != TPropKind::Object) throw EReadError("Property %s does not exist", {path});
      target = std::get<TPersistent*>(sub->Get(*target));
      if (!target) throw EReadError("Property %s does not exist", {path});
      Enter();
      ++nested;
    }
    const String name = path.substr(start);
    TClass cls = ClassOf(*target);
    if (!cls) throw EReadError("Class %s not found", {target->ClassName()});
    if (const TPropInfo* prop = cls->FindProperty(name)) {
      ReadPropValue(*target, *prop);
    } else {
      // A name that is not a published property is offered to the class's DefineProperties, whose
      // DefineProperty calls pick it up by matching definedName_; if none claims it, the property
      // counts as unknown.
      definedName_ = name;
      definedHandled_ = false;
      cls->DefineProperties(*target, *this);
      if (!definedHandled_) throw EReadError("Property %s does not exist", {path});
    }
  } catch (...) {
    // The levels entered while walking the path are given back here instead of through Leave, on
    // both the error path and the normal path.
    depth_ -= nested;
    throw;
  }
  depth_ -= nested;
}

void TReader::DefineProperty(const String& name, const TReaderProc& read, const TWriterProc&, bool) {
  // Only the first definition whose name matches reads the value, so a class that defines one name
  // twice does not consume the stream twice.
  if (definedHandled_ || !read || !SameText(name, definedName_)) return;
  definedHandled_ = true;
  read(*this);
}

void TReader::DefineBinaryProperty(const String& name, const TStreamProc& read, const TStreamProc&, bool) {
  if (definedHandled_ || !read || !SameText(name, definedName_)) return;
  definedHandled_ = true;
  if (ReadValue() != vaBinary) InvalidValue();
  const int32_t size = int32_t(FromLittleEndian(ReadBytes<4>().data(), 4));
  // The blob is copied into a memory stream positioned at 0, so the read procedure sees exactly
  // size bytes and cannot read past its own data.
  CheckRemaining(size);
  TMemoryStream data;
  data.SetSize(size);
  if (size) stream_.ReadBuffer(data.Memory(), size);
  data.SetPosition(0);
  read(data);
}

uint8_t TReader::ReadComponentHeader(String& className, String& name) {
  uint8_t first = ReadByte();
  uint8_t flags = 0;
  // A flags byte has F in its high nibble; otherwise the byte just read is the class name's length
  // byte and is pushed back. The writer emits the flags byte only when some flag is set.
  if ((first & 0xF0) == 0xF0) {
    flags = first & 0x0F;
    // The child position is read so that the stream stays in step, but it is not used.
    if (first & ffChildPos) ReadInteger();
  } else {
    stream_.Seek(-1, soCurrent);
  }
  className = ReadShortString();
  name = ReadShortString();
  if (className.empty()) InvalidFormat();
  return flags;
}

// The default reading of a component; a component that belongs somewhere
// besides its owner reads itself through this and then joins its parent.
void TComponent::ReadState(TReader& reader) { reader.ReadComponentBody(*this); }

// parent_ is what the component's ReadState sees as its enclosing component; it is restored on the
// error path too, because nested reads change it.
void TReader::ReadStateUnder(TComponent& component, TComponent* enclosing) {
  TComponent* saved = parent_;
  parent_ = enclosing;
  try {
    component.ReadState(*this);
  } catch (...) {
    parent_ = saved;
    throw;
  }
  parent_ = saved;
}

// Mirrors WriteComponent: properties up to a null tag, then nested components up to a second null
// tag, and each null is consumed here.
void TReader::ReadComponentBody(TComponent& component) {
  while (!EndOfList()) ReadProperty(component);
  ReadValue();
  while (!EndOfList()) ReadComponent(component);
  ReadValue();
}

TComponent* TReader::ReadComponent(TComponent& enclosing) {
  Enter();
  String className, name;
  const uint8_t flags = ReadComponentHeader(className, name);
  // Nested components belong to the one they are nested in, unless the
  // stream says the root owns them.
  TComponent& owner = (flags & ffRootOwned) && root_ ? *root_ : enclosing;
  if (flags & ffInherited) {
    // The ancestor's component, which the owner holds already: its values
    // are read over it.
    TComponent* existing = name.empty() ? nullptr : owner.FindComponent(name);
    if (!existing || !SameText(existing->ClassName(), className)) {
      Leave();
      throw EReadError("Inherited component %s not found", {name});
    }
    try {
      ReadStateUnder(*existing, &enclosing);
    } catch (...) {
      Leave();
      throw;
    }
    Leave();
    return existing;
  }
  TClass cls = FindClass(className);
  TComponentFactory create = cls ? cls->ComponentFactory() : TComponentFactory();
  if (!create) throw EReadError("Class %s not found", {className});
  // The factory is given the owner, but the component is still inserted explicitly if it did not
  // end up owned by it.
  TComponent* component = create(&owner);
  try {
    if (!component) throw EReadError("Class %s not found", {className});
    if (component->Owner() != &owner) owner.InsertComponent(component);
    // Loading starts before the name and properties are set; on any failure the half-built
    // component is deleted, so the owner keeps nothing from it.
    component->BeginLoading();
    component->SetName(name);
    if (OnCreateComponent) OnCreateComponent(*component, enclosing);
    ReadStateUnder(*component, &enclosing);
  } catch (...) {
    delete component;
    Leave();
    throw;
  }
  Leave();
  return component;
}

void TReader::ResolveFixups(TComponent& root) {
  // Names are looked for in the whole tree that was read, nearest first.
  std::function<TComponent*(TComponent&, const String&)> find = [&](TComponent& c, const String& n) -> TComponent* {
    if (SameText(c.Name(), n)) return &c;
    for (int i = 0; i < c.ComponentCount(); ++i)
      if (TComponent* hit = find(*c.Components(i), n)) return hit;
    return nullptr;
  };
  for (const Fixup& f : fixups_) {
    TComponent* target = find(root, f.name);
    if (!target) throw EReadError("Component %s not found", {f.name});
    f.prop->Set(*f.instance, static_cast<TPersistent*>(target));
  }
  fixups_.clear();
}

void TReader::ReadRootComponent(TComponent& root) {
  char signature[4];
  stream_.ReadBuffer(signature, 4);
  if (std::memcmp(signature, FormStreamSignature, 4) != 0) InvalidFormat();
  // Components the root already held are counted so that a failed read deletes only what it added,
  // taking them from the end of the list.
  const int existing = root.ComponentCount();
  root_ = &root;
  parent_ = nullptr;
  auto undo = [&] {
    root_ = nullptr;
    fixups_.clear();
    while (root.ComponentCount() > existing) delete root.Components(root.ComponentCount() - 1);
    root.CancelLoading();
  };
  root.BeginLoading();
  try {
    String className, name;
    ReadComponentHeader(className, name);
    // The stream's root class must match the object being filled; its name is taken only when the
    // stream gives one.
    if (!SameText(className, root.ClassName())) InvalidFormat();
    if (!name.empty()) root.SetName(name);
    ReadStateUnder(root, nullptr);
    ResolveFixups(root);
  } catch (const EReadError&) {
    // The undo runs on every failure: pending fixups are dropped, added components are deleted and
    // loading is cancelled rather than ended.
    undo();
    throw;
  } catch (const Exception& e) {
    // A setter's own failure (a bad name, a value out of range) is still a
    // failure to read this stream.
    undo();
    throw EReadError(e.Message());
  }
  root_ = nullptr;
  root.EndLoading();
}

// --- Writer ---------------------------------------------------------------------

void TWriter::WriteByte(uint8_t b) { stream_.WriteBuffer(&b, 1); }

void TWriter::WriteValue(TValueType type) { WriteByte(type); }

void TWriter::WriteShortString(std::string_view s) {
  // The length has to fit the single length byte that ReadShortString reads back.
  if (s.size() > 255) throw EWriteError("Name %s is too long", {s});
  WriteByte(uint8_t(s.size()));
  stream_.WriteBuffer(s.data(), int64_t(s.size()));
}

// Writes the tag and then the low size bytes of bits, least significant first; size is at most 8.
void TWriter::WriteFixed(TValueType type, uint64_t bits, int size) {
  uint8_t bytes[8];
  LittleEndian(bits, bytes, size);
  WriteValue(type);
  stream_.WriteBuffer(bytes, size);
}

void TWriter::WriteInteger(int64_t value) {
  // The smallest tag that holds the value is chosen, for example 100 as vaInt8, 200 and -129 as
  // vaInt16, 70000 as vaInt32. ReadInt64 sign-extends every width, so each one reads back as the
  // same number.
  if (value >= INT8_MIN && value <= INT8_MAX)
    WriteFixed(vaInt8, uint64_t(value), 1);
  else if (value >= INT16_MIN && value <= INT16_MAX)
    WriteFixed(vaInt16, uint64_t(value), 2);
  else if (FitsInt32(value))
    WriteFixed(vaInt32, uint64_t(value), 4);
  else
    WriteFixed(vaInt64, uint64_t(value), 8);
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }

// Every float is written as a ten-byte extended value; ReadFloat turns it back into a double.
void TWriter::WriteFloat(double value) {
  uint8_t bytes[10];
  DoubleToExtended(value, bytes);
  WriteValue(vaExtended);
  stream_.WriteBuffer(bytes, 10);
}

void TWriter::WriteString(std::string_view value) {
  // Up to 255 characters use the short form with a length byte; longer texts use vaLString with a
  // four-byte length, so 300 characters give the length bytes 2C 01 00 00.
  if (value.size() <= 255) {
    WriteValue(vaString);
    WriteShortString(value);
    return;
  }
  if (value.size() > size_t(INT32_MAX)) throw EWriteError("String too long");
  uint8_t length[4];
  LittleEndian(value.size(), length, 4);
  WriteValue(vaLString);
  stream_.WriteBuffer(length, 4);
  stream_.WriteBuffer(value.data(), int64_t(value.size()));
}

void TWriter::WriteVariant(const Variant& value) {
  switch (value.Type()) {
    case varEmpty: WriteValue(vaNil); return;
    case varNull: WriteValue(vaNull); return;
    case varShortInt: WriteFixed(vaInt8, uint64_t(value.AsInt64()), 1); return;
    // Unsigned types go one width up so that their high values stay positive: a byte of 200 as
    // vaInt8 would read back as -56. On reading they become signed Variants of that width.
    case varSmallint:
    case varByte: WriteFixed(vaInt16, uint64_t(value.AsInt64()), 2); return;
    case varInteger:
    case varWord: WriteFixed(vaInt32, uint64_t(value.AsInt64()), 4); return;
    case varInt64:
    case varLongWord: WriteFixed(vaInt64, uint64_t(value.AsInt64()), 8); return;
    case varBoolean: WriteBoolean(value.AsBoolean()); return;
    case varSingle: {
      const float f = value.AsSingle();
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      WriteFixed(vaSingle, bits, 4);
      return;
    }
    case varDouble:
    case varDate: {
      const double d = value.AsDouble();
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      WriteFixed(value.Type() == varDate ? vaDate : vaDouble, bits, 8);
      return;
    }
    // Written as scaled ten-thousandths, which ReadVariant rebuilds through FromScaled without
    // passing through a double.
    case varCurrency: WriteFixed(vaCurrency, uint64_t(value.AsCurrency().Scaled), 8); return;
    case varString: WriteString(value.AsString()); return;
    case varOleStr: {
      const WideString w = value.AsWideString();
      if (w.size() > size_t(INT32_MAX / 2)) throw EWriteError("String too long");
      // Count of UTF-16 units and then each unit as two little-endian bytes, as ReadWideChars
      // expects.
      WriteFixed(vaWString, w.size(), 4);
      for (char16_t c : w) {
        uint8_t unit[2];
        LittleEndian(c, unit, 2);
        stream_.WriteBuffer(unit, 2);
      }
      return;
    }
    default: throw EWriteError("A variant of type %s cannot be written", {VarTypeAsText(value.Type())});
  }
}

void TWriter::WriteIdent(std::string_view ident) {
  WriteValue(vaIdent);
  WriteShortString(ident);
}

void TWriter::WriteCollection(TCollection& collection) {
  WriteValue(vaCollection);
  for (int i = 0; i < collection.Count(); ++i) {
    WriteListBegin();
    // An item has no instance of its own class to compare with (its factory
    // wants the collection it joins): its values are written as if no
    // default were known.
    WriteProperties(*collection.Items(i), "", {});
    WriteListEnd();
  }
  WriteListEnd();
}

void TWriter::DefineProperty(const String& name, const TReaderProc&, const TWriterProc& write, bool hasData) {
  if (!hasData || !write) return;
  // prefix_ holds the dotted path of the sub-object being written, so a defined property of Font
  // is stored as "Font.X" and read back through the same path walk.
  WriteShortString(prefix_ + name);
  write(*this);
}

void TWriter::DefineBinaryProperty(const String& name, const TStreamProc&, const TStreamProc& write, bool hasData) {
  if (!hasData || !write) return;
  TMemoryStream data;
  // The data is produced into memory first, because its size has to be written before it.
  write(data);
  if (data.Size() > INT32_MAX) throw EWriteError("Binary property %s is too large", {name});
  WriteShortString(prefix_ + name);
  WriteValue(vaBinary);
  uint8_t size[4];
  LittleEndian(uint64_t(data.Size()), size, 4);
  stream_.WriteBuffer(size, 4);
  stream_.WriteBuffer(data.Memory(), data.Size());
}

// One reference instance per class, cached until the root write ends; a null entry is cached as
// well, so a class without a usable instance is asked for only once. Instances are made without an
// owner.
const TPersistent* TWriter::ReferenceOf(TClass cls) {
  auto found = references_.find(cls);
  if (found != references_.end()) return found->second.get();
  std::unique_ptr<TComponent> reference;
  if (const TComponentFactory create = cls->ComponentFactory()) {
    reference.reset(create(nullptr));
    // A class without a factory of its own gets its ancestor's instance,
    // whose values are not this class's.
    if (reference && reference->ClassName() != cls->ClassName()) reference.reset();
  }
  return references_.emplace(cls, std::move(reference)).first->second.get();
}

namespace {

// Whether a property of the instance holds what it holds in the reference
// instance (floats bit for bit: -0 is not 0), and the reference stores it
// too: a value its stored rule leaves out there (a style value it does not
// hold as its own) is not the value the reader starts with. Without a
// reference nothing is known to be a default.
bool SameAsReference(const TPropInfo& prop, const TPropValue& value, const TPersistent* reference) {
  if (!reference || (prop.Stored && !prop.Stored(*reference))) return false;
  const TPropValue def = prop.Get(*reference);
  if (prop.Kind != TPropKind::Float) return def == value;
  const double a = std::get<double>(value), b = std::get<double>(def);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void TWriter::WriteProperty(TPersistent& instance, const TPropInfo& prop, const String& prefix,
                            const ReferenceProc& reference) {
  // A property whose stored rule says no is never written, whatever its value.
  if (prop.Stored && !prop.Stored(instance)) return;
  const TPropValue value = prop.Get(instance);
  const String name = prefix + prop.Name;
  switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Boolean:
    case TPropKind::Enum:
    case TPropKind::Set: {
      // A declared default is left out only where a new instance holds it
      // too: a style value's default is no value of a new style (its values
      // follow its look and feel), and a collection item, which has no
      // reference, may start elsewhere.
      const int64_t v = std::get<int64_t>(value);
      if (prop.Default && *prop.Default == v && SameAsReference(prop, value, reference())) return;
      WriteShortString(name);
      if (prop.Kind == TPropKind::Boolean) {
        WriteBoolean(v != 0);
      } else if (prop.Kind == TPropKind::Enum) {
        // An ordinal outside the names list cannot be written as an identifier, so it fails here
        // instead of producing a stream that ReadPropValue would refuse.
        if (v < 0 || size_t(v) >= prop.Names.size()) throw EWriteError("Invalid property value");
        WriteIdent(prop.Names[size_t(v)]);
      } else if (prop.Kind == TPropKind::Set) {
        WriteValue(vaSet);
        // Names of set bits go in bit order, ended by an empty name; bits without a name, or at 64
        // or above, are dropped.
        for (size_t bit = 0; bit < prop.Names.size() && bit < 64; ++bit)
          if (v & (int64_t(1) << bit)) WriteShortString(prop.Names[bit]);
        WriteShortString("");
      } else {
        // A 32-bit property holds 32 bits: an unsigned one's high values go
        // as the signed values of the same bits, which read back into them.
        WriteInteger(prop.Kind == TPropKind::Integer ? int64_t(int32_t(v)) : v);
      }
      return;
    }
    // Strings and floats have no declared default: their default is what a
    // new instance of the class holds. Only an empty string or a zero is
    // compared with it (anything else is written, as the reader's starting
    // value may be another than the class's), and left out only when the
    // class starts with it too: a font named "" in a class whose fonts start
    // with a name is written.
    case TPropKind::Float: {
      const double v = std::get<double>(value);
      // Only a positive zero may be left out; -0.0 is always written, since SameAsReference
      // compares the bits.
      if (v == 0 && !std::signbit(v) && SameAsReference(prop, value, reference())) return;
      WriteShortString(name);
      WriteFloat(v);
      return;
    }
    case TPropKind::String: {
      const String& v = std::get<String>(value);
      if (v.empty() && SameAsReference(prop, value, reference())) return;
      WriteShortString(name);
      WriteString(v);
      return;
    }
    case TPropKind::Object: {
      TPersistent* sub = std::get<TPersistent*>(value);
      // A null sub-object writes nothing; the reader then keeps whatever the new instance holds.
      if (!sub) return;
      if (auto* collection = dynamic_cast<TCollection*>(sub)) {
        // An empty collection is written only when its row's stored rule
        // asks for it: reading it back then empties a collection that
        // starts with items.
        if (collection->Count() == 0 && !prop.Stored) return;
        WriteShortString(name);
        WriteCollection(*collection);
      } else {
        // The reference's sub-object, made only when a value asks for it.
        WriteProperties(*sub, name + ".", [&reference, &prop]() -> const TPersistent* {
          // The reference's own sub-object is looked up through the same property, so Font values
          // are compared with the reference's Font.
          const TPersistent* owner = reference();
          return owner ? std::get<TPersistent*>(prop.Get(*owner)) : nullptr;
        });
      }
      return;
    }
    case TPropKind::Variant: {
      const Variant& v = std::get<Variant>(value);
      if (IsVariantDefault(v, prop.VariantDefault)) return;
      WriteShortString(name);
      WriteVariant(v);
      return;
    }
    case TPropKind::Component: {
      auto* target = dynamic_cast<TComponent*>(std::get<TPersistent*>(value));
      if (!target) return;
      // References are restored by name in ResolveFixups, so an unnamed target could not be found
      // again.
      if (target->Name().empty()) throw EWriteError("A reference to a component without a name cannot be written");
      WriteShortString(name);
      WriteIdent(target->Name());
      return;
    }
  }
}

// The published properties come first, then DefineProperties with prefix_ set to this object's
// path; prefix_ is restored on both paths, since sub-objects nest calls to this method.
void TWriter::WriteProperties(TPersistent& instance, const String& prefix, const ReferenceProc& reference) {
  TClass cls = ClassOf(instance);
  if (!cls) throw EWriteError("Class %s is not registered", {instance.ClassName()});
  // The instance's rows read the reference only when it is of the same class.
  const ReferenceProc sameClass = [&reference, &instance]() -> const TPersistent* {
    const TPersistent* r = reference ? reference() : nullptr;
    return r && std::strcmp(r->ClassName(), instance.ClassName()) == 0 ? r : nullptr;
  };
  for (const TPropInfo* prop : cls->AllProperties()) WriteProperty(instance, *prop, prefix, sameClass);
  const String saved = prefix_;
  prefix_ = prefix;
  try {
    cls->DefineProperties(instance, *this);
  } catch (...) {
    prefix_ = saved;
    throw;
  }
  prefix_ = saved;
}

// The ancestor's counterpart of a child is the component of the same name and class in the
// ancestor; without one the child is written in full, as a new component.
TComponent* TWriter::AncestorOf(TComponent& child, TComponent* owner) {
  TComponent* inherited = owner ? owner->FindComponent(child.Name()) : nullptr;
  if (inherited && std::strcmp(inherited->ClassName(), child.ClassName()) != 0) inherited = nullptr;
  return inherited;
}

bool TWriter::IsWrittenUnderParent(TComponent& child) const {
  // Only components owned by the root, not sub-components, and having a parent that is neither
  // absent nor the root itself qualify.
  if (child.Owner() != root_ || child.IsSubComponent() || !child.HasParent()) return false;
  TComponent* parent = child.GetParentComponent();
  if (!parent || parent == root_) return false;
  // The parent must be written too: owned, through owners that are
  // written, by the root.
  for (TComponent* c = parent; c != root_; c = c->Owner())
    if (!c || c->IsSubComponent()) return false;
  bool listed = false;
  // The parent must also list the child among its children for the root, because WriteComponent
  // finds such children through the same GetChildren call.
  parent->GetChildren([&](TComponent* c) { listed = listed || c == &child; }, root_);
  return listed;
}

void TWriter::WriteComponent(TComponent& component, TComponent* ancestor, uint8_t flags) {
  if (ancestor) flags |= ffInherited;
  // No flags means no flags byte, and the header then starts with the class name's length byte,
  // which ReadComponentHeader handles.
  if (flags) WriteByte(0xF0 | flags);
  WriteShortString(component.ClassName());
  WriteShortString(component.Name());
  TClass cls = ClassOf(component);
  ancestor_ = ancestor;
  try {
    // The reference is created lazily, only when a property value needs a comparison; a descendant
    // compares with its ancestor instead.
    WriteProperties(component, "", [this, cls, ancestor]() -> const TPersistent* {
      if (ancestor) return ancestor;
      return cls ? ReferenceOf(cls) : nullptr;
    });
  } catch (...) {
    ancestor_ = nullptr;
    throw;
  }
  ancestor_ = nullptr;
  WriteListEnd();
  for (int i = 0; i < component.ComponentCount(); ++i) {
    TComponent& child = *component.Components(i);
    if (child.IsSubComponent() || IsWrittenUnderParent(child)) continue;
    // An owned child is compared with the component of the same name in this component's ancestor.
    WriteComponent(child, AncestorOf(child, ancestor));
  }
  // The root's components that belong under this one: the reader gives
  // them back to the root.
  if (&component != root_) {
    std::vector<TComponent*> children;
    component.GetChildren([&](TComponent* c) { children.push_back(c); }, root_);
    for (TComponent* child : children)
      if (child && child->GetParentComponent() == &component && IsWrittenUnderParent(*child))
        WriteComponent(*child, AncestorOf(*child, ancestorRoot_), ffRootOwned);
  }
  WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent& root) {
  stream_.WriteBuffer(FormStreamSignature, 4);
  root_ = &root;
  ancestorRoot_ = nullptr;
  try {
    WriteComponent(root, nullptr);
  } catch (...) {
    root_ = nullptr;
    references_.clear();
    throw;
  }
  root_ = nullptr;
  references_.clear();
}

// Writes only what the root changes relative to its ancestor, which must be of the same class;
// components with a counterpart in the ancestor are flagged as inherited.
void TWriter::WriteDescendent(TComponent& root, TComponent& ancestor) {
  if (std::strcmp(root.ClassName(), ancestor.ClassName()) != 0)
    throw EWriteError("Ancestor for '%s' not found", {root.Name()});
  stream_.WriteBuffer(FormStreamSignature, 4);
  root_ = &root;
  ancestorRoot_ = &ancestor;
  try {
    WriteComponent(root, &ancestor);
  } catch (...) {
    // State and the reference cache are reset on failure as well, so the writer can be used again.
    root_ = ancestorRoot_ = nullptr;
    references_.clear();
    throw;
  }
  root_ = ancestorRoot_ = nullptr;
  references_.clear();
}

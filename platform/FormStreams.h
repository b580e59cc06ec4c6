// The binary form stream: how a tree of components and their published
// properties is stored (form resources, packed pictures, image lists).
//
//   stream    = "TPF0" component
//   component = [0xF0|flags [child position]] class-name object-name
//               property* 0 component* 0
//   property  = name value
//   name      = length byte, that many bytes (class, object and property
//               names; a property of a sub-object is "Sub.Property")
//   value     = type byte (TValueType), then its data, little-endian
//
// The writer stores a published property unless its descriptor leaves it
// out (a stored function; its declared default, where a new instance of
// its class is known to hold that too) or, for a string or a float without
// declared defaults, it is empty or zero as in a new instance of its class;
// it appends what the class adds through DefineProperties. The reader
// is strict: every length is checked against what is left of the stream
// before anything is allocated, nesting is bounded, and anything it does not
// recognise (class, property, value type) raises EReadError. A failed read
// frees the components it created and leaves the root as it was apart from
// the properties already assigned.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ClassRegistry.h"
#include "Streams.h"

class TCollection;
class TReader;
class TWriter;

enum TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

// Prefix flags of a component header. ffRootOwned: the component is
// written under its parent component, and the root of the stream owns it.
enum : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4, ffRootOwned = 8 };

inline constexpr char FormStreamSignature[4] = {'T', 'P', 'F', '0'};

// What DefineProperties sees: the reader and the writer answer the same
// calls, so one function describes both directions.
class TFiler {
 public:
  using TReaderProc = std::function<void(TReader& reader)>;
  using TWriterProc = std::function<void(TWriter& writer)>;
  using TStreamProc = std::function<void(TStream& stream)>;

  explicit TFiler(TStream& stream) : stream_(stream) {}
  virtual ~TFiler() = default;
  TFiler(const TFiler&) = delete;
  TFiler& operator=(const TFiler&) = delete;

  TStream& Stream() { return stream_; }
  // While a component of a descendant is written: the same component of
  // the ancestor it is written against (nullptr otherwise, and always
  // while reading). DefineProperties leaves out what the ancestor holds.
  TPersistent* Ancestor() const { return ancestor_; }
  // A property made of one or more values that read and write procs handle.
  // hasData false: the writer leaves it out.
  virtual void DefineProperty(const String& name, const TReaderProc& read, const TWriterProc& write,
                              bool hasData) = 0;
  // A property stored as one vaBinary block ("Data" of pictures and lists).
  virtual void DefineBinaryProperty(const String& name, const TStreamProc& read, const TStreamProc& write,
                                    bool hasData) = 0;

 protected:
  TStream& stream_;
  TPersistent* ancestor_ = nullptr;
};

class TReader : public TFiler {
 public:
  // Deepest nesting of components, sub-objects and collections.
  static constexpr int MaxDepth = 64;

  explicit TReader(TStream& stream) : TFiler(stream) {}

  // Reads "TPF0" and one component into root, whose class name must match
  // the stream's. Children are created from the class registry and owned by
  // the component they are nested in. The loading bracket surrounds the
  // whole read: every component has csLoading|csReading while it is read and
  // Loaded runs on each (children first) once all references are resolved.
  void ReadRootComponent(TComponent& root);
  // Called with each component created by the read, after its name is set
  // and before its properties are read (a windowed layer sets the parent).
  std::function<void(TComponent& child, TComponent& enclosing)> OnCreateComponent;
  // The component the one being read is nested in (nullptr for the root),
  // and the root of the read.
  TComponent* Parent() const { return parent_; }
  TComponent* Root() const { return root_; }
  // The properties and the nested components of component: what
  // TComponent::ReadState reads.
  void ReadComponentBody(TComponent& component);

  // Values, for DefineProperties read procs.
  TValueType ReadValue();
  TValueType NextValue();
  // Raises EReadError "Invalid property value" when the next value has
  // another type.
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  double ReadFloat();
  String ReadString();
  String ReadIdent();
  // A Variant of the type the value's tag stands for: vaNil Empty, vaNull
  // Null, the integer tags ShortInt, Smallint, Integer and Int64 by their
  // width, vaSingle Single, vaExtended and vaDouble Double, vaCurrency
  // Currency, vaDate a date, the narrow string tags String, vaWString a
  // wide string, vaFalse and vaTrue Boolean.
  Variant ReadVariant();
  void ReadListBegin();
  void ReadListEnd();
  bool EndOfList();
  // A set value: its element names, up to the empty one that ends it.
  std::vector<String> ReadSet();
  void ReadCollection(TCollection& collection);

  void DefineProperty(const String& name, const TReaderProc& read, const TWriterProc& write, bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

 private:
  struct Fixup {
    TPersistent* instance;
    const TPropInfo* prop;
    String name;
  };

  uint8_t ReadByte();
  template <int N>
  std::array<uint8_t, N> ReadBytes() {
    std::array<uint8_t, N> bytes;
    stream_.ReadBuffer(bytes.data(), N);
    return bytes;
  }
  String ReadShortString();
  // The count and UTF-16 units that follow a vaWString tag.
  WideString ReadWideChars();
  // Raises EReadError unless count bytes are left.
  void CheckRemaining(int64_t count);
  // Answers the header's prefix flags (0 without a prefix).
  uint8_t ReadComponentHeader(String& className, String& name);
  TComponent* ReadComponent(TComponent& enclosing);
  // Runs the component's ReadState with Parent() the enclosing one.
  void ReadStateUnder(TComponent& component, TComponent* enclosing);
  void ReadProperty(TPersistent& instance);
  void ReadPropValue(TPersistent& instance, const TPropInfo& prop);
  int64_t ReadSetValue(const TPropInfo& prop);
  void ResolveFixups(TComponent& root);
  void Enter();
  void Leave() { --depth_; }

  int depth_ = 0;
  TComponent* root_ = nullptr;
  TComponent* parent_ = nullptr;
  std::vector<Fixup> fixups_;
  // The DefineProperties name being looked for, and whether a proc took it.
  String definedName_;
  bool definedHandled_ = false;
};

class TWriter : public TFiler {
 public:
  explicit TWriter(TStream& stream) : TFiler(stream) {}

  // Writes "TPF0" and root with its owned components, recursively. Raises
  // EWriteError "Class %s is not registered" for an object whose class the
  // registry does not know.
  void WriteRootComponent(TComponent& root);
  // Writes root as a descendant of ancestor (a component of root's class):
  // a component that the ancestor holds under the same name and class is
  // marked inherited, and a reader finds it in place of making it; its
  // empty texts and zero numbers are left out when the ancestor's are the
  // same, and DefineProperties sees the ancestor's component.
  void WriteDescendent(TComponent& root, TComponent& ancestor);

  // Values, for DefineProperties write procs. Integers take the smallest
  // form that holds them.
  void WriteValue(TValueType type);
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  void WriteFloat(double value);
  void WriteString(std::string_view value);
  void WriteIdent(std::string_view ident);
  // With the tag of its type, so that ReadVariant gives the same type back;
  // Byte, Word and LongWord take the next wider signed tag (the stream has
  // no unsigned ones) and read back as that type. Raises EWriteError for a
  // BCD number or an array.
  void WriteVariant(const Variant& value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteCollection(TCollection& collection);

  void DefineProperty(const String& name, const TReaderProc& read, const TWriterProc& write, bool hasData) override;
  void DefineBinaryProperty(const String& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

 private:
  void WriteByte(uint8_t b);
  void WriteShortString(std::string_view s);
  // A tag, then the low size bytes of bits, little-endian.
  void WriteFixed(TValueType type, uint64_t bits, int size);
  // The instance of the same class whose values are the defaults; nullptr
  // when none is known. Called only when a value needs it.
  using ReferenceProc = std::function<const TPersistent*()>;
  // ancestor: the same component of the ancestor tree, or nullptr.
  void WriteComponent(TComponent& component, TComponent* ancestor, uint8_t flags = 0);
  // The component of the ancestor tree that matches child: looked for
  // among those of owner (in the ancestor tree).
  static TComponent* AncestorOf(TComponent& child, TComponent* owner);
  // The root owns child, and child is written under its parent component
  // elsewhere in the tree.
  bool IsWrittenUnderParent(TComponent& child) const;
  void WriteProperties(TPersistent& instance, const String& prefix, const ReferenceProc& reference);
  void WriteProperty(TPersistent& instance, const TPropInfo& prop, const String& prefix,
                     const ReferenceProc& reference);
  // A new instance of a component class, made by its own factory once per
  // root written; nullptr for a class without one.
  const TPersistent* ReferenceOf(TClass cls);

  String prefix_;
  TComponent* root_ = nullptr;
  TComponent* ancestorRoot_ = nullptr;
  std::map<TClass, std::unique_ptr<TComponent>> references_;
};

// The stored forms of floating-point values: the 10-byte extended format of
// vaExtended, converted exactly to and from double (out-of-range values
// become infinities, values below double's range zero).
void DoubleToExtended(double value, uint8_t out[10]);
double ExtendedToDouble(const uint8_t in[10]);

// Reads arbitrary bytes as a form stream into a test form whose classes have
// a property of every kind, a sub-object, a collection, component references
// and a binary property. A read may only fail with EReadError, and must leave
// the form without the components it made.
//
// What reads is checked against the bytes themselves, decoded apart from the
// reader (FormStreamReference.h): each component's class and name, and for
// every property the value its last assignment in the stream gives, taken
// as the property's kind takes it. The stream the writer makes of the form
// is decoded the same way and must hold the form's values, so a value the
// writer changes or cuts short shows even where the reader would take it
// back the same; where it has the read stream's shape, each value the read
// stream holds in the writer's own form comes back byte for byte. That
// stream reads into a tree with every value the first read gave (a value
// the writer drops shows there), and writes again into the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>

#include "fuzz/FormStreamReference.h"
#include "fuzz/SameVariant.h"
#include "tools/fixtures/FormStreamClasses.h"

using namespace form_stream_test;
namespace ref = form_reference;

namespace {

std::vector<uint8_t> Write(Form& form) {
  TMemoryStream s;
  TWriter(s).WriteRootComponent(form);
  return s.Bytes();
}

bool Read(const uint8_t* data, size_t size, Form& form) {
  TMemoryStream s;
  s.WriteBuffer(data, int64_t(size));
  s.SetPosition(0);
  try {
    TReader(s).ReadRootComponent(form);
    return true;
  } catch (const EReadError&) {
    if (form.ComponentCount() != 0) std::abort();
    return false;
  }
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// --- The form against the stream's own bytes ----------------------------------------

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool Ascii(std::string_view s) {
  for (char c : s)
    if (uint8_t(c) >= 0x80) return false;
  return true;
}

bool Ascii(std::u16string_view s) {
  for (char16_t c : s)
    if (c >= 0x80) return false;
  return true;
}

// Values below double's normal range may round once more on their way from
// the 10-byte form; everything else is exact.
bool SameExtended(double read, double expected) {
  if (SameFloat(read, expected)) return true;
  return std::fabs(expected) < 2 * std::numeric_limits<double>::min() &&
         std::fabs(read - expected) <= std::numeric_limits<double>::denorm_min();
}

// A float value as the stored bytes give it; false for a tag that is none.
bool FloatOf(const ref::Value& v, double& out, bool& extended) {
  extended = false;
  if (ref::IsInteger(v.tag)) return out = double(v.integer), true;
  switch (v.tag) {
    case ref::kExtended: extended = true; return out = ref::FromExtended(v.extended), true;
    case ref::kSingle: {
      float f;
      const uint32_t bits = uint32_t(v.bits);
      std::memcpy(&f, &bits, 4);
      return out = f, true;
    }
    case ref::kDouble:
    case ref::kDate: return std::memcpy(&out, &v.bits, 8), true;
    case ref::kCurrency: return out = double(v.integer) / 10000.0, true;
    default: return false;
  }
}

// A narrow string value; false for one whose conversion is not checked here
// (UTF-8 or UTF-16 text outside ASCII) or a tag that is no string.
bool StringOf(const ref::Value& v, std::string& out) {
  switch (v.tag) {
    case ref::kString:
    case ref::kLString: out = v.bytes; return true;
    case ref::kUtf8String: out = v.bytes; return Ascii(v.bytes);
    case ref::kWString:
      if (!Ascii(v.wide)) return false;
      out.assign(v.wide.begin(), v.wide.end());
      return true;
    default: return false;
  }
}

bool SameVariantValue(const Variant& read, const ref::Value& v) {
  double f;
  bool extended;
  switch (v.tag) {
    case ref::kNil: return VarIsEmpty(read);
    case ref::kNull: return VarIsNull(read);
    case ref::kInt8: return read.Type() == varShortInt && read.AsInt64() == v.integer;
    case ref::kInt16: return read.Type() == varSmallint && read.AsInt64() == v.integer;
    case ref::kInt32: return read.Type() == varInteger && read.AsInt64() == v.integer;
    case ref::kInt64: return read.Type() == varInt64 && read.AsInt64() == v.integer;
    case ref::kFalse:
    case ref::kTrue: return read.Type() == varBoolean && read.AsBoolean() == (v.tag == ref::kTrue);
    case ref::kSingle: return FloatOf(v, f, extended) && read.Type() == varSingle && SameFloat(read.AsSingle(), f);
    case ref::kExtended:
    case ref::kDouble:
      return FloatOf(v, f, extended) && read.Type() == varDouble && SameExtended(read.AsDouble(), f);
    case ref::kDate: return FloatOf(v, f, extended) && read.Type() == varDate && SameFloat(read.AsDouble(), f);
    case ref::kCurrency: return read.Type() == varCurrency && read.AsCurrency().Scaled == v.integer;
    case ref::kWString: return read.Type() == varOleStr && read.AsWideString() == WideString(v.wide);
    case ref::kString:
    case ref::kLString:
    case ref::kUtf8String: {
      std::string s;
      return read.Type() == varString && (!StringOf(v, s) || read.AsString() == s);
    }
    default: return false;
  }
}

bool SameObject(const TPersistent& object, const std::vector<ref::Property>& properties);

// The value prop of object holds against the stored value v.
bool SameValue(const TPropInfo& prop, const TPersistent& object, const ref::Value& v) {
  const TPropValue read = prop.Get(object);
  switch (prop.Kind) {
    case TPropKind::Integer:
      return ref::IsInteger(v.tag) && v.integer >= INT32_MIN && v.integer <= INT32_MAX &&
             std::get<int64_t>(read) == v.integer;
    case TPropKind::Int64: return ref::IsInteger(v.tag) && std::get<int64_t>(read) == v.integer;
    case TPropKind::Boolean:
      return (v.tag == ref::kFalse || v.tag == ref::kTrue) && std::get<int64_t>(read) == (v.tag == ref::kTrue);
    case TPropKind::Enum: {
      if (v.tag != ref::kIdent) return false;
      for (size_t i = 0; i < prop.Names.size(); ++i)
        if (Lower(prop.Names[i]) == Lower(v.bytes)) return std::get<int64_t>(read) == int64_t(i);
      return false;
    }
    case TPropKind::Set: {
      if (v.tag != ref::kSet) return false;
      int64_t bits = 0;
      for (const std::string& name : v.names) {
        size_t i = 0;
        while (i < prop.Names.size() && Lower(prop.Names[i]) != Lower(name)) ++i;
        if (i == prop.Names.size() || i >= 64) return false;
        bits |= int64_t(1) << i;
      }
      return std::get<int64_t>(read) == bits;
    }
    case TPropKind::Float: {
      double f;
      bool extended;
      if (!FloatOf(v, f, extended)) return false;
      const double got = std::get<double>(read);
      return extended ? SameExtended(got, f) : SameFloat(got, f);
    }
    case TPropKind::String: {
      if (v.tag != ref::kString && v.tag != ref::kLString && v.tag != ref::kUtf8String && v.tag != ref::kWString)
        return false;
      std::string s;
      return !StringOf(v, s) || std::get<String>(read) == s;
    }
    case TPropKind::Variant: return SameVariantValue(std::get<Variant>(read), v);
    case TPropKind::Object: {
      const auto* collection = dynamic_cast<const TCollection*>(std::get<TPersistent*>(read));
      if (!collection || v.tag != ref::kCollection || collection->Count() != int(v.items.size())) return false;
      for (int i = 0; i < collection->Count(); ++i)
        if (!SameObject(*collection->Items(i), v.items[size_t(i)])) return false;
      return true;
    }
    case TPropKind::Component: {
      const auto* target = static_cast<const TComponent*>(std::get<TPersistent*>(read));
      if (v.tag == ref::kNil) return target == nullptr;
      return v.tag == ref::kIdent && target && Lower(target->Name()) == Lower(v.bytes);
    }
  }
  return false;
}

// The properties the classes add themselves: the binary block, the shape
// under its old name, the old set that is read and dropped, and a list's
// strings.
bool SameDefined(const TPersistent& object, const std::string& name, const ref::Value& v) {
  if (const auto* strings = dynamic_cast<const TStrings*>(&object)) {
    if (name != "strings" || v.tag != ref::kList || strings->Count() != int(v.list.size())) return false;
    for (int i = 0; i < strings->Count(); ++i) {
      std::string s;
      const ref::Value& line = v.list[size_t(i)];
      if (line.tag != ref::kString && line.tag != ref::kLString && line.tag != ref::kUtf8String &&
          line.tag != ref::kWString)
        return false;
      if (StringOf(line, s) && strings->Strings(i) != s) return false;
    }
    return true;
  }
  const auto* widget = dynamic_cast<const Widget*>(&object);
  if (!widget) return false;
  if (name == "data")
    return v.tag == ref::kBinary && widget->data == std::vector<uint8_t>(v.bytes.begin(), v.bytes.end());
  if (name == "oldsides") return v.tag == ref::kSet;
  return false;
}

// Every property path of properties, at its last assignment, against object.
bool SameObject(const TPersistent& object, const std::vector<ref::Property>& properties) {
  std::map<std::string, size_t> last;
  for (size_t i = 0; i < properties.size(); ++i) {
    std::string path = Lower(properties[i].name);
    if (path == "oldshape") path = "shape";  // read into the shape
    last[path] = i;
  }
  // Any value set on the font makes the component keep a font of its own.
  size_t lastFont = SIZE_MAX;
  for (size_t i = 0; i < properties.size(); ++i)
    if (Lower(properties[i].name).rfind("font.", 0) == 0) lastFont = i;
  for (const auto& [path, at] : last) {
    const ref::Value& v = properties[at].value;
    const TPersistent* target = &object;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
      const TClass cls = ClassOf(*target);
      const TPropInfo* sub = cls ? cls->FindProperty(path.substr(start, dot - start)) : nullptr;
      if (!sub || sub->Kind != TPropKind::Object) return false;
      target = std::get<TPersistent*>(sub->Get(*target));
      if (!target) return false;
    }
    const std::string name = path.substr(start);
    const TClass cls = ClassOf(*target);
    if (!cls) return false;
    if (name == "shape" && path == "shape" && Lower(properties[at].name) == "oldshape") {
      const TPropInfo* shape = cls->FindProperty("Shape");
      if (!shape || v.tag != ref::kIdent || !SameValue(*shape, *target, v)) return false;
      continue;
    }
    if (path == "parentfont" && lastFont != SIZE_MAX && lastFont > at) {
      const auto* widget = dynamic_cast<const Widget*>(target);
      if (!widget || widget->parentFont) return false;
      continue;
    }
    const TPropInfo* prop = cls->FindProperty(name);
    if (prop ? !SameValue(*prop, *target, v) : !SameDefined(*target, name, v)) {
      std::fprintf(stderr, "%s differs from the stream's value (type %d)\n", properties[at].name.c_str(), v.tag);
      return false;
    }
  }
  if (lastFont != SIZE_MAX && !last.count("parentfont")) {
    const auto* widget = dynamic_cast<const Widget*>(&object);
    if (widget && widget->parentFont) return false;
  }
  return true;
}

// Whether every component of the stream is made under the one it is nested
// in: none is marked inherited (read over one made before) or owned by the
// root.
bool InOrder(const ref::Component& stored) {
  for (const ref::Component& child : stored.children)
    if ((child.flags & (ffInherited | ffRootOwned)) || !InOrder(child)) return false;
  return true;
}

// The component tree against the stream's: classes, names, properties and
// children, in the order they were made. Where the stream puts components
// elsewhere (treeInOrder false) only the root's own values are compared.
bool SameAsStream(const TComponent& component, const ref::Component& stored, bool root, bool treeInOrder) {
  if (Lower(component.ClassName()) != Lower(stored.className) ||
      ((!root || !stored.name.empty()) && component.Name() != stored.name)) {
    std::fprintf(stderr, "%s: %s differs from the stream's %s: %s\n", component.Name().c_str(), component.ClassName(),
                 stored.name.c_str(), stored.className.c_str());
    return false;
  }
  if (!SameObject(component, stored.properties)) return false;
  if (!treeInOrder) return true;
  if (component.ComponentCount() != int(stored.children.size())) {
    std::fprintf(stderr, "%s: %d components, the stream's %zu\n", component.Name().c_str(), component.ComponentCount(),
                 stored.children.size());
    return false;
  }
  for (size_t i = 0; i < stored.children.size(); ++i)
    if (!SameAsStream(*component.Components(int(i)), stored.children[i], false, true)) return false;
  return true;
}

void CheckAgainstBytes(const Form& form, const uint8_t* data, size_t size) {
  const std::optional<ref::Component> stored = ref::Parser(data, size).Root();
  if (!stored) {
    std::fprintf(stderr, "a stream that read is none by its bytes\n");
    std::abort();
  }
  Check(SameAsStream(form, *stored, true, InOrder(*stored)));
}

// --- The written bytes against the read ones ------------------------------------------

// Whether a value is stored as the writer stores it, so that writing what
// it read gives its bytes back: an integer in the fewest bytes, a string
// short up to 255 bytes and long beyond, a set's names spelt and ordered
// as the classes declare them, a list of such strings. Values the writer
// may store in another form (floats, identifiers, Variants, collections)
// are not.
bool Canonical(const ref::Value& v) {
  static const std::vector<std::vector<std::string>> kSets = {{"sfBold", "sfItalic", "sfUnderline"},
                                                              {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
  switch (v.tag) {
    case ref::kInt8: return true;
    case ref::kInt16: return v.integer < INT8_MIN || v.integer > INT8_MAX;
    case ref::kInt32: return v.integer < INT16_MIN || v.integer > INT16_MAX;
    case ref::kInt64: return v.integer < INT32_MIN || v.integer > INT32_MAX;
    case ref::kString: case ref::kFalse: case ref::kTrue: case ref::kBinary: return true;
    case ref::kLString: return v.bytes.size() > 255;
    case ref::kList:
      for (const ref::Value& e : v.list)
        if ((e.tag != ref::kString && e.tag != ref::kLString) || !Canonical(e)) return false;
      return true;
    case ref::kSet:
      for (const std::vector<std::string>& names : kSets) {
        size_t next = 0;
        for (const std::string& name : v.names) {
          const auto at = std::find(names.begin() + ptrdiff_t(std::min(next, names.size())), names.end(), name);
          if (at == names.end()) break;
          next = size_t(at - names.begin()) + 1;
          if (&name == &v.names.back()) return true;
        }
      }
      return v.names.empty();
    default: return false;
  }
}

// Where the written stream has the read one's shape (the same components,
// each with the same properties in the same order), every value the read
// stream holds in the writer's own form comes back byte for byte.
void CheckSameBytes(const ref::Component& read, const uint8_t* readBytes, const ref::Component& written,
                    const uint8_t* writtenBytes) {
  if (read.flags != written.flags || read.className != written.className || read.name != written.name ||
      read.properties.size() != written.properties.size() || read.children.size() != written.children.size())
    return;
  for (size_t i = 0; i < read.properties.size(); ++i)
    if (read.properties[i].name != written.properties[i].name) return;
  for (size_t i = 0; i < read.properties.size(); ++i) {
    const ref::Value &a = read.properties[i].value, &b = written.properties[i].value;
    // An integer given to a float property is written as a float.
    if (!Canonical(a) || (ref::IsInteger(a.tag) && !ref::IsInteger(b.tag))) continue;
    if (a.end - a.begin != b.end - b.begin ||
        std::memcmp(readBytes + a.begin, writtenBytes + b.begin, a.end - a.begin) != 0) {
      std::fprintf(stderr, "%s of %s is written other than it was stored (%zu bytes at %zu)\n",
                   read.properties[i].name.c_str(), read.name.c_str(), a.end - a.begin, a.begin);
      std::abort();
    }
  }
  for (size_t i = 0; i < read.children.size(); ++i)
    CheckSameBytes(read.children[i], readBytes, written.children[i], writtenBytes);
}

// --- One reading against another -------------------------------------------------

bool SameObject(const TPersistent& a, const TPersistent& b);

bool SameProperty(const TPropInfo& p, const TPersistent& a, const TPersistent& b) {
  const TPropValue va = p.Get(a), vb = p.Get(b);
  switch (p.Kind) {
    case TPropKind::Float: return SameFloat(std::get<double>(va), std::get<double>(vb));
    case TPropKind::String: return std::get<String>(va) == std::get<String>(vb);
    case TPropKind::Variant: return SameVariant(std::get<Variant>(va), std::get<Variant>(vb));
    case TPropKind::Object: return SameObject(*std::get<TPersistent*>(va), *std::get<TPersistent*>(vb));
    case TPropKind::Component: {
      const auto* ca = static_cast<const TComponent*>(std::get<TPersistent*>(va));
      const auto* cb = static_cast<const TComponent*>(std::get<TPersistent*>(vb));
      return (ca == nullptr) == (cb == nullptr) && (!ca || ca->Name() == cb->Name());
    }
    default: return std::get<int64_t>(va) == std::get<int64_t>(vb);
  }
}

// Every published property that a's class stores (a value the writer leaves
// out by its class's rule comes back as the rule says, not as it was).
bool SameObject(const TPersistent& a, const TPersistent& b) {
  if (std::string_view(a.ClassName()) != b.ClassName()) return false;
  if (const auto* sa = dynamic_cast<const TStrings*>(&a)) {
    const auto& sb = static_cast<const TStrings&>(b);
    if (sa->Count() != sb.Count()) return false;
    for (int i = 0; i < sa->Count(); ++i)
      if (sa->Strings(i) != sb.Strings(i)) return false;
    return true;
  }
  if (const auto* ca = dynamic_cast<const TCollection*>(&a)) {
    const auto& cb = static_cast<const TCollection&>(b);
    if (ca->Count() != cb.Count()) return false;
    for (int i = 0; i < ca->Count(); ++i)
      if (!SameObject(*ca->Items(i), *cb.Items(i))) return false;
    return true;
  }
  const TClass cls = ClassOf(a);
  if (!cls) std::abort();
  for (const TPropInfo* p : cls->AllProperties()) {
    if (p->Stored && !p->Stored(a)) continue;
    if (!SameProperty(*p, a, b)) return false;
  }
  return true;
}

bool SameTree(const Widget& a, const Widget& b) {
  if (a.Name() != b.Name() || !SameObject(a, b) || a.data != b.data) return false;
  if (a.ComponentCount() != b.ComponentCount()) return false;
  for (int i = 0; i < a.ComponentCount(); ++i) {
    const auto* ca = dynamic_cast<const Widget*>(a.Components(i));
    const auto* cb = dynamic_cast<const Widget*>(b.Components(i));
    if (!ca || !cb || !SameTree(*ca, *cb)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterFormStreamTestClasses(), true);
  (void)registered;
  Form form(nullptr);
  if (!Read(data, size, form)) return 0;
  CheckAgainstBytes(form, data, size);
  std::vector<uint8_t> first;
  try {
    first = Write(form);
  } catch (const EWriteError&) {
    return 0;  // a value the reader took that has no stored form (a name too long to write)
  }
  CheckAgainstBytes(form, first.data(), first.size());
  // A component read over one made before takes its values twice: the
  // stream's first values are not the form's.
  const ref::Component read = *ref::Parser(data, size).Root();
  if (InOrder(read)) CheckSameBytes(read, data, *ref::Parser(first.data(), first.size()).Root(), first.data());
  Form again(nullptr);
  Check(Read(first.data(), first.size(), again));
  Check(SameTree(form, again));
  Check(Write(again) == first);
  return 0;
}

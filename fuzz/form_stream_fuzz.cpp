// Reads arbitrary bytes as a form stream into a test form whose classes have
// a property of every kind, a sub-object, a collection, component references
// and a binary property. A read may only fail with EReadError, and must leave
// the form without the components it made. A stream that reads must write
// back into bytes that read into a tree holding every value the first read
// gave: each published property the writer stores, through sub-objects,
// collections and child components, compared one by one (a value the writer
// drops shows at the first round trip), and the binary block. The bytes of
// the second write equal those of the first.
#include <cstdint>
#include <cstdlib>

#include "fuzz/SameVariant.h"
#include "tools/fixtures/FormStreamClasses.h"

using namespace form_stream_test;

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
  std::vector<uint8_t> first;
  try {
    first = Write(form);
  } catch (const EWriteError&) {
    return 0;  // a value the reader took that has no stored form (a name too long to write)
  }
  Form again(nullptr);
  if (!Read(first.data(), first.size(), again)) std::abort();
  if (!SameTree(form, again)) std::abort();
  if (Write(again) != first) std::abort();
  return 0;
}

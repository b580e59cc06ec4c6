/*
 * Test helpers for form streams, built on the class registry's property lists. ReadTree turns a
 * byte vector into a rewound memory stream and reads a component tree from it into root.
 * ChangeEveryProperty walks a class's properties and hands each one it does not skip to
 * ChangeProperty, which calls back into ChangeEveryProperty for sub-objects. ExpectSameValues and
 * ExpectSameProperty walk the same lists in the same mutual way, comparing two instances and
 * growing a dotted path, such as "Font.", that names each failing value.
 */
#include "FormStreamTesting.h"

#include <gtest/gtest.h>

#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Graphics.h"
#include "smooth/GDIPPictureContainer.h"

void ReadTree(const std::vector<uint8_t>& bytes, TComponent& root) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  // After WriteBuffer the position sits past the last byte; without rewinding, the tree would be
  // read from the end of the stream.
  s.SetPosition(0);
  ReadComponentTree(s, root);
}

void SetFont(TFont* font, const char* name, int height, TColor color, TFontStyles style) {
  font->SetName(name);
  font->SetHeight(height);
  font->SetColor(color);
  font->SetStyle(style);
}

bool LeftAlone(const TPropInfo& p) {
  for (const char* name : {"Visible", "DockSite", "UseDockManager", "Blinking", "WindowState", "TabOrder", "Cursor",
                           "HintPause", "HintShortPause", "BlinkIntervalOff", "BlinkIntervalOn", "AutoShow"})
    if (SameText(p.Name, name)) return true;
  return false;
}

bool SameValue(const TPropValue& a, const TPropValue& b) {
  // Values held in different alternatives of the variant are never equal, so an int64_t never
  // matches a double.
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<Variant>(&a)) {
    const Variant& y = std::get<Variant>(b);
    // A null or empty Variant equals any Variant of the same type without its contents being
    // compared; any other pair must also compare equal with ==.
    return x->Type() == y.Type() && (VarIsNull(*x) || VarIsEmpty(*x) || *x == y);
  }
  return a == b;
}

void ChangeProperty(TPersistent& instance, const TPropInfo& p, int seed) {
  TClass cls = ClassOf(instance);
  const TPropValue value = p.Get(instance);
  switch (p.Kind) {
    case TPropKind::Boolean:
      p.Set(instance, int64_t(!std::get<int64_t>(value)));
      break;
    case TPropKind::Enum:
      // Steps to another name index and wraps at the name count: value 2 with seed 1 among 4 names
      // gives (2 + 1 + 1) % 4 = 0.
      p.Set(instance, int64_t((std::get<int64_t>(value) + 1 + seed) % int64_t(p.Names.size())));
      break;
    case TPropKind::Set:
      // Toggles bit 0, so the set's first member is added or removed.
      p.Set(instance, std::get<int64_t>(value) ^ 1);
      break;
    case TPropKind::Integer:
    case TPropKind::Int64:
      // The seed shifts the step, so different seeds give different numbers: 10 becomes 13 with
      // seed 0 and 15 with seed 2.
      p.Set(instance, std::get<int64_t>(value) + 3 + seed);
      break;
    case TPropKind::Float:
      p.Set(instance, std::get<double>(value) + 0.5);
      break;
    case TPropKind::String:
      // The text ends with the property's name, so each String property gets its own value.
      p.Set(instance, String("Valeur \xE9t\xE9 ") + p.Name);
      break;
    case TPropKind::Object:
      // A null sub-object, or one whose class has no registered info, is left as it is.
      if (TPersistent* sub = std::get<TPersistent*>(value); sub && ClassOf(*sub)) ChangeEveryProperty(*sub, seed);
      break;
    case TPropKind::Variant:
      // A text the class cannot take as its value (a date editor's, or a
      // number's that keeps its value) gives way to a number.
      try {
        p.Set(instance, Variant(String("Valeur ") + p.Name + char('0' + seed)));
        // Reading every published property after the write brings any exception a getter raises on
        // the new text into the catch below.
        for (const TPropInfo* other : cls->AllProperties())
          if (other->Published()) other->Get(instance);
        // A value that reads back unchanged means the text was not taken, so the number 40000 plus
        // the seed is written instead.
        if (SameValue(p.Get(instance), value)) p.Set(instance, Variant(40000.0 + seed));
      } catch (const Exception&) {
        p.Set(instance, Variant(40000.0 + seed));
      }
      break;
    // References to other components are left as they are.
    case TPropKind::Component:
      break;
  }
}

void ChangeEveryProperty(TPersistent& instance, int seed) {
  TClass cls = ClassOf(instance);
  ASSERT_NE(cls, nullptr) << instance.ClassName();
  for (const TPropInfo* p : cls->AllProperties()) {
    // Properties whose Stored test says false are skipped, except Object ones, whose sub-objects
    // still have their own values changed.
    if (LeftAlone(*p) || (p->Stored && !p->Stored(instance) && p->Kind != TPropKind::Object)) continue;
    ChangeProperty(instance, *p, seed);
  }
}

void ExpectSameProperty(TPersistent& a, TPersistent& b, const TPropInfo& p, const String& path) {
  const TPropValue va = p.Get(a), vb = p.Get(b);
  const String name = path + p.Name;
  if (p.Kind == TPropKind::Object) {
    TPersistent* sa = std::get<TPersistent*>(va);
    TPersistent* sb = std::get<TPersistent*>(vb);
    // A null on one side only ends this property's comparison; a failed ASSERT returns from this
    // helper alone, not from the test.
    ASSERT_EQ(sa == nullptr, sb == nullptr) << name;
    if (sa && ClassOf(*sa)) ExpectSameValues(*sa, *sb, name + ".");
    if (auto* ga = dynamic_cast<TGraphic*>(sa)) {
      auto* gb = dynamic_cast<TGraphic*>(sb);
      ASSERT_NE(gb, nullptr) << name;
      EXPECT_EQ(ga->Empty(), gb->Empty()) << name;
      EXPECT_EQ(ga->Width(), gb->Width()) << name;
      EXPECT_EQ(ga->Height(), gb->Height()) << name;
    }
    if (auto* ca = dynamic_cast<TCollection*>(sa)) {
      auto* cb = dynamic_cast<TCollection*>(sb);
      ASSERT_NE(cb, nullptr) << name;
      ASSERT_EQ(ca->Count(), cb->Count()) << name;
      // Each item is compared with the item at the same index on the other side, under a path such
      // as "Items[0].".
      for (int i = 0; i < ca->Count(); ++i)
        if (ClassOf(*ca->Items(i)))
          ExpectSameValues(*ca->Items(i), *cb->Items(i), name + "[" + std::to_string(i) + "].");
    }
  } else if (p.Kind == TPropKind::Component) {
    auto* ca = dynamic_cast<TComponent*>(std::get<TPersistent*>(va));
    auto* cb = dynamic_cast<TComponent*>(std::get<TPersistent*>(vb));
    // Component references are compared by name, a null reference counting as the empty name.
    EXPECT_EQ(ca ? ca->Name() : "", cb ? cb->Name() : "") << name;
  } else if (p.Kind == TPropKind::String) {
    EXPECT_EQ(std::get<String>(va), std::get<String>(vb)) << name;
  } else if (p.Kind == TPropKind::Variant) {
    const Variant& x = std::get<Variant>(va);
    const Variant& y = std::get<Variant>(vb);
    EXPECT_EQ(x.Type(), y.Type()) << name;
    // Null and empty Variants are compared by type only.
    if (!VarIsNull(x) && !VarIsEmpty(x)) {
      EXPECT_TRUE(x == y) << name << ": " << VarToStr(x) << " / " << VarToStr(y);
    }
  } else if (p.Kind == TPropKind::Float) {
    EXPECT_EQ(std::get<double>(va), std::get<double>(vb)) << name;
  } else {
    EXPECT_EQ(std::get<int64_t>(va), std::get<int64_t>(vb)) << name;
  }
}

void ExpectSameValues(TPersistent& a, TPersistent& b, const String& path) {
  TClass cls = ClassOf(a);
  // Only a's class is looked up; b is read through the same property list.
  ASSERT_NE(cls, nullptr);
  for (const TPropInfo* p : cls->AllProperties()) {
    // A value that a does not store is not compared.
    if (p->Stored && !p->Stored(a)) continue;
    ExpectSameProperty(a, b, *p, path);
  }
}

// Saves a blank bitmap of the given size into memory and rewinds, so ReadData reads the whole
// bitmap file from its first byte.
void LoadBitmapFile(TLuxGDIPPicture& picture, int width, int height) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  TMemoryStream file;
  bitmap.SaveToStream(file);
  file.SetPosition(0);
  picture.ReadData(file);
}

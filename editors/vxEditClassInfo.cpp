// The published properties of the editor core's classes, in one place:
// the edit, its properties with their assigned values and alignment, and
// the edit buttons. The form-stream reader and writer walk these tables.
#include "editors/vxEdit.h"
#include "platform/ui/ControlClasses.h"

namespace {

// A published property that the writer stores only when stored says so.
TPropInfo StoredIf(TPropInfo p, std::function<bool(const TPersistent&)> stored) {
  // Any stored predicate the row already had is replaced.
  p.Stored = std::move(stored);
  return p;
}

}  // namespace

TPropInfo vxControlPropertyAgain(const char* name, std::optional<int64_t> def) {
  // Copies the control's row, so the copy can be listed again in a subclass table with its own
  // default.
  TPropInfo row = *TControlClass()->FindProperty(name);
  // The default changes only when def holds a value; otherwise the control's default stays.
  if (def) row.Default = def;
  return row;
}

// Horz has no default; it is written only when ShouldStoreHorz allows. Vert is written when it
// differs from taTopJustify.
TClass TvxEditAlignmentClass() {
  using A = TvxEditAlignment;
  // The table is a function-local static: it is built on the first call, and the returned pointer
  // stays valid for the rest of the program.
  static const TClassInfo info(
      "TvxEditAlignment", TPersistentClass(),
      {
          StoredIf(OrdinalProp<A>(
                       "Horz", TPropKind::Enum, [](const A& a) { return int64_t(a.Horz()); },
                       [](A& a, int64_t v) { a.SetHorz(TAlignment(v)); }, std::nullopt,
                       {"taLeftJustify", "taRightJustify", "taCenter"}),
                   [](const TPersistent& a) { return static_cast<const A&>(a).ShouldStoreHorz(); }),
          OrdinalProp<A>(
              "Vert", TPropKind::Enum, [](const A& a) { return int64_t(a.Vert()); },
              [](A& a, int64_t v) { a.SetVert(TvxEditVertAlignment(v)); }, taTopJustify,
              {"taTopJustify", "taBottomJustify", "taVCenter"}),
      });
  return &info;
}

// The assigned-values object publishes only ReadOnly, with default false.
TClass TvxCustomEditPropertiesValuesClass() {
  using V = TvxCustomEditPropertiesValues;
  static const TClassInfo info(
      "TvxCustomEditPropertiesValues", TPersistentClass(),
      {
          BooleanProp<V>("ReadOnly", [](const V& v) { return v.ReadOnly(); }, [](V& v, bool b) { v.SetReadOnly(b); },
                         false),
      });
  return &info;
}

// Rows with a fixed default are written when their value differs from it. ReadOnly,
// UseLeftAlignmentOnEditing and Alignment have no default and are governed by their stored
// predicates instead. Buttons and AssignedValues are getter-only object rows, streamed through
// their contents. The two trailing lambdas make a properties object for an owner and a values
// object for a properties object.
TvxCustomEditPropertiesClass TvxCustomEditProperties::ClassInfo() {
  using P = TvxCustomEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomEditProperties", TPersistentClass(),
      {
          BooleanProp<P>("AutoSelect", [](const P& p) { return p.AutoSelect(); },
                         [](P& p, bool v) { p.SetAutoSelect(v); }, true),
          BooleanProp<P>("BeepOnError", [](const P& p) { return p.BeepOnError(); },
                         [](P& p, bool v) { p.SetBeepOnError(v); }, false),
          IntegerProp<P>("ClearKey", [](const P& p) { return int64_t(p.ClearKey()); },
                         [](P& p, int64_t v) { p.SetClearKey(TShortCut(v)); }, 0),
          IntegerProp<P>("ClickKey", [](const P& p) { return int64_t(p.ClickKey()); },
                         [](P& p, int64_t v) { p.SetClickKey(TShortCut(v)); }, 0x400D),
          BooleanProp<P>("ImmediatePost", [](const P& p) { return p.ImmediatePost(); },
                         [](P& p, bool v) { p.SetImmediatePost(v); }, false),
          StoredIf(BooleanProp<P>("ReadOnly", [](const P& p) { return p.GetReadOnly(); },
                                  [](P& p, bool v) { p.SetReadOnly(v); }),
                   [](const TPersistent& p) { return static_cast<const P&>(p).ShouldStoreReadOnly(); }),
          StoredIf(BooleanProp<P>("UseLeftAlignmentOnEditing", [](const P& p) { return p.UseLeftAlignmentOnEditing(); },
                                  [](P& p, bool v) { p.SetUseLeftAlignmentOnEditing(v); }),
                   [](const TPersistent& p) {
                     // Decides alone whether UseLeftAlignmentOnEditing is written, because its row
                     // has no default to compare against.
                     return static_cast<const P&>(p).ShouldStoreUseLeftAlignmentOnEditing();
                   }),
          StoredIf(ObjectProp<P>("Alignment",
                                 [](const P& p) -> TPersistent* { return const_cast<P&>(p).GetAlignment(); }),
                   [](const TPersistent& p) { return static_cast<const P&>(p).ShouldStoreAlignment(); }),
          BooleanProp<P>("ValidateOnEnter", [](const P& p) { return p.ValidateOnEnter(); },
                         [](P& p, bool v) { p.SetValidateOnEnter(v); }, false),
          ObjectProp<P>("Buttons", [](const P& p) -> TPersistent* { return p.Buttons(); }),
          ObjectProp<P>("AssignedValues", [](const P& p) -> TPersistent* { return p.AssignedValues(); }),
      },
      [](TPersistent* owner) { return std::make_unique<P>(owner); },
      [](P* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  // Every call returns the one static table.
  return &info;
}

// The defaults here equal the field initialisers of TvxEditButton, so a fresh button writes none
// of these rows. Caption and Hint have no default, and CaptionColor has no row.
TClass TvxEditButtonClass() {
  using B = TvxEditButton;
  static const TClassInfo info(
      "TvxEditButton", TCollectionItemClass(),
      {
          StringProp<B>("Caption", [](const B& b) { return b.Caption(); },
                        [](B& b, const String& v) { b.SetCaption(v); }),
          OrdinalProp<B>(
              "ContentAlignment", TPropKind::Enum, [](const B& b) { return int64_t(b.ContentAlignment()); },
              [](B& b, int64_t v) { b.SetContentAlignment(TAlignment(v)); }, taCenter,
              {"taLeftJustify", "taRightJustify", "taCenter"}),
          BooleanProp<B>("Default", [](const B& b) { return b.Default(); }, [](B& b, bool v) { b.SetDefault(v); },
                         false),
          BooleanProp<B>("Enabled", [](const B& b) { return b.Enabled(); }, [](B& b, bool v) { b.SetEnabled(v); },
                         true),
          // Made on first use: a button without a glyph writes an empty one.
          ObjectProp<B>("Glyph", [](const B& b) -> TPersistent* { return const_cast<B&>(b).Glyph(); }),
          StringProp<B>("Hint", [](const B& b) { return b.Hint(); }, [](B& b, const String& v) { b.SetHint(v); }),
          OrdinalProp<B>(
              "Kind", TPropKind::Enum, [](const B& b) { return int64_t(b.Kind()); },
              [](B& b, int64_t v) { b.SetKind(TvxEditButtonKind(v)); }, bkDown,
              {"bkEllipsis", "bkDown", "bkGlyph", "bkText"}),
          BooleanProp<B>("LeftAlignment", [](const B& b) { return b.LeftAlignment(); },
                         [](B& b, bool v) { b.SetLeftAlignment(v); }, false),
          BooleanProp<B>("Stretchable", [](const B& b) { return b.Stretchable(); },
                         [](B& b, bool v) { b.SetStretchable(v); }, true),
          IntegerProp<B>("Tag", [](const B& b) { return int64_t(b.Tag()); },
                         [](B& b, int64_t v) { b.SetTag(intptr_t(v)); }, 0),
          BooleanProp<B>("Visible", [](const B& b) { return b.Visible(); }, [](B& b, bool v) { b.SetVisible(v); },
                         true),
          IntegerProp<B>("Width", [](const B& b) { return int64_t(b.Width()); },
                         [](B& b, int64_t v) { b.SetWidth(int(v)); }, 0),
      });
  // Every call returns the same table.
  return &info;
}

// The UnpublishedProp rows hide five rows inherited from the container's table. EditValue is read
// through GetEditValue, set through SetStreamedEditValue, and written only when
// ShouldStoreEditValue allows. The final lambda declares the size and anchor properties on the
// filer in place of the hidden Width and Height.
TvxCustomEditClass TvxCustomEdit::ClassInfo() {
  using E = TvxCustomEdit;
  // The container's table above it: an editor publishes the control's
  // properties and the four state styles. Its size it streams itself; its
  // colour and font are the style's; its text is its value.
  static const TvxEditClassInfo info(
      "TvxCustomEdit", TvxContainerClass(),
      {
          UnpublishedProp("Width"),
          UnpublishedProp("Height"),
          UnpublishedProp("Caption"),
          UnpublishedProp("Color"),
          UnpublishedProp("Font"),
          BooleanProp<E>("AutoSize", [](const E& e) { return e.AutoSize(); }, [](E& e, bool v) { e.SetAutoSize(v); },
                         true),
          BooleanProp<E>("Transparent", [](const E& e) { return e.Transparent(); },
                         [](E& e, bool v) { e.SetTransparent(v); }, false),
          ComponentProp<E>(
              "RepositoryItem", [](const E& e) -> TComponent* { return e.RepositoryItem(); },
              [](E& e, TComponent* c) { e.SetRepositoryItem(dynamic_cast<TvxEditRepositoryItem*>(c)); }),
          StoredWhen<E>(VariantProp<E>(
                            "EditValue", [](const E& e) { return const_cast<E&>(e).GetEditValue(); },
                            [](E& e, const Variant& v) { e.SetStreamedEditValue(v); }),
                        [](const E& e) { return const_cast<E&>(e).ShouldStoreEditValue(); }),
      },
      {}, TvxCustomEditProperties::ClassInfo(), {}, {},
      [](TPersistent& edit, TFiler& filer) { static_cast<E&>(edit).DeclareSizeAndAnchorProperties(filer); });
  // Every call returns the same static table.
  return &info;
}

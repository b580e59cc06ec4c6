/*
 * Ties an editor to one field of a data set. A TFieldLink hears the data source and hands its
 * events to the binding: an opened, closed or re-laid-out data set makes UpdateField find the
 * field again, a changed record or field value makes LoadValue copy the field into the editor, and
 * a coming post makes UpdateRecord write the editor's value back through StoreValue. The field
 * itself is kept by the defaults provider, which the editor also asks. While StoreValue writes,
 * storing_ keeps the notifications that write sets off from reloading or storing again.
 */
#include "editors_ext/vxDBEdit.h"

#include "editors/vxEditUtils.h"
#include "editors_ext/vxBlobEditRules.h"

// The field's data type picks the kind; with no field the kind is vxBlobKindNone.
int TvxFieldEditDefaultValuesProvider::GetBlobKindDefault() {
  return field_ ? vxBlobKindOfFieldType(field_->DataType()) : vxBlobKindNone;
}

// Hears the data source: a data set opened, closed or changed its fields,
// or a record (or the bound field's value) changed.
class TvxDBEditDataBinding::TFieldLink : public TDataLink {
 public:
  explicit TFieldLink(TvxDBEditDataBinding& binding) : binding_(binding) {}

 protected:
  void ActiveChanged() override { binding_.UpdateField(); }
  void LayoutChanged() override { binding_.UpdateField(); }
  void RecordChanged(TField* field) override {
    if (!field || field == binding_.Field()) binding_.LoadValue();
  }
  void UpdateData() override { binding_.UpdateRecord(); }

 private:
  TvxDBEditDataBinding& binding_;
};

// provider_ is the provider handed to the base class, found again through
// QueryDefaultValuesProvider so that UpdateField can set its field.
TvxDBEditDataBinding::TvxDBEditDataBinding(TvxCustomEdit* edit)
    : TvxEditDataBinding(edit, std::make_unique<TvxFieldEditDefaultValuesProvider>(this)),
      provider_(dynamic_cast<TvxFieldEditDefaultValuesProvider*>(QueryDefaultValuesProvider())),
      link_(std::make_unique<TFieldLink>(*this)) {}

// The link goes first: the data source must not call back into a binding
// that is half gone.
TvxDBEditDataBinding::~TvxDBEditDataBinding() { link_.reset(); }

TDataSource* TvxDBEditDataBinding::DataSource() const { return link_->DataSource(); }

void TvxDBEditDataBinding::SetDataSource(TDataSource* source) {
  if (source == DataSource()) return;
  link_->SetDataSource(source);
  UpdateField();
}

void TvxDBEditDataBinding::SetDataField(const String& name) {
  if (name == dataField_) return;
  dataField_ = name;
  UpdateField();
}

void TvxDBEditDataBinding::UpdateField() {
  TDataSet* dataSet = link_->Active() ? link_->DataSet() : nullptr;
  // An inactive link, no data set or an empty DataField leaves no field, and LoadValue then gives
  // the editor Null.
  provider_->SetField(dataSet && !dataField_.empty() ? dataSet->FindField(dataField_) : nullptr);
  HandleDefaultValuesChange();
  LoadValue();
}

void TvxDBEditDataBinding::LoadValue() {
  if (storing_ || !CanReloadValue()) return;
  Edit()->SetEditValue(Field() ? Field()->Value() : Null());
}

void TvxDBEditDataBinding::UpdateRecord() {
  TField* field = Field();
  if (!field || storing_) return;
  const Variant value = Edit()->GetValueForPosting();
  if (!vxEditVariantsEqual(value, field->Value())) StoreValue(value);
}

void TvxDBEditDataBinding::StoreValue(const Variant& value) {
  TField* field = Field();
  if (!field) return;
  // Raised during the write so that the RecordChanged and UpdateData callbacks it sets off return
  // at once; it is lowered again before an exception moves on.
  storing_ = true;
  try {
    if (field->DataSet()->State() == dsBrowse) field->DataSet()->Edit();
    field->SetValue(value);
  } catch (...) {
    storing_ = false;
    throw;
  }
  storing_ = false;
}

TClass TvxDBEditDataBinding::ClassInfo() {
  using B = TvxDBEditDataBinding;
  static const TClassInfo info("TvxDBEditDataBinding", TPersistentClass(),
                               {
                                   StringProp<B>("DataField", &B::DataField, &B::SetDataField),
                                   ComponentProp<B>("DataSource", &B::DataSource, &B::SetDataSource),
                               });
  return &info;
}

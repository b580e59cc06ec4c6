// The binding of an editor to a field of a data set: the editor shows the
// field's value in the current record, takes its defaults from the field
// (which kind of large value it holds, whether there is data at all), and
// a value it posts goes into the field. An editor class takes this binding
// through its class descriptor's DataBinding factory.
#pragma once

#include <memory>

#include "editors/vxEdit.h"
#include "platform/DataLinks.h"

// The defaults of an editor bound to a field. Without a field, or while
// its data set is closed, there is no data.
class TvxFieldEditDefaultValuesProvider : public TvxCustomEditDefaultValuesProvider {
 public:
  using TvxCustomEditDefaultValuesProvider::TvxCustomEditDefaultValuesProvider;
  const char* ClassName() const override { return "TvxFieldEditDefaultValuesProvider"; }

  TField* Field() const { return field_; }
  void SetField(TField* field) { field_ = field; }

  // The kind of large value the field's type holds (vxBlobEditRules.h).
  int GetBlobKindDefault() override;
  bool HoldsBlob() override { return field_ && field_->IsBlob(); }
  bool HasData() override { return field_ && field_->DataSet() && field_->DataSet()->Active(); }

 private:
  TField* field_ = nullptr;
};

class TvxDBEditDataBinding : public TvxEditDataBinding {
 public:
  explicit TvxDBEditDataBinding(TvxCustomEdit* edit);
  ~TvxDBEditDataBinding() override;
  const char* ClassName() const override { return "TvxDBEditDataBinding"; }
  static TClass ClassInfo();

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* source);
  const String& DataField() const { return dataField_; }
  void SetDataField(const String& name);
  // The field named by DataField while the data source's data set is open;
  // nullptr otherwise.
  TField* Field() const { return provider_->Field(); }

  // Into the field, the data set put in edit mode first.
  void StoreValue(const Variant& value) override;
  void ReconnectData() override { UpdateField(); }

 private:
  class TFieldLink;

  // Finds the field again, tells the editor its defaults changed and shows
  // the field's value.
  void UpdateField();
  // The field's value becomes the editor's, unless the editor holds a
  // change of its own.
  void LoadValue();
  // The data set is about to post: what the editor would post and the
  // field does not hold yet goes into the field.
  void UpdateRecord();

  TvxFieldEditDefaultValuesProvider* provider_;
  std::unique_ptr<TFieldLink> link_;
  String dataField_;
  bool storing_ = false;
};

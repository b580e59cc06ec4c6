// The MRU editor: a combo box whose list holds the most recently used
// texts, most recent first (vxMRUEditRules.h). A text entered with Enter
// or picked from the list moves to the top; an ellipsis button (button 1)
// fires an event of its own.
#pragma once

#include "editors/vxComboBox.h"
#include "editors_ext/vxMRUEditRules.h"

class TvxCustomMRUEditProperties;

using TvxMRUEditDeleteLookupItemEvent = std::function<void(TvxCustomMRUEditProperties* properties, int index)>;

class TvxCustomMRUEditProperties : public TvxCustomComboBoxProperties {
 public:
  // The editor these properties make: TvxMRUEdit.
  TvxCustomEditClass GetEditControlClass() override;
  explicit TvxCustomMRUEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo());
  static TvxCustomEditPropertiesClass ClassInfo();
  // From other MRU properties as well: the count, the ellipsis and the two
  // events, in one update.
  void Assign(const TPersistent* source) override;

  // 0 keeps every text; a negative count is 0. Lowering it cuts the list.
  int MaxItemCount() const { return maxItemCount_; }
  void SetMaxItemCount(int value);
  bool ShowEllipsis() const { return showEllipsis_; }
  void SetShowEllipsis(bool value);

  virtual void FireNewLookupItem(const String& text);
  // The text to the top of the list, or into it there (announced when
  // announce is set), and the list cut to MaxItemCount.
  virtual void AddMRUItem(const String& text, bool announce);
  // Other MRU properties take a copy of these texts.
  void TransferItemsTo(TvxCustomEditProperties* other) override;

  // The ellipsis button's click (Sender the editor).
  TNotifyEvent OnButtonClick;
  TvxMRUEditDeleteLookupItemEvent OnDeleteLookupItem;

 private:
  void CutList();
  void FireDeleteLookupItem(int index);

  int maxItemCount_ = 0;
  bool showEllipsis_ = true;
};

class TvxMRUEditProperties : public TvxCustomMRUEditProperties {
 public:
  explicit TvxMRUEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomMRUEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
};

class TvxCustomMRUEdit : public TvxCustomComboBox {
 public:
  explicit TvxCustomMRUEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false)
      : TvxCustomComboBox(owner, cls, inplace) {}
  static TvxCustomEditClass ClassInfo();

  TvxCustomMRUEditProperties* GetActiveProperties() {
    return static_cast<TvxCustomMRUEditProperties*>(ResolveActiveProperties());
  }
  TvxCustomMRUEditProperties* Properties() const {
    return static_cast<TvxCustomMRUEditProperties*>(TvxCustomEdit::Properties());
  }
  // Enters text into the active properties' list; a text new to it is
  // announced to the editor's OnNewLookupDisplayText handlers first.
  virtual void AddItem(const String& text);

 protected:
  void FireButtonClick(int index) override;
  void HandleEditKeyDown(uint16_t& key, TShiftState shift) override;
  // A list item chosen (not stepped to) is entered as well.
  void SelectLookupItem() override;
  void SetEditingValueKeepModified(const Variant& v) override;
};

class TvxMRUEdit : public TvxCustomMRUEdit {
 public:
  explicit TvxMRUEdit(TComponent* owner, bool inplace = false)
      : TvxCustomMRUEdit(owner, ClassInfo(), inplace) { Constructed(); }
  static TvxCustomEditClass ClassInfo();
  TvxMRUEditProperties* Properties() const {
    return static_cast<TvxMRUEditProperties*>(TvxCustomEdit::Properties());
  }
};

void vxMRUEditInitialize();
void vxMRUEditFinalize();

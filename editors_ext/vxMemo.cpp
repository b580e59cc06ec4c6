#include "editors_ext/vxMemo.h"

void TvxMemoProperties::SetReadOnly(bool value) {
  readOnly_ = value;
  owner_->SetReadOnly(value);
}

TScrollStyle TvxMemoProperties::ScrollBars() const { return owner_->ScrollBars(); }

void TvxMemoProperties::SetScrollBars(TScrollStyle value) { owner_->SetScrollBars(value); }

TFont* TvxMemoStyle::Font() { return owner_->Font(); }

TvxMemo::TvxMemo(TComponent* owner) : TMemo(owner) {}


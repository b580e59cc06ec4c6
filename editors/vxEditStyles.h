// The editors' state styles: the container style with the editor's own
// values (how buttons look, how a drop-down window is framed), and the
// style controller that shares four of them. A value not assigned in a
// style comes from the same state's style of the controller in force, down
// that controller's chain, and finally from a default; a state style's
// default is its Normal style's resolved value.
#pragma once

#include "editors/vxEditLayout.h"
#include "foundation/vxContainer.h"
#include "foundation/vxControlsText.h"

class TvxEditStyleController;

// The way a gradient runs: dirLeft to dirDown of TvxDirection, never
// dirNone.
using TvxEditGradientDirection = TvxDirection;
constexpr TvxEditGradientDirection vxEditGradientDirectionFirst = dirLeft;
constexpr TvxEditGradientDirection vxEditGradientDirectionLast = dirDown;

// The editor's values, after the container's ten.
enum : TvxContainerStyleValue {
  svButtonStyle = vxContainerStyleValueCount,
  svButtonTransparency,
  svPopupBorderStyle,
  svGradientButtons,
  svGradient,
  svGradientDirection,
};
constexpr int vxEditStyleValueCount = 16;
// What the Focused, Disabled and Hot styles take from the Normal style:
// the container's root-only values and every editor value but ButtonStyle.
constexpr TvxContainerStyleValues vxEditUnpublishedStyleValues = 0xFA78;

class TvxCustomEditStyle : public TvxContainerStyle {
 public:
  TvxCustomEditStyle(TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parentStyle,
                     bool directAccess);
  const char* ClassName() const override { return "TvxCustomEditStyle"; }

  // From another editor style: the editor values and the container's, with
  // one notification; from any other style, the container's alone.
  void CopyFrom(const TvxContainerStyle& source) override;
  // The container's ten values and the editor's six, in one mask.
  TvxContainerStyleValues GetAssignedValues() const;
  void SetAssignedValues(TvxContainerStyleValues value);
  int StyleValueCount() override { return vxEditStyleValueCount; }
  bool StyleValueNameOf(TvxContainerStyleValue value, String& name) override;
  bool HasAssignedValue(TvxContainerStyleValue value) override;

  TvxEditBorderStyle GetEditBorderStyle() { return TvxEditBorderStyle(GetBorderStyle()); }
  void SetEditBorderStyle(TvxEditBorderStyle value) { SetBorderStyle(TvxContainerBorderStyle(value)); }
  TvxEditButtonStyle GetButtonStyle();
  void SetButtonStyle(TvxEditButtonStyle value);
  TvxEditButtonTransparency GetButtonTransparency();
  void SetButtonTransparency(TvxEditButtonTransparency value);
  bool GetGradient();
  void SetGradient(bool value);
  bool GetGradientButtons();
  TvxEditGradientDirection GetGradientDirection();
  // Raises EInvalidArgument for a value outside dirLeft to dirDown.
  void SetGradientDirection(TvxEditGradientDirection value);
  TvxEditPopupBorderStyle GetPopupBorderStyle();
  void SetPopupBorderStyle(TvxEditPopupBorderStyle value);
  bool GetPopupHasCloseButton();
  void SetPopupHasCloseButton(bool value);
  TvxCustomEditStyle* GetRootStyle() { return static_cast<TvxCustomEditStyle*>(RootStyle()); }

  // Whether a form stream carries the value: assigned here and stored by
  // the owning edit for this state.
  bool ShouldStoreValue(TvxContainerStyleValue value);
  bool ShouldStoreBorderStyle() { return ShouldStoreValue(svBorderStyle); }
  bool ShouldStoreButtonStyle() { return ShouldStoreValue(svButtonStyle); }
  bool ShouldStoreButtonTransparency() { return ShouldStoreValue(svButtonTransparency); }
  bool ShouldStoreGradient() { return ShouldStoreValue(svGradient); }
  bool ShouldStoreGradientDirection() { return ShouldStoreValue(svGradientDirection); }
  bool ShouldStorePopupBorderStyle() { return ShouldStoreValue(svPopupBorderStyle); }
  bool ShouldStoreStyleController() { return IsRoot() && GetStyleController() != nullptr; }

 protected:
  virtual TvxEditButtonStyle DefaultButtonStyle();
  virtual TvxEditButtonTransparency DefaultButtonTransparency();
  virtual bool DefaultGradient();
  virtual bool DefaultButtonGradient();
  virtual TvxEditGradientDirection DefaultGradientDirection();
  virtual TvxEditPopupBorderStyle DefaultPopupBorderStyle();
  TvxStyleController* FallbackStyleController() override;
  TvxContainerStyleValues UnpublishedStyleValues() override { return vxEditUnpublishedStyleValues; }

 private:
  // The controller's same-state editor style, nil without one.
  TvxCustomEditStyle* ControllerEditStyle();
  // This style, or the first editor style down the controller chain, that
  // assigns value; nil when none does.
  TvxCustomEditStyle* FindEditValueOwner(TvxContainerStyleValue value);
  bool IsOwnValue(TvxContainerStyleValue value) const {
    return (ownValues_ & vxStyleValueBit(value)) != 0;
  }
  // Stores through field when not already assigned with that value.
  template <class T>
  void StoreEditValue(T TvxCustomEditStyle::*field, TvxContainerStyleValue value, T newValue);
  template <class T, class Default>
  T ReadEditValue(T TvxCustomEditStyle::*field, TvxContainerStyleValue value, Default fallback);

  TvxEditButtonStyle buttonStyle_ = btsDefault;
  TvxEditButtonTransparency buttonTransparency_ = ebtNone;
  bool gradient_ = false;
  bool gradientButtons_ = false;
  TvxEditGradientDirection gradientDirection_ = dirDown;
  TvxEditPopupBorderStyle popupBorderStyle_ = epbsDefault;
  bool popupCloseButton_ = true;
  // The editor values assigned here (bits 10-15); the container keeps the
  // bits of its own ten.
  TvxContainerStyleValues ownValues_ = 0;
};

class TvxEditStyle : public TvxCustomEditStyle {
 public:
  using TvxCustomEditStyle::TvxCustomEditStyle;
  const char* ClassName() const override { return "TvxEditStyle"; }
};

// The published values of an editor style: the container's and the
// editor's own, each written when stored for the style's state.
TClass TvxEditStyleClass();

TvxContainerStyle* vxCreateEditStyle(TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parent,
                                     bool directAccess);

// Four editor styles that any number of editors share.
class TvxEditStyleController : public TvxStyleController {
 public:
  explicit TvxEditStyleController(TComponent* owner);
  const char* ClassName() const override { return "TvxEditStyleController"; }
  TvxContainerStyleClass StyleClassToCreate() override { return vxCreateEditStyle; }

  TvxEditStyle* Style() const { return EditStyle(cssNormal); }
  void SetStyle(const TvxEditStyle& value) { Style()->CopyFrom(value); }
  TvxEditStyle* StyleDisabled() const { return EditStyle(cssDisabled); }
  void SetStyleDisabled(const TvxEditStyle& value) { StyleDisabled()->CopyFrom(value); }
  TvxEditStyle* StyleFocused() const { return EditStyle(cssFocused); }
  void SetStyleFocused(const TvxEditStyle& value) { StyleFocused()->CopyFrom(value); }
  TvxEditStyle* StyleHot() const { return EditStyle(cssHot); }
  void SetStyleHot(const TvxEditStyle& value) { StyleHot()->CopyFrom(value); }

 private:
  TvxEditStyle* EditStyle(TvxContainerStyleState state) const {
    return static_cast<TvxEditStyle*>(StyleForState(state));
  }
};

// The controller's published styles, for form streams.
TClass TvxEditStyleControllerClass();

// The editors' default style controller: made by the editor module's
// start-up (which makes it the containers' default too), nil before and
// after.
TvxEditStyleController* vxDefaultEditStyleController();
void vxSetDefaultEditStyleController(TvxEditStyleController* controller);

// The container module's styles: the four state styles of a container
// (Normal, Focused, Disabled, Hot) and the style controller they may share.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/vxClasses.h"
#include "foundation/vxContainerLayout.h"
#include "foundation/vxControls.h"
#include "foundation/vxControlsBase.h"
#include "foundation/vxGraphics.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxScrollBar.h"
#include "platform/ui/Forms.h"

class TvxContainerStyle;
class TvxContainerStyles;
class TvxStyleController;
class TvxCustomPopupWindow;
class TvxContainer;

// --- Container styles -----------------------------------------------------------------

// What a style needs of the container that owns it (the container answers;
// a style owned by anything else has no container).
class IvxContainerStyleOwner : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{5C0B6E2A-9F41-4D8B-A6E3-2D7B91C4F0A5}");
  virtual bool UsesParentColorByDefault() = 0;
  virtual bool IsEmbeddedEditor() = 0;
  // The control's ParentColor, ParentFont and their setters.
  virtual TControl* StyledControl() = 0;
  virtual bool StoresStyleProperty(const String& name, bool nonNormalState) = 0;
};

// One state's look: up to ten values, each either set here (its bit in
// AssignedValues) or looked up in the style controller's style of the same
// state, its controller's, and so on, and finally a default. The Normal
// style is the root: Edges, Font, HotTrack, Shadow, TransparentBorder, the
// look-and-feel and the controller exist only there.
class TvxContainerStyle : public TvxInterfacedPersistent, public IvxSkinSupport {
 public:
  TvxContainerStyle(TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parentStyle,
                    bool directAccess);
  ~TvxContainerStyle() override;
  TvxContainerStyle(const TvxContainerStyle&) = delete;
  TvxContainerStyle& operator=(const TvxContainerStyle&) = delete;
  const char* ClassName() const override { return "TvxContainerStyle"; }

  // Copies another container style (see CopyFrom); anything else raises the
  // platform's assignment error.
  void Assign(const TPersistent* source) override;
  virtual void CopyFrom(const TvxContainerStyle& source);

  TvxContainerStyleValues GetAssignedValues() const;
  void SetAssignedValues(TvxContainerStyleValues value);
  // Puts the mask back as it was before a value was written for the
  // container's sake, leaving the values as they are: through
  // SetAssignedValues a font bit put back clear would reset the font just
  // taken from the container, and the container's font with it.
  void PutBackAssignedValues(TvxContainerStyleValues value) { assignedValues_ = value; }
  TColor GetBorderColor();
  void SetBorderColor(TColor value);
  TvxContainerBorderStyle GetBorderStyle();
  void SetBorderStyle(TvxContainerBorderStyle value);
  TColor GetColor();
  void SetColor(TColor value);
  TvxEdges GetEdges();
  void SetEdges(TvxEdges value);
  TFont* GetFont();
  void SetFont(TFont* value);
  bool GetHotTrack();
  void SetHotTrack(bool value);
  bool GetShadow();
  void SetShadow(bool value);
  // A style may show its text in a colour and style of its own.
  virtual TColor GetTextColor();
  void SetTextColor(TColor value);
  virtual TFontStyles GetTextStyle();
  void SetTextStyle(TFontStyles value);
  bool GetTransparentBorder();
  void SetTransparentBorder(bool value);
  TvxLookAndFeel* GetLookAndFeel();
  void SetLookAndFeel(TvxLookAndFeel* value);
  // nil when the controller is the default one (never published).
  TvxStyleController* GetStyleController();
  // nil means the fallback controller; a controller whose chain leads back
  // to this style is refused silently.
  void SetStyleController(TvxStyleController* value);
  // The controller actually used, the default one included.
  TvxStyleController* EffectiveStyleController();

  // The colour the owning container gives itself.
  virtual TColor ColorForControl();
  // A copy of Font with the text colour and text style of this state.
  TFont* EffectiveFont();
  void SuspendChangeNotify();
  void ResumeChangeNotify();
  bool FindStyleValueByName(const String& name, TvxContainerStyleValue& value);
  virtual int StyleValueCount() { return vxContainerStyleValueCount; }
  virtual bool StyleValueNameOf(TvxContainerStyleValue value, String& name);
  bool PublishesStyleProperty(const String& name);
  // Set here or found in the controller chain (values 0-8).
  virtual bool HasAssignedValue(TvxContainerStyleValue value);
  virtual bool DrawsBorder();
  virtual void ResetToDefaults();
  void LockFontMark(bool lock);

  TvxContainerStyleState State() const { return state_; }
  bool DirectAccess() const { return directAccess_; }
  bool IsRoot() const { return state_ == cssNormal; }
  TvxContainerStyle* RootStyle() { return parentStyle_ ? parentStyle_ : this; }
  // The container that owns the style, nil for a controller's or a popup's.
  IvxContainerStyleOwner* ContainerOwner() const;
  // A font not set on the style itself is taken again: from the controller
  // chain, else a new font's unless the container takes its parent's.
  void RefreshInheritedFont();

  TNotifyEvent OnChanged;

  // The stream's "IsFontAssigned", declared when Font is stored: written as
  // true, and reading it marks Font as set.
  virtual void DeclareIsFontAssignedProperty(TFiler& filer);

 protected:
  friend class TvxStyleController;

  virtual void MarkChanged();
  virtual void ControllerHasChanged(TvxStyleController* controller);
  virtual void ControllerIsFreed(TvxStyleController* controller);
  virtual TColor BorderColorDefault();
  virtual TvxContainerBorderStyle BorderStyleDefault();
  virtual TColor ColorDefault();
  virtual TvxEdges EdgesDefault() { return 0x0F; }
  virtual bool HotTrackDefault() { return true; }
  virtual bool ShadowDefault() { return false; }
  virtual TColor TextColorDefault();
  virtual TFontStyles TextStyleDefault();
  virtual bool TransparentBorderDefault() { return true; }
  virtual void HandleFontChange(TObject* sender);
  virtual TvxStyleController* FallbackStyleController();
  virtual TvxContainerStyleValues UnpublishedStyleValues() { return vxRootOnlyStyleValues; }

  void FlushPendingChange();
  bool IsParentColored() const;

  // The look-ups: the value set on this style, else the same look-up on the
  // root's controller's style of this state (and on down its controller's);
  // false when no style of the chain sets it.
  bool LookUpBorderColor(TColor& value) { return LookUp(svBorderColor, &TvxContainerStyle::borderColor_, value); }
  bool LookUpBorderStyle(TvxContainerBorderStyle& value) {
    return LookUp(svBorderStyle, &TvxContainerStyle::borderStyle_, value);
  }
  bool LookUpColor(TColor& value) { return LookUp(svColor, &TvxContainerStyle::color_, value); }
  bool LookUpEdges(TvxEdges& value) { return LookUp(svEdges, &TvxContainerStyle::edges_, value); }
  bool LookUpFont(TFont*& value) {
    TvxContainerStyle* owner = FindValueOwner(svFont);
    if (owner) value = owner->GetFont();
    return owner != nullptr;
  }
  bool LookUpHotTrack(bool& value) { return LookUp(svHotTrack, &TvxContainerStyle::hotTrack_, value); }
  bool LookUpShadow(bool& value) { return LookUp(svShadow, &TvxContainerStyle::shadow_, value); }
  bool LookUpTextColor(TColor& value) { return LookUp(svTextColor, &TvxContainerStyle::textColor_, value); }
  bool LookUpTextStyle(TFontStyles& value) { return LookUp(svTextStyle, &TvxContainerStyle::textStyle_, value); }
  bool LookUpTransparentBorder(bool& value) {
    return LookUp(svTransparentBorder, &TvxContainerStyle::transparentBorder_, value);
  }

 private:
  // The controller's style of the same state, nil without a controller.
  TvxContainerStyle* ControllerStyle();
  // Set here, or the first style down the controller chain that sets it.
  TvxContainerStyle* FindValueOwner(TvxContainerStyleValue value);
  template <class T>
  bool LookUp(TvxContainerStyleValue value, T TvxContainerStyle::*field, T& found) {
    TvxContainerStyle* owner = FindValueOwner(value);
    if (owner) found = owner->*field;
    return owner != nullptr;
  }
  void StoreValue(TvxContainerStyleValue value);

  TColor borderColor_ = clDefault;
  TvxContainerBorderStyle borderStyle_ = cbsNone;
  TvxEdges edges_ = 0x0F;
  bool hotTrack_ = true;
  bool shadow_ = false;
  bool transparentBorder_ = true;
  bool directAccess_;
  int fontMarkLock_ = 0;
  bool destroying_ = false;
  std::unique_ptr<TvxLookAndFeel> lookAndFeel_;
  bool modified_ = false;
  TvxContainerStyle* parentStyle_ = nullptr;
  TvxContainerStyleState state_;
  TFontStyles textStyle_ = 0;
  int updateCount_ = 0;
  std::unique_ptr<TFont> visibleFont_;
  TvxContainerStyleValues assignedValues_ = 0;
  TvxStyleController* styleController_ = nullptr;
  TColor color_ = clWindow;
  std::unique_ptr<TFont> ownFont_;
  TFont* font_ = nullptr;  // ownFont_, or the caller's font in direct access
  TColor textColor_ = clWindowText;
};

using TvxContainerStyleClass =
    std::function<TvxContainerStyle*(TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parent,
                                     bool directAccess)>;
TvxContainerStyle* vxCreateContainerStyle(TPersistent* owner, TvxContainerStyleState state,
                                          TvxContainerStyle* parent, bool directAccess);
// Makes the four styles of an owner with a style class.
using TvxContainerStylesClass =
    std::function<std::unique_ptr<TvxContainerStyles>(TPersistent* owner, const TvxContainerStyleClass& styleClass)>;
std::unique_ptr<TvxContainerStyles> vxCreateContainerStyles(TPersistent* owner,
                                                            const TvxContainerStyleClass& styleClass);

// The four styles of a container or a controller, by state.
class TvxContainerStyles : public TObject {
 public:
  TvxContainerStyles(TPersistent* owner, const TvxContainerStyleClass& styleClass);
  ~TvxContainerStyles() override;
  TvxContainerStyles(const TvxContainerStyles&) = delete;
  TvxContainerStyles& operator=(const TvxContainerStyles&) = delete;
  const char* ClassName() const override { return "TvxContainerStyles"; }

  TvxContainerStyle* StyleForState(int index) const { return styles_[index]; }
  TvxContainerStyle* NormalStyle() const { return styles_[cssNormal]; }
  TvxContainerStyle* FocusedStyle() const { return styles_[cssFocused]; }
  TvxContainerStyle* DisabledStyle() const { return styles_[cssDisabled]; }
  TvxContainerStyle* HotStyle() const { return styles_[cssHot]; }
  void AssignChangeHandler(const TNotifyEvent& handler);
  void CopyStyleFrom(int index, const TvxContainerStyle& source) { styles_[index]->CopyFrom(source); }
  void CopyNormalStyleFrom(const TvxContainerStyle& source) { CopyStyleFrom(cssNormal, source); }
  void CopyFocusedStyleFrom(const TvxContainerStyle& source) { CopyStyleFrom(cssFocused, source); }
  void CopyDisabledStyleFrom(const TvxContainerStyle& source) { CopyStyleFrom(cssDisabled, source); }
  void CopyHotStyleFrom(const TvxContainerStyle& source) { CopyStyleFrom(cssHot, source); }

 private:
  TvxContainerStyle* styles_[vxContainerStyleStateCount] = {};
};

// Four styles that any number of container styles share: a style that sets
// a value nowhere else takes it from its controller's style of the same
// state.
class TvxStyleController : public TComponent {
 public:
  explicit TvxStyleController(TComponent* owner);
  ~TvxStyleController() override;
  const char* ClassName() const override { return "TvxStyleController"; }

  TvxContainerStyle* NormalStyle() const { return Styles()->NormalStyle(); }
  TvxContainerStyle* StyleForState(int index) const { return Styles()->StyleForState(index); }
  // The four styles, made on first use by StylesClassToCreate with
  // StyleClassToCreate (a derived controller's answers are not reachable
  // while the base is being built); their change handler is
  // HandleStylesChanged.
  TvxContainerStyles* Styles() const;
  // OnStyleChanged, then, unless the controller is being destroyed, every
  // registered style hears the change.
  void NotifyStyleChanged();
  virtual void RegisterStyle(TvxContainerStyle* style);
  virtual TvxContainerStyleClass StyleClassToCreate() { return vxCreateContainerStyle; }
  virtual TvxContainerStylesClass StylesClassToCreate() { return vxCreateContainerStyles; }
  virtual void UnregisterStyle(TvxContainerStyle* style);
  bool IsRegistered(TvxContainerStyle* style) const;
  bool BeingDestroyed() const { return IsDestroying(); }
  TvxStyleController* GetFakeStyleController() { return NormalStyle()->GetStyleController(); }
  void SetFakeStyleController(TvxStyleController*) {}

  // The pixels per inch the controller's fonts were stored at (0 when
  // none). A different value rescales the heights of the assigned fonts to
  // the screen's.
  int StoredPixelsPerInch() const { return pixelsPerInch_; }
  void ApplyPixelsPerInch(int value);
  // A font height stored at the stored pixels per inch, on this screen.
  int ScaleToScreenDpi(int x) const;
  // The stream's "PixelsPerInch", declared when the filer has no ancestor:
  // written as the screen's, read through ApplyPixelsPerInch.
  virtual void DeclarePixelsPerInchProperty(TFiler& filer);

  TNotifyEvent OnStyleChanged;

 protected:
  void Loaded() override;

 private:
  void HandleStylesChanged(TObject* sender) { NotifyStyleChanged(); }

  std::vector<TvxContainerStyle*> listeners_;
  int pixelsPerInch_ = 0;
  mutable std::unique_ptr<TvxContainerStyles> styles_;
  bool initialized_ = false;
  friend class TvxContainerStyle;
};

// The streaming class of the controller ("PixelsPerInch" is written as the
// screen's vertical pixels per inch and rescales the fonts when read).
TClass TvxStyleControllerClass();
// A container style with its font, as a container or a controller stores it.
TClass TvxContainerStyleClassInfo();
// A container with its four state styles.
TClass TvxContainerClass();

// The controller every style falls back to: nil until the editor framework
// makes one.
TvxStyleController* vxDefaultStyleController();
void vxSetDefaultStyleController(TvxStyleController* controller);
// The screen's vertical pixels per inch, read at start-up.
int vxScreenPixelsPerInch();

// The standard controls the libraries derive from: edits over the system
// EDIT class, buttons and check boxes over BUTTON, the list box over
// LISTBOX, and the panel, label and image that paint themselves.
#pragma once

#include "platform/EditMask.h"
#include "platform/Lists.h"
#include "platform/ui/Controls.h"

// --- Edits ------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  const char* ClassName() const override { return "TCustomEdit"; }

  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);  // 0: no limit
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // Typed text goes through the OEM character set and back, so that it
  // holds only characters that set has (file names of old systems).
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value);
  // False keeps the selection shown while another control has the focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  // On, an edit with a border is as high as its font's line needs within
  // the frame the window has, and a height it is given is replaced by that
  // one; the form being read sets what it holds. Off, the edit keeps any
  // height. Off unless a descendant turns it on: the memo and the editors'
  // inner edits are sized by what holds them.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  void SetBounds(int left, int top, int width, int height) override;
  bool Modified();
  void SetModified(bool value);

  int SelStart();
  void SetSelStart(int start);
  int SelLength();
  void SetSelLength(int length);
  String SelText();
  void SetSelText(const String& text);
  void SelectAll();
  void Clear() { SetText(String()); }

  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  virtual void Change();
  void WriteText(const String& text) override;
  // With AutoSelect, entering by keyboard selects the whole text.
  void DoEnter() override;

 private:
  // The height AutoSize gives the edit now; height when it gives none.
  int AutoHeight(int height);
  // Takes AutoHeight; an edit it leaves as it is is not touched.
  void AdjustHeight();
  void ENChange(TMessage&) { Change(); }
  void CMCtl3DChanged(TMessage&);
  void CMFontChanged(TMessage&) { AdjustHeight(); }

  int maxLength_ = 0;
  bool readOnly_ = false;
  bool oemConvert_ = false;
  bool hideSelection_ = true;
  char passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  TBorderStyle borderStyle_ = bsSingle;
  bool autoSelect_ = true;
  bool autoSize_ = false;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
  const char* ClassName() const override { return "TEdit"; }
};

// A text that its edit mask refuses.
QE_DECLARE_EXCEPTION(EDBEditError, Exception);

// An edit that applies its edit mask (platform/EditMask.h): the window
// shows every position, literals in place and the blank character where
// nothing was typed; a typed or pasted character its position refuses is
// refused with a beep, and Text answers the value as the mask's save field
// asks. Without a mask it is the plain edit.
class TCustomMaskEdit : public TCustomEdit {
 public:
  explicit TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}
  const char* ClassName() const override { return "TCustomMaskEdit"; }
  const String& EditMask() const { return editMask_; }
  // The text is kept through the change and shown in the new mask.
  void SetEditMask(const String& mask);
  bool IsMasked() const { return !mask_.Empty(); }
  // What the window shows: with a mask, the display text.
  String EditText() { return TCustomEdit::ReadText(); }
  void SetEditText(const String& text);
  // Raises through ValidateError when a required position is empty.
  void ValidateEdit();

  void Dispatch(TMessage& message) override;

 protected:
  // What a refused text raises. Descendants may raise a message of their
  // own.
  virtual void ValidateError();
  String ReadText() override;
  void WriteText(const String& text) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  // The window keeps the display text for the next one.
  void DestroyWnd() override;

 private:
  void WMCut(TMessage& m);
  void WMPaste(TMessage& m);
  void WMClear(TMessage& m);
  // The window's selection as [start, end).
  void GetSel(size_t& start, size_t& end);
  // Shows display, replacing only the characters that changed (an undoable
  // change that fires OnChange), and puts the caret at caret.
  void ShowEdit(const String& display, size_t caret);

  String editMask_;
  TEditMask mask_;
};

// The scroll bars of a multi-line editor.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;
  const char* ClassName() const override { return "TMemo"; }
  // The lines of the text; changing them changes the text.
  TStrings* Lines();
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  // Tab typed into the text instead of moving the focus on.
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }
  // A wrapping memo has nothing to scroll sideways: its horizontal bar
  // shows only while WordWrap is off.
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void WMGetDlgCode(TMessage& m);

  class TMemoStrings;
  std::unique_ptr<TMemoStrings> lines_;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  TScrollStyle scrollBars_ = ssNone;
};

// --- Buttons ------------------------------------------------------------------------
class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* owner);
  const char* ClassName() const override { return "TButtonControl"; }

  // The check state an action's Checked sets; a push button has none.
  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool) {}

 protected:
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TControlActionLinkClass GetActionLinkClass() override;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* owner);
  const char* ClassName() const override { return "TButton"; }

  // Enter presses the default button, Escape the cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // Clicking sets the form's ModalResult to this value when not mrNone.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }

  void Click() override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  // Shows or hides the system's default-button look. The focus decides: a
  // focused button has it, and the Default button while no other button
  // has the focus (every focus change and a change of Default call it).
  virtual void SetButtonStyle(bool isDefault);

 private:
  // Whether the button has the default look, and takes Enter, while the
  // focus is on focused.
  bool IsActiveWith(TWinControl* focused) const;
  void FocusChanged(TWinControl* focused);
  void BNClicked(TMessage&) { Click(); }
  void CMDialogChar(TMessage& m);
  void CMDialogKey(TMessage& m);
  void CMFocusChanged(TMessage& m);
  void CMTextChanged(TMessage&) { Invalidate(); }

  bool default_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* owner);
  const char* ClassName() const override { return "TCheckBox"; }

  bool Checked() const override { return state_ == cbChecked; }
  void SetChecked(bool value) override { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  // A change fires OnClick, as a click by the user does.
  void SetState(TCheckBoxState state);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value) { allowGrayed_ = value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Unchecked, checked and (when allowed) grayed, in turn.
  virtual void Toggle();

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;

 private:
  void BNClicked(TMessage&) { Toggle(); }
  void CMDialogChar(TMessage& m);

  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
};

// --- List box ------------------------------------------------------------------------
// How a list box holds and draws its items: the system draws the strings
// (lbStandard) or the program draws each item, of one height or of a height
// it measures; a virtual list has only a Count, and the program draws
// every item it shows.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual };

// Draws item index of a list into dc within rect; state holds ODS_* bits.
using TListDrawItemEvent = std::function<void(TObject* sender, int index, HDC dc, const TRect& rect, UINT state)>;
using TListMeasureItemEvent = std::function<void(TObject* sender, int index, int& height)>;

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;
  const char* ClassName() const override { return "TListBox"; }

  // The items live in the window while it exists (none in a virtual list).
  TStrings* Items();
  int ItemIndex();
  void SetItemIndex(int index);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  int ItemHeight();
  // The height of every item of a fixed list, of item 0 of a variable one.
  void SetItemHeight(int value);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle value);
  // The items of a virtual list.
  int Count();
  void SetCount(int value);
  // Shift and Ctrl extend and toggle the selection.
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  bool Selected(int index);
  void SetSelected(int index, bool value);
  int SelCount();
  int TopIndex();
  void SetTopIndex(int index);
  // The item at a client point; -1 off the items when existing.
  int ItemAtPos(TPoint p, bool existing);
  TRect ItemRect(int index);

  TListDrawItemEvent OnDrawItem;
  TListMeasureItemEvent OnMeasureItem;
  // A virtual list's search: the index of the first item that starts with
  // the text (ignoring case), or -1.
  std::function<int(TObject* sender, const String& text)> OnDataFind;
  // The first item that starts with text, ignoring case: the window's own
  // search, or OnDataFind for a virtual list (whose window holds no text).
  virtual int FindItemStartingWith(const String& text);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void LBNSelChange(TMessage&) { ReportClick(); }
  void LBNDblClk(TMessage&) { ReportDblClick(); }
  void CNDrawItem(TMessage& m);
  void CNMeasureItem(TMessage& m);

  class TListBoxStrings;
  std::unique_ptr<TListBoxStrings> items_;
  TStringList saved_;  // the items while there is no window
  int savedIndex_ = -1;
  bool sorted_ = false;
  TListBoxStyle style_ = lbStandard;
  int itemHeight_ = 0;  // 0: the font's
  int count_ = 0;       // a virtual list's, while there is no window
  bool multiSelect_ = false;
};

// --- Panel, label, image --------------------------------------------------------------
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);
  const char* ClassName() const override { return "TCustomPanel"; }

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  bool FullRepaint() const { return fullRepaint_; }
  void SetFullRepaint(bool value) { fullRepaint_ = value; }
  bool Locked() const { return locked_; }
  void SetLocked(bool value) { locked_ = value; }
  // On: the panel takes the size its contents ask for (AutoSizeExtent),
  // now and after each layout of its children.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  void AlignControls(TControl* control, TRect& rect) override;
  // The size an auto-sized panel takes; false leaves it as it is. A
  // panel's: around its visible children, with its frame; none without.
  virtual bool AutoSizeExtent(int& width, int& height);
  // Takes AutoSizeExtent while AutoSize is on.
  void AdjustAutoSize();
  void Paint() override;
  void RealignAfterChange();

 private:
  void CMTextChanged(TMessage&) { Invalidate(); }
  void WMWindowPosChanged(TMessage& m);

  TAlignment alignment_ = taCenter;
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  bool fullRepaint_ = true;
  bool autoSize_ = false;
  bool autoSizing_ = false;
  bool locked_ = false;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
  const char* ClassName() const override { return "TPanel"; }
};

// Draws a bevel: the outer colour on the top and left sides, the inner
// colour on the bottom and right, width lines thick, shrinking r.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  const char* ClassName() const override { return "TLabel"; }

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // On: the label takes the size of its caption.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  // The control its accelerator focuses.
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* control);

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;
  // DrawText flags of the label's settings.
  UINT TextFlags() const;
  void AdjustBounds();
  virtual void DoDrawText(TRect& r, UINT flags);

 private:
  void TextOrFontChanged(TMessage& m);
  void CMDialogChar(TMessage& m);

  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;
  const char* ClassName() const override { return "TImage"; }

  TPicture* Picture() { return &picture_; }
  void SetPicture(TPicture* picture) { picture_.Assign(picture); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  // Where the picture is drawn in the client area.
  TRect DestRect();

 protected:
  void Paint() override;

 private:
  void PictureChanged();

  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool proportional_ = false;
  bool transparent_ = false;
  bool autoSize_ = false;
};

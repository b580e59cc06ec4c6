// Forms of the multiple-document interface: the frame form, whose client
// area is the system's MDI client window, and the child forms that live in
// that client. The client does the children's activation, arrangement and
// the Window menu; the frame and the children hand the messages they do not
// handle to the system's frame and child procedures. While the focus is in
// a child, Ctrl+F4 closes it and Ctrl+Tab or Ctrl+F6 (with Shift:
// backwards) activate the next child. The frame's menu bar merges the
// active child's menu (TMainMenu).
#pragma once

#include <vector>

#include "platform/ui/Forms.h"

class TMdiChildForm;

class TMdiForm : public TForm {
 public:
  explicit TMdiForm(TComponent* owner);
  const char* ClassName() const override { return "TMdiForm"; }

  // The system's MDI client window, made with the frame's window.
  HWND ClientHandle() const { return clientHandle_; }
  // The children in the client's order (the active one first).
  std::vector<TMdiChildForm*> MDIChildren() const;
  int MDIChildCount() const { return int(MDIChildren().size()); }
  TMdiChildForm* ActiveMDIChild() const;

  void Tile(bool horizontal = false);
  void Cascade();
  void ArrangeIcons();
  void Next();
  void Previous();
  // The menu whose list of children the client keeps up to date, or none:
  // a menu of the window's own, or the drop-down of an item of Menu().
  void SetWindowMenu(HMENU menu);
  void SetWindowMenu(TMenuItem* item);
  // Shows child's menu merged into the frame's bar (nullptr: the frame's
  // own menu alone).
  void MergeChildMenu(TMdiChildForm* child);

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void DefaultHandler(TMessage& message) override;
  LRESULT DefaultWindowProc(const TMessage& message) override;
  void SetMenuBar(HMENU bar) override;

 private:
  HMENU WindowMenuHandle() const;

  HWND clientHandle_ = nullptr;
  HMENU windowMenu_ = nullptr;
  TMenuItem* windowMenuItem_ = nullptr;
};

// A form that lives in the MDI client of its frame, the application's main
// form unless another frame is given.
class TMdiChildForm : public TForm {
 public:
  TMdiChildForm(TComponent* owner, TMdiForm* frame = nullptr);
  // The frame's bar lets go of the child's menu.
  ~TMdiChildForm() override;
  const char* ClassName() const override { return "TMdiChildForm"; }

  TMdiForm* Frame() const;
  // Makes this child the active one of its frame.
  void BringToFront();
  // The child's menu shows in its frame's bar while the child is active.
  void MenuChanged() override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void WMMDIActivate(TMessage& m);

  TMdiForm* frame_;
};

// The frame form whose MDI client holds window, or nullptr.
TMdiForm* FindMdiFrameOfClient(HWND client);

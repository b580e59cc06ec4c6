// A popup menu that records where it would show instead of showing: the
// window tests see that a menu opened, and where, without its modal loop.
#pragma once

#include <vector>

#include "platform/ui/Menus.h"

class TRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  void Popup(int x, int y) override { Shown.push_back(TPoint(x, y)); }
  std::vector<TPoint> Shown;
};

// The fixture of the framed controls' tests under Wine: one shown form for
// the whole suite, owned by the application as the installer's forms are,
// real key presses and mouse input (SendInput), and a pump that waits
// until the program's queue has taken them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>

#include "support/RealInput.h"
#include "platform/ui/Forms.h"

class FramedInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Application->Initialize();
    form_ = new TForm(Application);
    form_->SetBounds(40, 40, 500, 360);
    form_->Show();
    Application->ProcessMessages();
  }
  static void TearDownTestSuite() {
    delete form_;
    form_ = nullptr;
  }
  void SetUp() override {
    SetForegroundWindow(form_->Handle());
    Application->ProcessMessages();
  }

  // Real key presses, each pressed and released in turn; Pump waits for
  // them.
  static void Keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t vk : keys) real_input::Key(vk);
  }
  // Moves the pointer to a client point of a window, optionally clicking.
  static void Mouse(HWND window, int x, int y, bool click) { real_input::MouseTo(ScreenPoint(window, x, y), click); }
  // Real mouse input at a client point of a window: a move, with the
  // button flags given (MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP) there.
  static void MouseEvent(HWND window, int x, int y, DWORD buttons) {
    real_input::MouseAt(ScreenPoint(window, x, y), buttons);
  }
  // Handles everything queued, the last input sent above included, however
  // late a busy machine delivers it.
  static void Pump() { real_input::Pump(); }

  static TPoint ScreenPoint(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return TPoint(p.x, p.y);
  }

  static inline TForm* form_ = nullptr;
};

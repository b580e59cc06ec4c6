// The shell controls' private messages, the flag values they hand the
// shell, and the small settings and texts that need no system: the
// enumeration flags of the options, the size column's text and the
// drag-and-drop settings.
#pragma once

#include <cstdint>

#include "platform/Components.h"
#include "platform/Text.h"

// --- Private messages between producers, settings and views -------------
// wParam and lParam as each line says; a sender checks that the receiver's
// window exists.
constexpr uint32_t VXSM_ITEMSFETCHED = 0xB13B;   // sent: item count, tree node or 0
constexpr uint32_t VXSM_ITEMUPDATED = 0xB13C;    // posted by the gatherer: item index, tree producer's serial or 0
constexpr uint32_t VXSM_ITEMREMOVED = 0xB13E;    // sent: item index, tree node
constexpr uint32_t VXSM_ITEMADDED = 0xB13F;      // sent: item index, tree node
constexpr uint32_t VXSM_OPTIONSCHANGED = 0xB140; // sent by the options: 0, 0
constexpr uint32_t VXSM_REFRESHFOLDER = 0xB141;  // tree: drop-target node; list: two lists and an event
constexpr uint32_t VXSM_NAVIGATE = 0xB142;       // absolute list (borrowed), 0
constexpr uint32_t VXSM_ROOTCHANGED = 0xB143;    // the changed root, 0
constexpr uint32_t VXSM_FULLREFRESH = 0xB144;    // two lists (root, none), event 0
constexpr uint32_t VXSM_RESELECT = 0xB145;       // posted: absolute list owned by the message
constexpr uint32_t VXSM_SHELLCHANGE = 0xB146;    // from the shell: notification handle, process id

// --- Enumeration flags (SHCONTF_*) -------------------------------------------
constexpr uint32_t vxEnumFolders = 0x20;
constexpr uint32_t vxEnumNonFolders = 0x40;
constexpr uint32_t vxEnumIncludeHidden = 0x80;

uint32_t vxShellEnumFlags(bool folders, bool nonFolders, bool hidden);

// --- Change notification ---------------------------------------------------
// Where changes are heard from (SHCNRF_*): interrupts, the shell, and the
// delivery through a shared memory handle that the receiver locks.
constexpr uint32_t vxChangeSourceInterrupt = 0x0001;
constexpr uint32_t vxChangeSourceShell = 0x0002;
constexpr uint32_t vxChangeSourceNewDelivery = 0x8000;
constexpr uint32_t vxShellChangeSources = vxChangeSourceInterrupt | vxChangeSourceShell | vxChangeSourceNewDelivery;
// The events a view follows (SHCNE_*).
constexpr uint32_t vxChangeRenameItem = 0x00001;
constexpr uint32_t vxChangeCreate = 0x00002;
constexpr uint32_t vxChangeDelete = 0x00004;
constexpr uint32_t vxChangeMkDir = 0x00008;
constexpr uint32_t vxChangeRmDir = 0x00010;
constexpr uint32_t vxChangeAttributes = 0x00800;
constexpr uint32_t vxChangeUpdateDir = 0x01000;
constexpr uint32_t vxChangeUpdateItem = 0x02000;
constexpr uint32_t vxChangeUpdateImage = 0x08000;
constexpr uint32_t vxChangeRenameFolder = 0x20000;
constexpr uint32_t vxShellChangeEvents = vxChangeRenameItem | vxChangeCreate | vxChangeDelete | vxChangeMkDir |
                                         vxChangeRmDir | vxChangeAttributes | vxChangeUpdateDir |
                                         vxChangeUpdateItem | vxChangeUpdateImage | vxChangeRenameFolder;

// --- The size column ---------------------------------------------------------
// Whole kilobytes, rounded up: 1 byte is 1 KB, 1025 bytes 2 KB.
uint64_t vxSizeInKilobytes(uint64_t bytes);
// The digits right-aligned in three groups of three separated by spaces,
// then " KB": 14 characters up to 999 999 999 KB ("      1 234 KB").
// Larger values keep every digit, with further groups on the left.
String vxFormatKilobytes(uint64_t kilobytes);

// --- Drag-and-drop settings ------------------------------------------------------
enum TvxDropEffect { deCopy, deMove, deLink };
using TvxDropEffectSet = uint8_t;  // bit (1 << TvxDropEffect)
constexpr TvxDropEffectSet vxAllDropEffects = 1 << deCopy | 1 << deMove | 1 << deLink;

// The drag-and-drop behaviour a view publishes; the views read it.
class TvxDragDropSettings : public TPersistent {
 public:
  const char* ClassName() const override { return "TvxDragDropSettings"; }

  bool AllowDragObjects() const { return allowDragObjects_; }
  // A new value is stored and reported through Changed.
  void SetAllowDragObjects(bool value);
  TvxDropEffect DefaultDropEffect() const { return defaultDropEffect_; }
  void SetDefaultDropEffect(TvxDropEffect value) { defaultDropEffect_ = value; }
  TvxDropEffectSet DropEffect() const { return dropEffect_; }
  void SetDropEffect(TvxDropEffectSet value) { dropEffect_ = value; }
  // Kept and published; the views do not read it.
  bool Scroll() const { return scroll_; }
  void SetScroll(bool value) { scroll_ = value; }

  // Fires OnChange.
  void Changed();
  // DROPEFFECT_COPY 1, _MOVE 2, _LINK 4 of the default effect.
  int DefaultEffectValue() const;
  // The allowed effects as a DROPEFFECT mask.
  int AllowedEffects() const { return dropEffect_ & vxAllDropEffects; }

  TNotifyEvent OnChange;

 private:
  bool allowDragObjects_ = true;
  TvxDropEffect defaultDropEffect_ = deMove;
  TvxDropEffectSet dropEffect_ = vxAllDropEffects;
  bool scroll_ = false;
};

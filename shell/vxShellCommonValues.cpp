/*
 * Implements the helpers that need no system: three booleans become enumeration flags, byte counts
 * become rounded-up kilobytes with spaced digit groups, and the drag-and-drop settings report
 * changes through OnChange.
 */
#include "shell/vxShellCommonValues.h"

uint32_t vxShellEnumFlags(bool folders, bool nonFolders, bool hidden) {
  return (folders ? vxEnumFolders : 0) | (nonFolders ? vxEnumNonFolders : 0) | (hidden ? vxEnumIncludeHidden : 0);
}

// Adds one when any remainder is left: 1025 gives 1 + 1 = 2, 1024 gives 1, 0 gives 0.
uint64_t vxSizeInKilobytes(uint64_t bytes) { return bytes / 1024 + (bytes % 1024 != 0); }

String vxFormatKilobytes(uint64_t kilobytes) {
  // Nine digit places in groups of three; places left empty are spaces.
  constexpr size_t FieldWidth = 11;
  String digits = UIntToStr(kilobytes);
  String grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A space goes before each digit that begins a group of three counted from the right: for 1234
    // it goes before the 2, where three digits remain, giving "1 234".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  if (grouped.size() < FieldWidth) grouped.insert(0, FieldWidth - grouped.size(), ' ');
  return grouped + " KB";
}

void TvxDragDropSettings::SetAllowDragObjects(bool value) {
  // Setting the same value fires no OnChange.
  if (allowDragObjects_ == value) return;
  allowDragObjects_ = value;
  Changed();
}

void TvxDragDropSettings::Changed() {
  if (OnChange) OnChange(this);
}

// The enum order deCopy 0, deMove 1, deLink 2 gives 1, 2, 4.
int TvxDragDropSettings::DefaultEffectValue() const { return 1 << defaultDropEffect_; }

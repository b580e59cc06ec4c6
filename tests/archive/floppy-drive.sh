#!/usr/bin/env bash
# A floppy drive for the archive tests, in a Wine prefix of their own: the
# other test programs list the drives of theirs and must not meet it.
#
#   floppy-drive.sh insert ROOT BUILD_DIR WINE_RUN
#   floppy-drive.sh labels ROOT BUILD_DIR WINE_RUN PROGRAM
#
# Wine takes a drive for removable when its letter's link under dosdevices
# leads to a folder and HKLM\Software\Wine\Drives gives the letter the type
# "floppy". The folder ROOT/drive is what lies in drive A:; ROOT/shelf holds
# the disks taken out of it (the test program swaps them: see
# test_floppy_win32.cpp). The prefix is ROOT/prefix.
#
# insert: an empty drive and an empty shelf, and drive A: in the prefix.
#
# labels: the disks on the shelf, each in a drive of its own, in a new Wine
# session, and PROGRAM's label tests run there. Wine reads a removable
# disk's label when its session starts and answers that one until the
# session ends, whatever is written to the disk meanwhile: so the labels
# the archiver gave the disks are read back in a session started after.
# QE_FLOPPY_DISKS tells the tests which drive holds which disk
# ("A:name,B:name,...").
set -eu
action=$1 root=$2 build=$3 wine_run=$4
export WINEPREFIX=$root/prefix
# The letters a disk can go in (never C: or Z:, which the prefix has).
letters=(a b d e f g h i j k)

end_session() { wineserver -k 2>/dev/null || true; }

link_drive() {  # link_drive LETTER FOLDER
  ln -sfn "$2" "$WINEPREFIX/dosdevices/$1:"
}

unlink_drives() {
  local letter
  for letter in "${letters[@]}"; do rm -f "$WINEPREFIX/dosdevices/$letter:"; done
}

case $action in
insert)
  if [ ! -f "$WINEPREFIX/.qe-floppy" ]; then
    # The wrapper makes the prefix (a copy of the build's template) on
    # first use.
    for letter in "${letters[@]}"; do
      bash "$wine_run" "$build" reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d floppy /f </dev/null >/dev/null
    done
    touch "$WINEPREFIX/.qe-floppy"
  fi
  end_session
  rm -rf "$root/drive" "$root/shelf"
  mkdir -p "$root/drive" "$root/shelf"
  unlink_drives
  link_drive a "$root/drive"
  ;;
labels)
  program=$5
  end_session
  unlink_drives
  disks=""
  i=0
  for disk in "$root"/shelf/*/; do
    [ -d "$disk" ] || continue
    if [ "$i" -ge "${#letters[@]}" ]; then
      echo "more disks on the shelf than drive letters" >&2
      exit 1
    fi
    link_drive "${letters[$i]}" "$disk"
    name=$(basename "$disk")
    disks="$disks${disks:+,}${letters[$i]^^}:$name"
    i=$((i + 1))
  done
  status=0
  QE_FLOPPY_DISKS=$disks bash "$wine_run" "$build" "$program" --gtest_brief=1 --gtest_filter='FloppyLabels.*' || status=$?
  end_session
  unlink_drives
  link_drive a "$root/drive"
  exit $status
  ;;
*)
  echo "usage: floppy-drive.sh insert|labels ROOT BUILD_DIR WINE_RUN [PROGRAM]" >&2
  exit 2
  ;;
esac

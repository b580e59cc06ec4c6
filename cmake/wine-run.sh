#!/usr/bin/env bash
# Runs a Windows program under Wine for the build and its tests.
#   wine-run.sh BUILD_DIR PROGRAM [ARGS...]
# The Wine prefix lives in BUILD_DIR/wineprefix (or $WINEPREFIX) and is made on
# first use, with Wine's TrueType fonts copied in so that GDI+ sees them too.
# Every prefix of a build folder starts as a copy of one made there once and
# never run in, BUILD_DIR/wineprefix-template: setting up a prefix costs
# about 16 s of processor time, copying one under a second.
# Without a display, a private Xvfb (1024x768x24) serves this one run.
#
# Test lanes: CTest hands a test that shows windows one "display" resource
# (CTEST_RESOURCE_GROUP_0_DISPLAY=id:N,...). Lane N has its own prefix,
# BUILD_DIR/wineprefix-lane-N, and its own display, whose name
# scripts/test.sh writes to BUILD_DIR/lanes/N.display; so two such tests run
# side by side without covering each other's windows or sharing a
# wineserver.
#
# Wine sees a home folder inside the prefix, never the user's: the prefix's
# desktop and documents folders would otherwise be links into the Linux home,
# and tests that make shortcuts would write (and delete) files there.
#
# Top-level windows are not left to a window manager (the X11 driver's
# "Managed" set to N): the private and lane displays have none, and Wine
# would wait two seconds for its answer each time a managed window hides
# (every message box answered, every sheet the gallery draws, every
# program's exit). On a person's display the programs run in a Wine
# virtual desktop (scripts/run.sh), where this changes nothing.
#
# QE_WINE_NO_FONTS=1 runs PROGRAM in a prefix of its own (the usual one's
# name with "-nofonts") that has no font files in C:\windows\Fonts, as a
# user's prefix may have none: programs must still show their texts.
#
# QE_WINE_DESKTOP=1 runs PROGRAM, and what it starts, in a Wine virtual
# desktop of the screen's size: without a window manager Wine draws the frames
# of top-level windows only there, so end-to-end pictures then show what a
# person sees. The desktop is PROGRAM's default one in the prefix's registry,
# which keeps PROGRAM's own exit code ("explorer /desktop=..." would not).
set -u
build=$1; shift
program=$(basename "$1")

lane=""
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
  lane=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
  lane=${lane%%,*}
  export WINEPREFIX="$build/wineprefix-lane-$lane"
  if [ -s "$build/lanes/$lane.display" ]; then
    export DISPLAY
    DISPLAY=$(cat "$build/lanes/$lane.display")
  else
    unset DISPLAY
  fi
fi

export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
no_fonts=${QE_WINE_NO_FONTS:-0}
[ "$no_fonts" = 1 ] && WINEPREFIX="$WINEPREFIX-nofonts"
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger on a crash: it would hold the crashed program (and its test)
# until the time-out, where the crash should fail the test at once.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml,winemenubuilder.exe,winedbg.exe="}
export WINEARCH=win64
export HOME="$WINEPREFIX/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"

. "$(dirname "$0")/xvfb.sh"

XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' EXIT
fi

# The prefix's user folders that Wine links to the home folder become real
# folders inside the prefix (prefixes made before HOME moved have such links
# to the user's home).
own_user_folders() {
  local link
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    rm -f "$link"
    mkdir -p "$link"
  done
}

mkdir -p "$build" "$HOME"
# With no X resources on the display (Xvfb's have none) and no file of them
# in the home folder, Xlib keeps no resource database and looks for the two
# files again at every query; Wine's X11 driver queries at every font a
# device context selects, hundreds of times per repaint of a page. An empty
# file gives Xlib its (empty) database: the answers are the same.
[ -e "$HOME/.Xdefaults" ] || : >"$HOME/.Xdefaults"
SYSTEM_LINK='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
LINKED_FACES="Tahoma Microsoft_Sans_Serif Arial Liberation_Sans"
# unlink_faces: a prefix without font files, copied from the template,
# stands for a user's prefix with no faces to link: its links go, and its
# registry is written out before a program runs in it (a marker is no proof
# of a value a killed server never saved).
unlink_faces() {
  for face in $LINKED_FACES; do
    wine reg delete "$SYSTEM_LINK" /v "${face//_/ }" /f </dev/null >/dev/null 2>&1 9>&- 8>&-
  done
  wineserver -w
  rm -f "$WINEPREFIX/.qe-fontlink"
}
# set_up_prefix: makes $WINEPREFIX what our programs expect (a new prefix, or
# one made before a step below was added).
set_up_prefix() {
  if [ ! -f "$WINEPREFIX/.qe-ready" ]; then
    # Wine's helper processes (services, explorer) outlive the program and
    # inherit its files: give them no output, so that no caller's pipe stays
    # open, and not the lock, or no other run could take it again.
    wineboot -i </dev/null >/dev/null 2>&1 9>&- 8>&-
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp -n /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$fonts"/ 2>/dev/null
    cp -n /usr/share/fonts/truetype/liberation/*.ttf "$fonts"/ 2>/dev/null
    touch "$WINEPREFIX/.qe-ready"
  fi
  # Wine's bold Tahoma has the regular outlines: a true bold sans face
  # stands in for it (see cmake/bold-face.py).
  bold="$WINEPREFIX/drive_c/windows/Fonts/tahoma-bold-face.ttf"
  if [ ! -f "$bold" ] && [ "$no_fonts" != 1 ]; then
    # Of the bold sans faces at hand, the one nearest in width.
    python3 "$(dirname "$0")/bold-face.py" /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf \
      "$bold" Tahoma Bold
  fi
  # Font linking, on by default on Windows: a character the face lacks
  # (Greek in Tahoma, any CJK) is drawn from the first linked face that has
  # it, here the system's DejaVu Sans (Greek, Cyrillic, combining accents)
  # and WenQuanYi Micro Hei (CJK). Wine's own default links name Windows'
  # CJK faces, which a prefix does not have. The template is linked, its
  # registry written out before any prefix copies it. Wine writes its own
  # links again whenever a program starts under another code page than the
  # last one in the prefix (a test in French, whose OEM code page differs):
  # after a change of locale the links are made again, by a program of the
  # new locale, which has Wine's rewrite done before.
  locale_now=${LC_ALL:-${LC_CTYPE:-${LANG:-}}}
  if [ "$(cat "$WINEPREFIX/.qe-locale" 2>/dev/null)" != "$locale_now" ]; then
    rm -f "$WINEPREFIX/.qe-fontlink"
    printf '%s\n' "$locale_now" >"$WINEPREFIX/.qe-locale"
  fi
  if [ ! -f "$WINEPREFIX/.qe-fontlink" ] && [ "$no_fonts" != 1 ]; then
    links='DejaVuSans.ttf,DejaVu Sans\0wqy-microhei.ttc,WenQuanYi Micro Hei' linked=1
    for face in $LINKED_FACES; do
      wine reg add "$SYSTEM_LINK" /v "${face//_/ }" \
        /t REG_MULTI_SZ /d "$links" /f </dev/null >/dev/null 2>&1 9>&- 8>&- || linked=0
    done
    [ "$linked" = 1 ] && touch "$WINEPREFIX/.qe-fontlink"
  fi
  if [ ! -f "$WINEPREFIX/.qe-unmanaged" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 9>&- 8>&- &&
      touch "$WINEPREFIX/.qe-unmanaged"
  fi
}

# copy_template TEMPLATE PREFIX: a new prefix from the template. Its
# programs and libraries (nearly all of a prefix's 700 MB) are only ever
# read: they are hard links to the template's, so the eight prefixes of a
# test run share one copy and a build folder fits a machine with little disk
# left. Everything else (registry, fonts, themes, user folders) is the
# prefix's own copy.
copy_template() {
  cp -al --remove-destination "$1/." "$2/"
  (cd "$1" && find . -type f -regextype posix-extended ! -iregex '.*\.(dll|exe|drv|sys|ocx|acm|cpl|tlb|ax|ds|vxd|com|nls)$' \
    -print0 | xargs -0 -r cp -p --parents --remove-destination -t "$2")
}

(
  flock 9
  if [ ! -f "$WINEPREFIX/.qe-ready" ] && [ "$WINEPREFIX" != "$build/wineprefix-template" ]; then
    # The template is set up once and never runs a program: its registry is
    # whole on disk (its wineserver has ended) and holds nothing a program
    # changed.
    (
      flock 8
      export WINEPREFIX=$build/wineprefix-template
      no_fonts=0
      export HOME=$WINEPREFIX/home XDG_CONFIG_HOME=$WINEPREFIX/home/.config XDG_CACHE_HOME=$WINEPREFIX/home/.cache \
        XDG_DATA_HOME=$WINEPREFIX/home/.local/share
      if [ ! -f "$WINEPREFIX/.qe-template" ]; then
        mkdir -p "$HOME"
        : >"$HOME/.Xdefaults"
        set_up_prefix
        wineserver -w
        touch "$WINEPREFIX/.qe-template"
      fi
    ) 8>"$build/wineprefix-template.lock"
    mkdir -p "$WINEPREFIX"
    copy_template "$build/wineprefix-template" "$WINEPREFIX"
    rm -f "$WINEPREFIX/.qe-template"
    [ "$no_fonts" = 1 ] && unlink_faces
  fi
  set_up_prefix
  # Wine reads the font folder anew at each start: what is gone is gone.
  [ "$no_fonts" = 1 ] && rm -f "$WINEPREFIX/drive_c/windows/Fonts/"*
  own_user_folders
  desktop_key="HKCU\\Software\\Wine\\AppDefaults\\$program\\Explorer"
  desktop_mark="$WINEPREFIX/.qe-desktop-$program"
  if [ "${QE_WINE_DESKTOP:-0}" = 1 ] && [ ! -f "$desktop_mark" ]; then
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v qe /d 1024x768 /f </dev/null >/dev/null 2>&1 9>&- &&
      wine reg add "$desktop_key" /v Desktop /d qe /f </dev/null >/dev/null 2>&1 9>&- &&
      touch "$desktop_mark"
  elif [ "${QE_WINE_DESKTOP:-0}" != 1 ] && [ -f "$desktop_mark" ]; then
    wine reg delete "$desktop_key" /f </dev/null >/dev/null 2>&1 9>&- && rm -f "$desktop_mark"
  fi
) 9>"$WINEPREFIX.lock"

if [ -n "$XVFB_PID" ]; then
  wine "$@"
  exit $?
fi
exec wine "$@"

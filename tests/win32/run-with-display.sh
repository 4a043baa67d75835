#!/bin/sh
# Runs run-under-wine.sh (same arguments) with a display of its own (Xvfb),
# for test programs that open windows.
set -u
here=$(dirname "$0")
. "$here/../../scripts/wine-gui.sh"
trap gui_end_all EXIT INT TERM
gui_start_xvfb
sh "$here/run-under-wine.sh" "$@"

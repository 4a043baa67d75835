#!/bin/sh
# Runs a command with drive P: of the current Wine prefix leading to a Unix
# folder of mode 777: a data drive whose root every user may change (Wine
# reads the mode back as Everyone with write and delete rights). Wine's drive
# letters are the links in $WINEPREFIX/dosdevices. SETUP_OPEN_DRIVE=P: tells
# the tests where it is.
#   with-open-drive.sh COMMAND [ARGS...]
set -u
: "${WINEPREFIX:?run this through scripts/with-wine-prefix.sh}"
# Beside the prefix, so that the prefix's own clean-up removes it.
drive="$WINEPREFIX/../open-drive"
mkdir -p "$drive" "$WINEPREFIX/dosdevices" || exit 1
chmod 777 "$drive" || exit 1
ln -sfn "$drive" "$WINEPREFIX/dosdevices/p:" || exit 1
export SETUP_OPEN_DRIVE=P:
"$@"

#!/bin/sh
# Fails the build of Setup.exe when its link map shows a part of the runtime
# that the program answers itself: the POSIX thread library (its thread calls
# are answered in runtime_thread_calls.cpp) or libstdc++'s string object (the
# string's members are instantiated in string_members.cpp). Either comes back
# silently, about 30 KB each, when new code calls what those files do not
# cover.
#   check-runtime-objects.sh SETUP.map
set -eu
map=$1
status=0
if grep -q 'libpthread\.a(' "$map"; then
    echo "Setup.exe links the POSIX thread library: a thread call that runtime_thread_calls.cpp does not answer:" >&2
    grep -A1 '^[^ ].*libpthread\.a(' "$map" | head -n 4 >&2
    status=1
fi
if grep -q 'libstdc++\.a(string-inst\.o)' "$map"; then
    echo "Setup.exe links libstdc++'s string object: a string function that string_members.cpp does not instantiate:" >&2
    grep -A1 '^[^ ].*libstdc++\.a(string-inst\.o)' "$map" | head -n 2 >&2
    status=1
fi
exit "$status"

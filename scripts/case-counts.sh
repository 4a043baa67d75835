#!/bin/sh
# Prints one line per test program of a CTest run: its name and the case count
# it printed (GoogleTest's summary, or an end-to-end script's closing line).
#   scripts/case-counts.sh LASTTEST_LOG
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
     /^\[  PASSED  \] [0-9]+ test/ { print "   " name ": " $4 " cases passed" }
     /^\[  FAILED  \] [0-9]+ test/ { print "   " name ": " $4 " cases FAILED" }
     /: all [0-9]+ cases passed$/ { print "   " name ": " $(NF-2) " cases passed" }
     /^[0-9]+ passed, [0-9]+ failed/ { print "   " name ": " $0 }
     /^[A-Za-z0-9_]+: [0-9]+ passed, failed:/ { sub(/^[^:]*: /, ""); print "   " name ": " $0 }' \
    "$1" 2>/dev/null || true

#!/bin/sh
# Prints one line per test program of a CTest run: its name and the case count
# it printed (GoogleTest's summary, or an end-to-end script's closing line),
# a line of its own for an end-to-end script's known failures (a fault of the
# emulated Wine, counted as no pass), then the tier's total (a script run as parts counts each part's cases).
#   scripts/case-counts.sh LASTTEST_LOG
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3; programs++ }
     /^\[  PASSED  \] [0-9]+ test/ { print "   " name ": " $4 " cases passed"; passed += $4 }
     /^\[  FAILED  \] [0-9]+ test/ { print "   " name ": " $4 " cases FAILED"; failed += $4 }
     /: all [0-9]+ cases passed$/ { print "   " name ": " $(NF-2) " cases passed"; passed += $(NF-2) }
     /^[0-9]+ passed, [0-9]+ failed/ { print "   " name ": " $0; passed += $1; failed += $3 }
     /^[A-Za-z0-9_]+: [0-9]+ known failures?:/ { sub(/^[^:]*: /, ""); print "   " name ": " $0; known += $1 }
     /^[A-Za-z0-9_]+: [0-9]+ passed, failed:/ { sub(/^[^:]*: /, ""); print "   " name ": " $0
                                                passed += $1; failed += NF - 3 }
     END { if (programs) printf "   all %d test programs: %d cases passed, %d failed%s\n", programs, passed, failed,
                                known ? ", " known " known failures (not passes)" : "" }' \
    "$1" 2>/dev/null || true

# Run inside the test VM by test-in-vm.sh (in /io/in): CTest over the copied
# build folder, at the host's paths, under 32-bit Wine.
. /etc/vm.env
# Wine runs many times slower here: the window waits and the test runner's
# hang limit (150 s, times the factor) are stretched (CTest's own limits are,
# in the 32-bit build).
export GUI_TIME_SCALE=6 WINE_TEST_TIMEOUT=150
# The end-to-end scripts tell a known fault of the emulated Wine by this.
export E2E_EMULATED=1
E2E_CASES=$(cat e2e-cases)
jobs=$(cat jobs)
[ -n "$E2E_CASES" ] && export E2E_CASES
src=$(cat src-path)
build=$(cat build-path)
mkdir -p "$(dirname "$src")"
ln -sfn /io/in/src "$src"
if [ -d /io/in/build ]; then
    mkdir -p "$(dirname "$build")"
    ln -sfn /io/in/build "$build"
fi
set --
while IFS= read -r arg; do set -- "$@" "$arg"; done <ctest-args

echo "vm: $(uname -m) kernel $(uname -r), $("$WINE" --version 2>/dev/null), $(nproc) CPUs"
cd "$build" || exit 1
status=0
ctest --output-on-failure --no-tests=error -j"$jobs" "$@" || status=$?
cp Testing/Temporary/LastTest.log /io/out/ 2>/dev/null
find . -type d -name artefacts -exec cp -a --parents {} /io/out/ \; 2>/dev/null
exit $status

# Thin front door: the real work is in CMake and scripts/.
# Only deps, test and demo install Debian packages; the build targets only
# check for them and say what is missing.
JOBS ?= $(shell nproc)
CMAKE_WIN32 = cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel
CMAKE_WIN64 = cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
CMAKE_NATIVE = cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps check-deps win32 win64 native test test-vm demo bench fuzz clean

all: win32 win64 native

deps:
	@sh scripts/install-deps.sh

check-deps:
	@sh scripts/install-deps.sh --check

win32: check-deps
	@$(CMAKE_WIN32) >/dev/null
	cmake --build build/win32 -j$(JOBS)

win64: check-deps
	@$(CMAKE_WIN64) >/dev/null
	cmake --build build/win64 -j$(JOBS)

native: check-deps
	@$(CMAKE_NATIVE) >/dev/null
	cmake --build build/native -j$(JOBS)

# Every tier; SKIP_VM=1 leaves out the emulated 32-bit one (not in CI). The
# script builds all and native itself, after starting the VM image.
test: deps
	MAKE="$(MAKE)" JOBS=$(JOBS) sh scripts/run-tests.sh

# Only the 32-bit tier (the VM image is made first when none of its key is kept);
# VM_TESTS picks tests by CTest name, e.g. make test-vm VM_TESTS=e2e_smoke_test
test-vm: deps
	@$(MAKE) --no-print-directory win32
	sh scripts/vm/test-in-vm.sh $(if $(VM_TESTS),-R '$(VM_TESTS)')

clean:
	rm -rf build

# The demo package under build/demo, run under Wine (headless: clicked through).
demo: deps
	@$(MAKE) --no-print-directory all
	sh scripts/demo.sh

# Figures: engine cost per entry, start-up, install wall time, program size.
bench: all native
	sh scripts/bench.sh

# Fuzz every target for a set time (FUZZ_SECONDS each).
fuzz: check-deps
	sh scripts/fuzz.sh

# A signed copy of build/win32/Setup.exe as build/signed/Setup.exe, with the
# packager's certificate: SIGN_PKCS12, or SIGN_CERT and SIGN_KEY, the password
# in the file SIGN_PASSWORD_FILE (README: "Signing a release").
.PHONY: sign
sign: win32
	@mkdir -p build/signed
	sh scripts/sign.sh build/win32/Setup.exe build/signed/Setup.exe

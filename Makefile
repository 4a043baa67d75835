# Thin front door: the real work is in CMake and scripts/.
JOBS ?= $(shell nproc)
CMAKE_WIN32 = cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel
CMAKE_WIN64 = cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
CMAKE_NATIVE = cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps win32 win64 native test demo bench fuzz clean

all: win32 win64

deps:
	@sh scripts/install-deps.sh

win32: deps
	@$(CMAKE_WIN32) >/dev/null
	cmake --build build/win32 -j$(JOBS)

win64: deps
	@$(CMAKE_WIN64) >/dev/null
	cmake --build build/win64 -j$(JOBS)

native: deps
	@$(CMAKE_NATIVE) >/dev/null
	cmake --build build/native -j$(JOBS)

test: all native
	sh scripts/run-tests.sh

clean:
	rm -rf build

# The demo package under build/demo, run under Wine (headless: clicked through).
demo: all
	sh scripts/demo.sh

# Figures: engine cost per entry, start-up, install wall time, program size.
bench: all native
	sh scripts/bench.sh

# Fuzz every target for a set time (FUZZ_SECONDS each).
fuzz: deps
	sh scripts/fuzz.sh

# A signed copy of build/win32/Setup.exe as build/signed/Setup.exe, with the
# packager's certificate: SIGN_PKCS12, or SIGN_CERT and SIGN_KEY, the password
# in the file SIGN_PASSWORD_FILE (README: "Signing a release").
.PHONY: sign
sign: win32
	@mkdir -p build/signed
	sh scripts/sign.sh build/win32/Setup.exe build/signed/Setup.exe

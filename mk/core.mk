# The core: native build with its tests, and the WebAssembly module for the
# interface (build/wasm/core/nucleo.mjs + nucleo.wasm).
APT_PACKAGES += cmake g++ make pkg-config nlohmann-json3-dev libgtest-dev googletest \
  libbenchmark-dev libicu-dev libfmt-dev emscripten nodejs clang libclang-rt-14-dev \
  libssl-dev libxml2-utils
# make test runs the core's tests once, built with the sanitizers (below);
# core-test runs them on the optimised build.
TEST_TARGETS += core-test-sanear

NATIVE := $(BUILD)/native
WASM := $(BUILD)/wasm
# Debian's Emscripten tools look for their Node modules here.
export NODE_PATH := /usr/share/nodejs

.PHONY: core-native core-test core-test-sanear core-wasm tipos-nucleo bench fuzz fuzz-construir \
  fuzz-copia fuzz-operaciones

$(NATIVE)/CMakeCache.txt: | deps-apt
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release

core-native: $(NATIVE)/CMakeCache.txt
	cmake --build $(NATIVE) -j$(JOBS)

core-test: core-native core-wasm
	cd $(NATIVE) && ctest --output-on-failure -j$(JOBS)

# The core's tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report stops the test program, so the
# test fails. Only the test programs are built, by clang at -O1 with line
# tables only: clang builds them faster than g++, and -O1 keeps the
# sanitized tests quick to run.
SANEAR := $(BUILD)/sanear
$(SANEAR)/CMakeCache.txt: | deps-apt
	CXX=clang++ cmake -S . -B $(SANEAR) -DQUIMBO_SANEAR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"

core-test-sanear: $(SANEAR)/CMakeCache.txt
	cmake --build $(SANEAR) -j$(JOBS) --target quimbo_core_tests quimbo_generar_tipos
	cd $(SANEAR) && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# Writes the interface's types of the bridge from the core's list of calls.
tipos-nucleo: core-native
	$(NATIVE)/core/quimbo_generar_tipos > tienda/nucleo.generado.ts

$(WASM)/CMakeCache.txt: | deps-apt
	emcmake cmake -S . -B $(WASM) -DCMAKE_BUILD_TYPE=Release

core-wasm: $(WASM)/CMakeCache.txt
	cmake --build $(WASM) -j$(JOBS) --target quimbo_nucleo

bench: | deps-apt
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DQUIMBO_BENCH=ON
	cmake --build $(BUILD)/bench -j$(JOBS) --target quimbo_bench
	$(BUILD)/bench/bench/quimbo_bench

# Each target fuzzes for FUZZ_SECONDS, one after the other (make -j2 fuzz
# runs them side by side), each with its own corpus in build/fuzz.
FUZZ_SECONDS ?= 600
FUZZ := $(BUILD)/fuzz
$(FUZZ)/CMakeCache.txt: | deps-apt
	CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIMBO_FUZZ=ON

fuzz-construir: $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j$(JOBS) --target fuzz_copia fuzz_operaciones

# fuzz-<target>: runs fuzz/fuzz_<target>.cpp on its corpus build/fuzz/<target>,
# seeded from fuzz/<seeds>, on inputs up to <bytes> long, with any further
# options. A day of operations needs a long input from the start: its
# inputs do not grow slowly from a few bytes.
define objetivo_fuzz
fuzz-$(1): fuzz-construir
	mkdir -p $$(FUZZ)/$(1)
	cp -n fuzz/$(2)/* $$(FUZZ)/$(1)/ 2>/dev/null || true
	$$(FUZZ)/fuzz/fuzz_$(1) -max_total_time=$$(FUZZ_SECONDS) -max_len=$(3) $(4) \
	  -print_final_stats=1 $$(FUZZ)/$(1)
endef
$(eval $(call objetivo_fuzz,copia,corpus,65536))
$(eval $(call objetivo_fuzz,operaciones,corpus_operaciones,4096,-len_control=0))
fuzz: fuzz-copia fuzz-operaciones

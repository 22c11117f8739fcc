# The web interface: TypeScript + Preact built by Vite into dist/, with the
# core's WebAssembly module inside; browser tests in Chromium.
# Node.js 20 brings its own npm here; Debian's npm is added only where none is.
APT_PACKAGES += nodejs chromium $(if $(shell command -v npm),,npm)
TEST_TARGETS += web-test
RUN_TARGETS += dist

.PHONY: dist serve web-test bench-arranque

node_modules/.package-lock.json: package-lock.json package.json | deps-apt
	npm ci --no-audit --no-fund
	@touch $@

node_modules: node_modules/.package-lock.json

# The page's security policy forbids evaluating strings, and embind builds
# its invokers with `new Function` unless linked with -sDYNAMIC_EXECUTION=0.
# While the core's own module still has them, the interface takes a copy of
# the module linked with that option (app/NUCLEO_PENDIENTE.md).
NUCLEO_SIN_EVAL := $(BUILD)/wasm-web

dist: core-wasm node_modules/.package-lock.json
	@nucleo=$(abspath $(WASM))/core; \
	if grep -q 'new Function' $$nucleo/nucleo.mjs; then \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(NUCLEO_SIN_EVAL) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_EXE_LINKER_FLAGS=-sDYNAMIC_EXECUTION=0 >/dev/null && \
	  cmake --build $(NUCLEO_SIN_EVAL) -j$(JOBS) --target quimbo_nucleo >/dev/null || exit 1; \
	  nucleo=$(abspath $(NUCLEO_SIN_EVAL))/core; \
	fi; \
	npx tsc --noEmit -p . && QUIMBO_NUCLEO=$$nucleo npx vite build --logLevel warn

serve: dist
	npx vite preview --port 5199 --strictPort --host

web-test: dist
	npx playwright test -c tests/e2e/playwright.config.ts

# Start-up time with the sample shop and with a big one (prints figures).
bench-arranque: dist
	node bench/arranque.mjs

bench: bench-arranque

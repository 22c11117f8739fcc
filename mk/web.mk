# The web interface: TypeScript + Preact built by Vite into dist/, with the
# core's WebAssembly module inside; browser tests in Chromium.
# Node.js 20 brings its own npm here; Debian's npm is added only where none is.
# poppler-utils: the print tests read back the PDFs Chromium prints, and
# zbar-tools reads the tax QR on them; zint and ffmpeg draw the barcodes
# that the fake cameras of the scanner's tests show (tests/e2e/camaraFalsa.ts).
APT_PACKAGES += nodejs chromium $(if $(shell command -v npm),,npm) poppler-utils zint ffmpeg zbar-tools
TEST_TARGETS += web-test
# make run needs no rule here: the window's build (mk/host.mk) makes dist
# first, so nothing is built after the window has opened.

.PHONY: dist dist-pruebas serve web-test bench-arranque bench-guardar bench-listas bench-venta bench-genero bench-copia bench-restaurar bench-nucleo bench-lector

node_modules/.package-lock.json: package-lock.json package.json | deps-apt
	npm ci --no-audit --no-fund
	@touch $@

node_modules: node_modules/.package-lock.json

dist: core-wasm node_modules/.package-lock.json
	node tools/capas.mjs
	npx tsc --noEmit -p .
	QUIMBO_NUCLEO=$(abspath $(WASM))/core npx vite build --logLevel warn

serve: dist
	npx vite preview --port 5199 --strictPort --host

# The tests' build: the same interface, with the store reachable from the
# page (window.__quimbo) so tests can seed it as the screens would.
PRUEBAS_DIST := $(BUILD)/pruebas
dist-pruebas: dist
	QUIMBO_NUCLEO=$(abspath $(WASM))/core npx vite build --mode pruebas --outDir $(PRUEBAS_DIST) --emptyOutDir --logLevel warn

web-test: dist-pruebas
	npx vite build -c tests/e2e/muestrario/vite.config.ts
	npx playwright test -c tests/e2e/playwright.config.ts

# Start-up time with the sample shop and with a big one (prints figures).
bench-arranque: dist-pruebas
	node bench/arranque.mjs

# What keeping the shop costs: backup, a sale until on the disk, the header.
bench-guardar: dist-pruebas
	node bench/guardar.mjs

# The customers and invoices screens with thousands of rows (prints figures).
bench-listas: dist-pruebas
	node bench/listas.mjs

bench-venta: dist-pruebas
	node bench/venta.mjs

bench-genero: dist-pruebas
	node bench/genero.mjs

# A big shop's backup from the settings screen: its time and what holds the page.
bench-copia: dist-pruebas
	node bench/copia.mjs

bench-restaurar: dist-pruebas
	node bench/restaurar.mjs

# The scanner's recogniser: its cost per key on the sale screen beside a frame.
bench-lector: dist-pruebas
	node bench/lector.mjs

# The core alone taking a big shop's start-up pieces, in Chromium.
bench-nucleo: core-wasm node_modules/.package-lock.json
	node bench/nucleo.mjs

bench: bench-arranque bench-guardar bench-listas bench-venta bench-genero bench-copia bench-restaurar bench-nucleo bench-lector

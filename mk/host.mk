# The native host: the till's window (GTK 3 + WebKitGTK 4.1) with the
# interface build embedded in the program. Its own CMake project, built into
# build/host.
#   make host-build   the program build/host/quimbo (and its test build)
#   make host-test    table, policy and window tests (the window under Xvfb)
#   make host-run     opens the till window
#   make install      installs program, desktop entry and icons under PREFIX
#   make deb          the Debian package, build/host/quimbo_0.1.0_<arch>.deb
#   make host-iconos  renders icons/quimbo-*.png and quimbo.ico from quimbo.svg
#   make bench-ventana  the window's launch to the welcome screen (part of make bench)
#   make bench-ventana-grande  a big shop's start-up and scans in the window (part of make bench)
# nodejs and libsoup: a host test starts the browser tests' server and
# checks that it sends the window's headers; poppler-utils reads back what
# the window prints; zint draws the barcode that the scanner reads in the
# window. nlohmann-json: the host checks what the safety copy stores with
# the core's own JSON reader. libcurl (OpenSSL), OpenSSL and libxml2: the
# window sends the invoicing records to the tax agency with the shop's
# certificate and reads its answers; libsecret keeps that certificate in the
# desktop's secret store, and the window tests start gnome-keyring's secret
# service on a D-Bus session of their own.
APT_PACKAGES += cmake g++ make pkg-config libwebkit2gtk-4.1-dev libgtk-3-dev libbrotli-dev nlohmann-json3-dev \
  gperf libgtest-dev googletest xvfb xauth desktop-file-utils dpkg-dev file nodejs libsoup-3.0-dev \
  poppler-utils zint libcurl4-openssl-dev libssl-dev libxml2-dev openssl libsecret-1-dev \
  gnome-keyring dbus-daemon
TEST_TARGETS += host-test
RUN_TARGETS += host-run

HOST_BUILD := $(BUILD)/host
# The rule that builds dist/; the host embeds what it leaves there. When no
# such rule exists, the table takes dist/ as it is, or the tests' sample
# when there is no dist/index.html.
HOST_DIST_DEPS ?= dist
PREFIX ?= /usr/local
# The tests' interface build (window.__quimbo) and its rule: host-test makes
# it, and the window tests drive the real till through it
# (quimbo-prueba-tienda); without it they are skipped.
HOST_PRUEBAS_DEPS ?= dist-pruebas
HOST_PRUEBAS_DIST ?= $(BUILD)/pruebas
host-test: HOST_CON_PRUEBAS := si
bench-ventana-grande: HOST_CON_PRUEBAS := si
bench-envio: HOST_CON_PRUEBAS := si

# "si" when the rule $(1) exists in this Makefile (not merely as a file named
# somewhere).
host_hay_regla = $(shell $(MAKE) --no-print-directory -pRrq -f $(firstword $(MAKEFILE_LIST)) : \
  2>/dev/null | awk '/^\# Not a target/ {n = 1; next} \
  /^$(1):/ && !n {s = 1} {n = 0} END {exit !s}' && echo si)
# The rules host-build makes first, in one make so that dist is built once.
host_reglas = $(foreach r,$(HOST_DIST_DEPS) $(if $(HOST_CON_PRUEBAS),$(HOST_PRUEBAS_DEPS)),\
  $(if $(call host_hay_regla,$(r)),$(r)))

.PHONY: host-build host-test host-run install deb host-iconos bench-ventana bench-ventana-grande bench-envio

host-build: | deps-apt
	$(if $(strip $(host_reglas)),$(MAKE) --no-print-directory $(strip $(host_reglas)))
	cmake -S host -B $(HOST_BUILD) -DQUIMBO_DIST=$(CURDIR)/dist \
	  -DQUIMBO_DIST_PRUEBAS=$(abspath $(HOST_PRUEBAS_DIST))
	cmake --build $(HOST_BUILD) -j$(JOBS)

host-test: host-build
	cd $(HOST_BUILD) && ctest --output-on-failure -j$(JOBS)

# The build may print; the last line before the window says what comes.
host-run: host-build
	@echo "Abriendo Quimbo…"
	@$(HOST_BUILD)/quimbo

# Launch to the welcome screen under Xvfb, first and with warm caches
# (prints figures beside the 1 s limit, never fails).
bench-ventana: host-build
	QUIMBO_PRUEBA=$(abspath $(HOST_BUILD))/quimbo-prueba node bench/ventana.mjs
bench: bench-ventana

# A shop of 20,000 products and 200,000 sales started in the window, beside
# a raw read of its database there, and scans (figures, never fails). The
# window's test build carries the tests' pages (make dist-pruebas).
bench-ventana-grande: host-build
	QUIMBO_PRUEBA_TIENDA=$(abspath $(HOST_BUILD))/quimbo-prueba-tienda node bench/ventana-grande.mjs
bench: bench-ventana-grande

# 1,000 waiting invoicing records sent in one message from the window to the
# agency's stand-in, beside the time to make the message (figures, never fails).
bench-envio: host-build
	QUIMBO_PRUEBA_TIENDA=$(abspath $(HOST_BUILD))/quimbo-prueba-tienda node bench/envio.mjs
bench: bench-envio

install: host-build
	cmake --install $(HOST_BUILD) --prefix $(PREFIX) --strip

deb: host-build
	cd $(HOST_BUILD) && cpack -G DEB

HOST_ICONOS := 16 24 32 48 64 128 256
host-iconos:
	@command -v rsvg-convert >/dev/null && command -v convert >/dev/null || \
	  { echo "host-iconos necesita librsvg2-bin e imagemagick"; exit 1; }
	for lado in $(HOST_ICONOS); do \
	  rsvg-convert -w $$lado -h $$lado icons/quimbo.svg -o icons/quimbo-$$lado.png; done
	convert $(foreach l,$(HOST_ICONOS),icons/quimbo-$(l).png) icons/quimbo.ico

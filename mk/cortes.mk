# The kill harness (tests/cortes/): does the till keep every sale, goods
# receipt, stock count and cash closing it acknowledged when the browser or
# the window is killed right after it?
# Kills Chromium (whole browser, renderer only) and the native window (its
# process, the web process, the network process), restarts on the same
# profile and checks every acknowledged operation is there, then prints a
# table per kind of operation.
#   make cortes          >= 200 kills in Chromium and CORTES_NATIVO in the window
#   make cortes-corto    a few kills of each kind (about a minute)
#   make cortes-chromium / cortes-nativo   one side only
# Exits non-zero when an acknowledged operation was lost, a number reused
# or a whole shop lost without notice; QUIMBO_CORTES_SOLO_INFORME=1 only
# reports. The browsers' logs are left in build/cortes/.
# The short run is part of make test.
TEST_TARGETS += cortes-corto

CORTES_CHROMIUM ?= 200
CORTES_NATIVO ?= 90
CORTES_CORTO_CHROMIUM ?= 4
CORTES_CORTO_NATIVO ?= 3

# The window's test program with the tests' build embedded (the shipped
# dist/ has no window.__quimbo).
HOST_PRUEBAS := $(BUILD)/host-pruebas

.PHONY: cortes cortes-corto cortes-chromium cortes-nativo cortes-host

cortes-host: dist-pruebas
	cmake -S host -B $(HOST_PRUEBAS) -DQUIMBO_DIST=$(abspath $(PRUEBAS_DIST))
	cmake --build $(HOST_PRUEBAS) -j$(JOBS) --target quimbo-prueba

# Both sides run and report even when the first finds a loss.
define cortes_ambos
	@estado=0; \
	QUIMBO_CORTES_CHROMIUM=$(1) node tests/cortes/chromium.mjs || estado=1; \
	QUIMBO_CORTES_NATIVO=$(2) QUIMBO_PRUEBA=$(abspath $(HOST_PRUEBAS))/quimbo-prueba \
	  node tests/cortes/nativo.mjs || estado=1; \
	exit $$estado
endef

cortes: dist-pruebas cortes-host
	$(call cortes_ambos,$(CORTES_CHROMIUM),$(CORTES_NATIVO))

cortes-corto: dist-pruebas cortes-host
	$(call cortes_ambos,$(CORTES_CORTO_CHROMIUM),$(CORTES_CORTO_NATIVO))

cortes-chromium: dist-pruebas
	QUIMBO_CORTES_CHROMIUM=$(CORTES_CHROMIUM) node tests/cortes/chromium.mjs

cortes-nativo: dist-pruebas cortes-host
	QUIMBO_CORTES_NATIVO=$(CORTES_NATIVO) QUIMBO_PRUEBA=$(abspath $(HOST_PRUEBAS))/quimbo-prueba \
	  node tests/cortes/nativo.mjs

# Kills while the window sends the invoicing records to the agency's
# stand-in (tests/cortes/envio.mjs): every record must reach it exactly
# once, in order, and no acknowledged sale may be lost.
#   make cortes-envio         CORTES_ENVIO kills (the window, its web and its
#                             network process in turn), then a round that
#                             sends everything left
#   make cortes-envio-corto   CORTES_CORTO_ENVIO kills (about two minutes)
# The stand-in listens on ports 42200 and 42201 (QUIMBO_CORTES_ENVIO_PUERTO).
TEST_TARGETS += cortes-envio-corto

CORTES_ENVIO ?= 50
CORTES_CORTO_ENVIO ?= 8

.PHONY: cortes-envio cortes-envio-corto

cortes-envio: dist-pruebas cortes-host
	QUIMBO_CORTES_ENVIO=$(CORTES_ENVIO) QUIMBO_PRUEBA=$(abspath $(HOST_PRUEBAS))/quimbo-prueba \
	  node tests/cortes/envio.mjs

cortes-envio-corto: dist-pruebas cortes-host
	QUIMBO_CORTES_ENVIO=$(CORTES_CORTO_ENVIO) QUIMBO_PRUEBA=$(abspath $(HOST_PRUEBAS))/quimbo-prueba \
	  node tests/cortes/envio.mjs

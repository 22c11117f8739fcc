# The tax agency's stand-in (tests/agencia/): its VERI*FACTU submission
# service on loopback, over HTTPS with client certificates, for the tests of
# the till's sender. Its own tests run in Node's test runner.
#   make agencia-test   the stand-in's tests
# openssl makes its certificates, xmllint checks messages against the
# agency's schemas, curl is one of the tests' clients.
APT_PACKAGES += nodejs openssl curl libxml2-utils g++
TEST_TARGETS += agencia-test

AGENCIA := $(BUILD)/agencia

.PHONY: agencia-test

# A small program that prints the core's own submission message for a chain
# of tickets, so the tests send the core's XML and hashes to the stand-in.
# It takes only the core's record pieces, built here in one g++ call.
AGENCIA_NUCLEO := core/verifactu/mensaje.cpp core/verifactu/huella.cpp core/verifactu/formato.cpp \
  core/verifactu/sha256.cpp core/verifactu/sistema.cpp core/fecha.cpp core/dinero.cpp core/reloj.cpp
AGENCIA_VERSION := $(shell sed -n '/^project/s/.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

$(AGENCIA)/mensaje-nucleo: tests/agencia/mensaje_nucleo.cpp $(AGENCIA_NUCLEO) $(wildcard core/*.hpp core/verifactu/*.hpp) \
  | deps-apt
	@mkdir -p $(AGENCIA)
	g++ -std=c++20 -O1 -I. -DQUIMBO_PRODUCTOR_NOMBRE='"Quimbo"' -DQUIMBO_PRODUCTOR_NIF='"89890001K"' \
	  -DQUIMBO_VERSION='"$(AGENCIA_VERSION)"' tests/agencia/mensaje_nucleo.cpp $(AGENCIA_NUCLEO) -o $@

agencia-test: $(AGENCIA)/mensaje-nucleo | deps-apt
	QUIMBO_MENSAJE_NUCLEO=$(abspath $(AGENCIA))/mensaje-nucleo node --test tests/agencia/

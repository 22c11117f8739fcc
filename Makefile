# Quimbo — the till of one small shop.
#   make run    build everything and open the till window
#   make test   install what is missing, build, run every test
#   make serve  the interface on http://localhost:5199
#   make bench  benchmarks (print figures, never fail)
#   make fuzz   fuzz the backup reader and a day of operations (not part of make test)
#
# Each part of the project brings its own rules in mk/*.mk and adds its
# Debian packages to APT_PACKAGES and its test target to TEST_TARGETS.

SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
APT_PACKAGES :=
TEST_TARGETS :=
RUN_TARGETS :=

.PHONY: all deps test run serve bench fuzz clean
all: test

include $(sort $(wildcard mk/*.mk))

test: $(TEST_TARGETS)
	@echo "Todas las pruebas han pasado."

run: $(RUN_TARGETS)

clean:
	rm -rf $(BUILD) dist

# The two set-up commands: `make run` installs what is missing, builds and starts Stow.it;
# `make test` installs what is missing (test tools too), builds and runs every test.
BUILD ?= build
JOBS ?= 2

.PHONY: run test build setup setup-tests format

run: setup build
	$(BUILD)/bin/StowIt

test: setup-tests build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

setup:
	./scripts/setup.sh

setup-tests:
	WITH_TESTS=1 ./scripts/setup.sh

# Lays the sources out as .clang-format says (clang-format from Debian's clang-format package).
format:
	find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

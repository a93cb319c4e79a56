# The clang release that the fuzz build uses: scripts/deps.sh installs it and fuzz/run.sh
# compiles with it. Sourced by both.
# shellcheck shell=bash
COBBLEBY_CLANG_VERSION=14

#!/usr/bin/env bash
# Checks that every tracked C++ source follows .clang-format; prints the offenders and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
echo "format: every tracked source follows .clang-format"

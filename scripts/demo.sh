#!/usr/bin/env bash
# Installs what is missing, builds, and starts Keyvane.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
exec build/release/bin/keyvane

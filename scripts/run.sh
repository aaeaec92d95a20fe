#!/usr/bin/env bash
# Set up, build and start MORV Tools.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$root/build/app/morv-tools"

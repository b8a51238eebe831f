#!/usr/bin/env bash
# Sets up and builds everything, then runs the software on simulated sensors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build/default/tests/sensor/sensor_tests --gtest_brief=1

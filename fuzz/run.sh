#!/usr/bin/env bash
# Runs every fuzz target of a build made with -DZENTRIO_FUZZ=ON for a while each, seeded with
# the project's test data. Fails on the first target that finds a fault; the input that broke
# it is left in the build folder (crash-*, timeout-*, oom-*).
# Usage: fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-15}
declare -A seeds=(
  [fuzz_settings_document]="$root/tests/settings/data $root/fuzz/seeds/settings"
  [fuzz_registry_store]="$root/fuzz/seeds/registry"
  [fuzz_language_file]="$root/resources/Lang $root/fuzz/seeds/language"
  [fuzz_path_configuration]="$root/fuzz/seeds/paths"
  [fuzz_options_file]="$root/fuzz/seeds/options"
  [fuzz_profiles_file]="$root/tests/settings/data $root/fuzz/seeds/profiles"
  [fuzz_instance_channel]="$root/fuzz/seeds/channel"
)
work=$build/fuzz-run
mkdir -p "$work"
for target in "${!seeds[@]}"; do
  corpus=$work/$target
  mkdir -p "$corpus"
  existing=()
  for dir in ${seeds[$target]}; do [ -d "$dir" ] && existing+=("$dir"); done
  echo "== $target: ${seconds}s"
  # New inputs go to the first folder; the seed folders are only read. Files the targets
  # write (and the registry they use) stay in this build's folder.
  if ! (cd "$work" && TMPDIR=$work nice "$build/bin/$target" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    "$corpus" "${existing[@]}" >"$work/$target.log" 2>&1); then
    tail -n 60 "$work/$target.log"
    echo "$target found a fault; the input is in $work"
    exit 1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$target.log" || true
done

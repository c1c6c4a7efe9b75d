#!/usr/bin/env bash
# Static analysis of the project's own code: clang-tidy (.clang-tidy) over
# src/, tools/, tests/, fuzz/ and bench/, cppcheck over all but tests/, both
# from the compile database of ./check's tree build/. Qt's headers and the
# code moc generates are not analysed. Fails on any finding.
#
#   scripts/analyze.sh            both
#   scripts/analyze.sh tidy       clang-tidy only
#   scripts/analyze.sh cppcheck   cppcheck only
set -euo pipefail
source "$(dirname "$0")/common.sh"

zr57_install "${ZR57_ANALYSIS_PACKAGES[@]}"

what="${1:-all}"
jobs="$(nproc)"
build="$ZR57_ROOT/build"

# The sources need the tree configured and moc's output generated, as ./check
# leaves it; quick when ./check has run.
zr57_build "$build" -DCMAKE_BUILD_TYPE=Debug -DZR57_WERROR=ON

# A compile database of the project's own sources, each once (the fuzz
# targets compile some sources a second time).
db="$ZR57_ROOT/build-analysis"
mkdir -p "$db/cppcheck"
python3 - "$build/compile_commands.json" "$db" "$ZR57_ROOT" <<'PY'
import json, re, sys
entries, db, root = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
own = tuple(f"{root}/{folder}/" for folder in ("src", "tools", "tests", "fuzz", "bench"))
seen, kept = set(), []
for entry in entries:
    if entry["file"].startswith(own) and entry["file"] not in seen:
        seen.add(entry["file"])
        kept.append(entry)
json.dump(kept, open(f"{db}/compile_commands.json", "w"), indent=1)
# cppcheck reads no Qt headers (--library=qt stands in for them), and so
# no moc output either. It leaves out the tests: without Qt it cannot follow
# them (a record the window reads through a reference, a counter a box's
# event loop moves on), and what it reports there is nearly all false.
# clang-tidy, which sees everything, covers them.
kept = [entry for entry in kept if not entry["file"].startswith(f"{root}/tests/")]
for entry in kept:
    entry["command"] = re.sub(r" -I\S*_autogen/include", "", entry["command"])
json.dump(kept, open(f"{db}/cppcheck/compile_commands.json", "w"), indent=1)
PY

status=0
own_headers="^$ZR57_ROOT/(src|tools|tests|fuzz|bench)/"

if [ "$what" = all ] || [ "$what" = tidy ]; then
  echo "zr57: clang-tidy"
  start=$SECONDS
  if ! run-clang-tidy -p "$db" -j "$jobs" -quiet -header-filter="$own_headers" >"$db/clang-tidy.log" 2>&1; then
    status=1
    # The diagnostics, without command lines and statistics.
    grep -E '(warning|error): ' "$db/clang-tidy.log" | sort -u || true
    echo "zr57: the whole output is in $db/clang-tidy.log"
  fi
  echo "zr57: clang-tidy took $((SECONDS - start))s"
fi

if [ "$what" = all ] || [ "$what" = cppcheck ]; then
  echo "zr57: cppcheck"
  start=$SECONDS
  cppcheck --project="$db/cppcheck/compile_commands.json" --std=c++20 --library=qt -j "$jobs" \
    --enable=warning,style,performance,portability --inline-suppr \
    --suppressions-list="$ZR57_ROOT/.cppcheck-suppressions" \
    --config-exclude=/usr/include --suppress='*:/usr/include/*' \
    --cppcheck-build-dir="$db/cppcheck" --error-exitcode=1 --quiet \
    --template='{file}:{line}:{column}: {severity}: {message} [{id}]' || status=1
  echo "zr57: cppcheck took $((SECONDS - start))s"
fi

if [ "$status" -ne 0 ]; then
  echo "zr57: static analysis found problems" >&2
  exit 1
fi
echo "zr57: static analysis clean"

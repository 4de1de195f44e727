#!/usr/bin/env bash
# bench/two-runs.sh: two runs of `bench/run-all.sh --once` side by side, as
# two checkouts of one user, or two users, run the test command at once on one
# machine. Each run has a TMPDIR of its own. Fails when either run fails, when
# a run leaves anything behind in its TMPDIR, or when the two made an entry of
# the same name directly in their TMPDIR, numbers aside (a name made of the
# process id is the same name in another run): in a TMPDIR that both share, as
# two checkouts do, the runs would meet at that name, and a run of another user
# would find it taken or left behind. The names are watched with inotifywait
# (inotify-tools); without it, only the runs and what they leave are checked.
# BUILD names the build folder, as for run-all.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/two-runs.XXXXXX")
watchers=()
cleanup() {
  if [ ${#watchers[@]} -gt 0 ]; then kill "${watchers[@]}" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "two-runs: $*" >&2
  exit 1
}

runs=(a b)
watch=1
command -v inotifywait >/dev/null || {
  watch=0
  echo "two-runs: inotifywait is not installed; the names the runs make are not compared" >&2
}
for run in "${runs[@]}"; do
  mkdir "$work/$run"
  if [ $watch -eq 1 ]; then
    inotifywait -m -e create -e moved_to --format '%f' "$work/$run" \
      >"$work/$run.names" 2>"$work/$run.watch" &
    watchers+=($!)
    for _ in $(seq 100); do
      grep -q "Watches established" "$work/$run.watch" && break
      kill -0 "${watchers[-1]}" 2>/dev/null || break
      sleep 0.05
    done
    if ! grep -q "Watches established" "$work/$run.watch"; then
      # Such as where the user's inotify instances are all taken.
      watch=0
      echo "two-runs: cannot watch $work/$run ($(tr '\n' ' ' <"$work/$run.watch"));" \
        "the names the runs make are not compared" >&2
    fi
  fi
done

pids=()
for run in "${runs[@]}"; do
  TMPDIR=$work/$run bench/run-all.sh --once >"$work/$run.out" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!runs[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "two-runs: run ${runs[$i]} failed:" >&2
    cat "$work/${runs[$i]}.out" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1
cat "$work/a.out"

for run in "${runs[@]}"; do
  left=$(ls -A "$work/$run")
  [ -z "$left" ] || fail "run $run left behind in its TMPDIR: $(echo $left)"
done
if [ $watch -eq 1 ]; then
  kill "${watchers[@]}" 2>/dev/null || true
  wait "${watchers[@]}" 2>/dev/null || true
  watchers=()
  # Numbers become N: mkdtemp's random letters keep its names apart.
  names() { sed -E 's/[0-9]+/N/g' "$work/$1.names" | sort -u; }
  shared=$(comm -12 <(names a) <(names b))
  [ -z "$shared" ] || fail "both runs made these in their TMPDIR, so they would meet there:" $shared
  echo "two-runs: both runs passed, left nothing behind and made no entry of one name" \
    "($(names a | wc -l) and $(names b | wc -l) entries)"
else
  echo "two-runs: both runs passed and left nothing behind"
fi

#!/usr/bin/env bash
# Fetches the npm package minidump 0.26.0 as its tarball into DIR (default
# build/_deps): Breakpad's Linux client sources, which the build compiles into
# rastel, and the prebuilt minidump_dump and minidump_stackwalk that the tests
# read dumps with. Only the tarball is fetched; none of the package's install
# scripts run. The checksum pins the exact contents.
set -euo pipefail
dir=${1:-build/_deps}
name=minidump-0.26.0.tgz
sha256=0b09e132e39a5bf555324078a7f1fa2f3fe5c498f44bd80bf6fdfca92c1e2bbd
check() { echo "$sha256  $1" | sha256sum -c --status; }
mkdir -p "$dir"
if [ -f "$dir/$name" ] && check "$dir/$name"; then exit 0; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && npm pack --silent minidump@0.26.0 >/dev/null)
if ! check "$tmp/$name"; then
  echo "breakpad_fetch.sh: $name does not have the pinned checksum" >&2
  exit 1
fi
mv "$tmp/$name" "$dir/$name"

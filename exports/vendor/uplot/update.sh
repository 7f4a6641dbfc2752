#!/usr/bin/env bash
# Replaces the embedded uPlot by another version of its npm package: update.sh 1.6.32
set -euo pipefail
version="${1:?usage: update.sh VERSION}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "uplot@$version" >/dev/null && tar xzf "uplot-$version.tgz")
cp "$work/package/dist/uPlot.iife.min.js" "$work/package/dist/uPlot.min.css" \
   "$work/package/LICENSE" "$here/"
sha256sum "$here/uPlot.iife.min.js" "$here/uPlot.min.css"
echo "uPlot $version copied; update the version and checksums in README.md"

#!/usr/bin/env bash
# Builds the Debian package from a Release tree and checks it as a
# distribution would: lintian reports no error and no warning, the desktop
# entry and the AppStream metainfo validate. Prints the package's path.
# Exits 77 (skipped) when a checking tool is missing; scripts/deps.sh
# installs them.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}

for tool in cpack dpkg-deb dpkg-shlibdeps objcopy file lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (run scripts/deps.sh)"
    exit 77
  fi
done

# -O2, as Debian builds its packages (CMake's Release default is -O3).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DQUELLON_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/quellon-online_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quellon-online_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb" | awk '{print $1, $6}'

echo "lintian:"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
echo "desktop-file-validate:"
desktop-file-validate "$contents"/usr/share/applications/quellon-online.desktop
echo "appstreamcli validate:"
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
file "$contents"/usr/bin/quellon-online
echo "PASSED"

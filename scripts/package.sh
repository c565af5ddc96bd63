#!/usr/bin/env bash
# Builds the two Debian packages (quellon-online, the window, and
# quellon-onlined, the headless service) from a Release tree (BUILD_DIR's own
# if it has one, else a new one made there) and checks them
# as a distribution would: lintian reports no error and no warning, the
# desktop entry, the AppStream metainfo and the systemd units validate, and
# the service's package pulls in no GUI library, font or translation.
# Prints the packages' paths.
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

if [ -f "$build/CMakeCache.txt" ]; then
  # A tree that is there already (scripts/test.sh gives the test preset's,
  # which is optimised as the packages are) is packaged as it is built.
  grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" || {
    echo "FAILED: $build is not a Release build tree"
    exit 1
  }
else
  # -O2, as Debian builds its packages (CMake's Release default is -O3).
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DQUELLON_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build"
rm -f "$build"/quellon-online*_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
window=$(ls "$build"/quellon-online_*.deb)
service=$(ls "$build"/quellon-onlined_*.deb)
for deb in "$window" "$service"; do
  echo "package: $deb"
  dpkg-deb --field "$deb"
  dpkg-deb --contents "$deb" | awk '{print $1, $6}'
done

echo "lintian:"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$window" "$service"

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$window" "$contents/window"
dpkg-deb -x "$service" "$contents/service"
echo "desktop-file-validate:"
desktop-file-validate "$contents"/window/usr/share/applications/quellon-online.desktop
echo "appstreamcli validate:"
appstreamcli validate --no-net "$contents"/window/usr/share/metainfo/*.metainfo.xml
file "$contents"/window/usr/bin/quellon-online "$contents"/service/usr/bin/quellon-onlined

# The service's package: no GUI library linked, none of the window's run-time
# packages among its dependencies.
depends=$(dpkg-deb --field "$service" Depends)
if ldd "$contents"/service/usr/bin/quellon-onlined | grep -E 'libQt6(Gui|Widgets)|libX11|libxcb'; then
  echo "FAILED: quellon-onlined links a GUI library"
  exit 1
fi
if grep -E 'libqt6gui|libqt6widgets|qt6-qpa-plugins|fonts-|translations' <<<"$depends"; then
  echo "FAILED: quellon-onlined depends on the window's packages: $depends"
  exit 1
fi
if command -v systemd-analyze >/dev/null; then
  echo "systemd-analyze verify:"
  # An instance of each template, with the program where the unit expects it.
  instance() {
    sed "s|/usr/bin/quellon-onlined|$contents/service/usr/bin/quellon-onlined|" "$1" \
      >"$contents/units/$(basename "$1" .service)demo.service"
  }
  mkdir -p "$contents/units" "$contents/runtime"
  chmod 0700 "$contents/runtime"
  for unit in "$contents"/service/usr/lib/systemd/user/*@.service; do instance "$unit"; done
  XDG_RUNTIME_DIR=$contents/runtime systemd-analyze --user --man=no verify "$contents"/units/*.service
  rm "$contents"/units/*.service
  instance "$contents"/service/usr/share/doc/quellon-onlined/examples/quellon-onlined-system@.service
  # With its example credentials in use: systemd must take every credential name.
  sed -i 's/^#LoadCredentialEncrypted=/LoadCredentialEncrypted=/' "$contents"/units/*.service
  systemd-analyze --man=no verify "$contents"/units/*.service 2>&1 | tee "$contents/units/verify.log"
  if grep -q "not valid" "$contents/units/verify.log"; then
    echo "FAILED: systemd-analyze refuses a credential name of the example unit"
    exit 1
  fi
fi

# What each package brings onto a machine: the installed size of its whole
# dependency set, down to the C library (the first alternative of each).
dependency_set() {
  dpkg-deb --field "$1" Depends | tr ',' '\n' | sed -E 's/\|.*//; s/\(.*\)//; s/ //g' | grep . \
    | xargs apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
      --no-enhances 2>/dev/null | grep -v -e '^ ' -e '^<' | sort -u
}
for deb in "$window" "$service"; do
  set_of=$(dependency_set "$deb")
  size=$(xargs apt-cache show --no-all-versions <<<"$set_of" 2>/dev/null | awk '/^Installed-Size:/ { s += $2 } END { print s }')
  echo "dependency set of $(basename "$deb"): $(wc -l <<<"$set_of") packages, ${size} KiB installed"
done
echo "PASSED"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from a finished build and checks what it holds, what it
# depends on, and that its files work as installed. Needs no root.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/tabulift_*.deb)

fail() { echo "FAIL: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/tabulift ./usr/bin/tabulift-cli ./usr/bin/tabulift-reader \
            ./usr/share/applications/tabulift.desktop \
            ./usr/share/icons/hicolor/16x16/apps/tabulift.png \
            ./usr/share/icons/hicolor/256x256/apps/tabulift.png \
            ./usr/share/metainfo/org.hymnora.tabulift.metainfo.xml \
            ./usr/share/doc/tabulift/copyright \
            ./usr/share/man/man1/tabulift.1.gz ./usr/share/man/man1/tabulift-cli.1.gz; do
  grep -q " $path\$" <<<"$contents" || fail "$path is not in the package"
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libmdb3 libsqlite3-0 fonts-liberation2; do
  grep -q "\b$package\b" <<<"$depends" || fail "the package does not depend on $package: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/tabulift.desktop" ||
  fail "the desktop entry does not validate"
"$root/usr/bin/tabulift-cli" --help | grep -q "tabulift-cli convert" ||
  fail "the installed tabulift-cli does not explain itself"
"$root/usr/bin/tabulift-cli" tables "$root"/usr/share/doc/*/examples/lieder.mdb | grep -qx Lieder ||
  fail "the installed tabulift-cli does not read through the installed tabulift-reader"
MANWIDTH=80 man -l "$root/usr/share/man/man1/tabulift-cli.1.gz" 2>/dev/null | grep -q "EXIT-STATUS" ||
  fail "the manual page does not render"

# Debian's own checks, where they are installed (./test.sh installs them).
checked="contents, dependencies, desktop entry, manual page"
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" || fail "lintian finds errors or warnings"
  checked+=", lintian"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.hymnora.tabulift.metainfo.xml" ||
    fail "the AppStream metadata does not validate"
  checked+=", AppStream"
fi
echo "package $(basename "$deb"): $checked fine"

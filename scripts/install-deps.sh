#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing,
# and generates the Czech locale the program and its tests run in.
set -e
PACKAGES="build-essential cmake ninja-build pkg-config libwxgtk3.2-dev wx3.2-i18n libgtest-dev
gettext locales xvfb xauth desktop-file-utils appstream shared-mime-info libglib2.0-bin librsvg2-bin groff-base
clang libclang-rt-dev time xclip xdotool libserd-dev libraptor2-dev raptor2-utils python3-rdflib git openbox libx11-dev
libyaz-dev libxml2-dev libicu-dev yaz idzebra-2.0 libmarc-record-perl debhelper dpkg-dev lintian man-db xdg-utils strace"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
# One query for all: each call of dpkg-query costs a noticeable moment.
INSTALLED=$(dpkg-query -W -f='${Package} ${Status}\n' $PACKAGES 2>/dev/null | awk '/install ok installed/ {print $1}')
MISSING=""
for p in $PACKAGES; do
    echo "$INSTALLED" | grep -qx "$p" || MISSING="$MISSING $p"
done
if [ -n "$MISSING" ]; then
    echo "Installing:$MISSING"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $MISSING
fi

# locale -a names it "cs_CZ.utf8".
if ! locale -a 2>/dev/null | grep -qix 'cs_CZ\.utf-\?8'; then
    echo "Generating the locale cs_CZ.UTF-8"
    if grep -q '^# *cs_CZ\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        $SUDO sed -i 's/^# *\(cs_CZ\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo "cs_CZ.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
fi

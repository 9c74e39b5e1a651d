#!/bin/sh
# Builds the Debian packages kzv and kzvtool (scripts/build-deb.sh), checks
# them with lintian, installs them with apt-get as a user would, checks what
# they installed, then purges them and checks that nothing of theirs is
# left. Runs as root and changes this machine's system: the packages are
# purged again whatever happens; kzv or kzvtool installed before is refused.
#     tests/package/check-packages.sh [--no-build]   (--no-build: the
#     packages already in build-deb/)
set -u
cd "$(dirname "$0")/../.."
top=$(pwd)
fail=0
problem() { echo "FAIL: $*"; fail=1; }
installed() { dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qvx 'not-installed'; }

if [ "$(id -u)" -ne 0 ]; then
    echo "check-packages: installs packages, run it as root" >&2
    exit 2
fi
for package in kzv kzvtool; do
    if installed $package; then
        echo "check-packages: $package is installed already; purge it first (apt-get purge $package)" >&2
        exit 2
    fi
done

if [ "${1:-}" != --no-build ]; then
    scripts/build-deb.sh || { echo "FAIL: scripts/build-deb.sh"; exit 1; }
fi
version=$(dpkg-parsechangelog -SVersion)
arch=$(dpkg --print-architecture)
kzv_deb=$top/build-deb/kzv_${version}_$arch.deb
tool_deb=$top/build-deb/kzvtool_${version}_$arch.deb
for deb in "$kzv_deb" "$tool_deb"; do
    [ -s "$deb" ] || { echo "FAIL: no $deb"; exit 1; }
done
[ "$(ls "$top"/build-deb/*.deb | wc -l)" -eq 2 ] || problem "build-deb/ holds other packages: $(ls "$top"/build-deb/*.deb)"

# Lintian: no error and no warning.
lintian --fail-on error,warning "$kzv_deb" "$tool_deb" || problem "lintian"

# From here on the system holds the packages: purge them whatever happens.
work=$(mktemp -d)
cleanup() {
    for package in kzv kzvtool; do
        if installed $package; then
            DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $package >/dev/null 2>&1 ||
                dpkg --purge $package >/dev/null 2>&1
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# No hand-written maintainer script, and none that updates the desktop, MIME
# or icon databases: the triggers of desktop-file-utils, shared-mime-info and
# GTK do that.
for script in preinst postinst prerm postrm; do
    [ -e "debian/$script" ] || [ -n "$(ls debian/*.$script 2>/dev/null)" ] &&
        problem "debian/ holds a hand-written $script"
    for deb in "$kzv_deb" "$tool_deb"; do
        dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - "./$script" 2>/dev/null |
            grep 'update-desktop-database\|update-mime-database\|gtk-update-icon-cache' &&
            problem "$(basename "$deb")'s $script updates a database itself"
    done
done

install_packages() {
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$kzv_deb" "$tool_deb" \
        >"$work/apt.log" 2>&1
}
if ! install_packages; then
    # Dependencies the machine's package lists do not know yet.
    apt-get update -qq >/dev/null 2>&1
    install_packages || { cat "$work/apt.log"; echo "FAIL: apt-get install"; exit 1; }
fi
for package in kzv kzvtool; do
    [ "$(dpkg-query -W -f='${db:Status-Status} ${Version}' $package)" = "installed $version" ] ||
        problem "$package $version is not installed"
    dpkg-query -L $package >"$work/$package.files"
done
grep -qx /usr/bin/kzv "$work/kzv.files" || problem "kzv does not hold /usr/bin/kzv"
grep -qx /usr/bin/kzvtool "$work/kzvtool.files" || problem "kzvtool does not hold /usr/bin/kzvtool"
grep -q '^/usr/bin/kzv$\|/locale/\|/applications/\|/icons/\|/mime/\|/metainfo/\|/kzv\.1' "$work/kzvtool.files" &&
    problem "kzvtool holds the editor's files: $(grep '/usr/bin/kzv$\|/locale/\|/applications/\|/icons/\|/mime/\|/metainfo/\|/kzv\.1' "$work/kzvtool.files")"

# The programs: kzvtool gives the packages' version and checks a thesaurus.
[ "$(kzvtool --version)" = "kzvtool $version" ] || problem "kzvtool --version: $(kzvtool --version 2>&1)"
printf '^_\305\230eka^cRiver\r\n^_\305\230eka^cStream\r\n' >"$work/duplicates.kzv"
kzvtool check "$work/duplicates.kzv" >"$work/check.out" 2>&1
status=$?
[ $status -eq 1 ] && grep -qx "$work/duplicates.kzv:1: duplicate Czech label: Řeka" "$work/check.out" ||
    problem "kzvtool check on duplicates gave status $status: $(cat "$work/check.out")"
kzvtool check examples/sample.kzv >"$work/sample.out" 2>&1
status=$?
[ $status -le 1 ] && ! grep -q 'cannot\|kzvtool:' "$work/sample.out" ||
    problem "kzvtool check examples/sample.kzv gave status $status: $(cat "$work/sample.out")"

# The libraries loaded on first use: each is a dependency of both packages,
# found here from the sonames the installed program holds, and loads.
sonames=$(strings /usr/bin/kzvtool | grep -x 'lib\(yaz\|raptor2\)\.so\.[0-9][0-9.]*' | sort -u)
[ "$(echo "$sonames" | wc -w)" -eq 2 ] || problem "kzvtool names no yaz and raptor sonames: $sonames"
for soname in $sonames; do
    path=$(ldconfig -p | awk -v s="$soname" '$1 == s { print $NF; exit }')
    owner=$(dpkg-query -S "$(readlink -f "$path")" 2>/dev/null | sed -n '1s/:.*//p')
    [ -n "$owner" ] || { problem "no package holds $soname"; continue; }
    for package in kzv kzvtool; do
        dpkg-query -W -f='${Depends}\n' $package | tr ',' '\n' | grep -q "^ *$owner\( \|$\)" ||
            problem "$package does not depend on $owner ($soname)"
    done
done
# raptor reads RDF/XML, yaz MARC-8 records.
cat >"$work/in.rdf" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns:skos="http://www.w3.org/2004/02/skos/core#">
  <skos:Concept rdf:about="http://example.org/v/1">
    <skos:prefLabel xml:lang="cs">Voda</skos:prefLabel>
    <skos:prefLabel xml:lang="en">Water</skos:prefLabel>
  </skos:Concept>
</rdf:RDF>
EOF
kzvtool import "$work/in.rdf" >"$work/rdf.kzv" 2>"$work/rdf.err" && grep -q '^^_Voda^cWater' "$work/rdf.kzv" ||
    problem "kzvtool import of RDF/XML: $(cat "$work/rdf.err")"
printf '^_Voda^cWater\r\n' >"$work/ascii.kzv"
kzvtool marc "$work/ascii.kzv" -o "$work/utf8.mrc" 2>"$work/marc.err" || problem "kzvtool marc: $(cat "$work/marc.err")"
# Leader position 9 blank: the same record in MARC-8, which is ASCII here.
{ head -c 9 "$work/utf8.mrc"; printf ' '; tail -c +11 "$work/utf8.mrc"; } >"$work/marc8.mrc"
kzvtool import "$work/marc8.mrc" >"$work/marc8.kzv" 2>"$work/marc8.err" && grep -q '^^_Voda^cWater' "$work/marc8.kzv" ||
    problem "kzvtool import of a MARC-8 record: $(cat "$work/marc8.err")"

# kzvtool pulls in no GUI library: not by its dependencies, at any depth,
# and not by what the installed binary loads.
gui='gtk\|gdk\|libx11\|libxcb\|libxext\|libxrender\|libxi6\|libxrandr\|wayland\|cairo\|pango\|libgl1\|libegl\|libepoxy\|libsm6\|libice6\|wxgtk\|wx_gtk\|libnotify\|webkit\|gstreamer\|libsdl\|libqt'
dpkg-query -W -f='${Depends}\n' kzvtool >"$work/tool.depends"
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances \
    kzvtool 2>/dev/null | grep -v '^ ' >"$work/tool.closure"
[ -s "$work/tool.closure" ] || problem "apt-cache gives no dependencies of kzvtool"
grep -i "$gui" "$work/tool.depends" "$work/tool.closure" && problem "kzvtool's dependencies name a GUI library"
ldd /usr/bin/kzvtool >"$work/tool.ldd" 2>&1 || problem "ldd /usr/bin/kzvtool: $(cat "$work/tool.ldd")"
grep -q 'libwx_baseu' "$work/tool.ldd" || problem "kzvtool does not link wxBase: $(cat "$work/tool.ldd")"
grep -i "$gui" "$work/tool.ldd" && problem "kzvtool links a GUI library"
# The pattern does find the GUI libraries where there are some.
dpkg-query -W -f='${Depends}\n' kzv | grep -qi "$gui" || problem "the GUI pattern finds nothing in kzv's dependencies"

# The editor: a window under a virtual display with the packages' version in
# its title; in Czech it reads the installed catalog.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v strace >/dev/null; then
    mkdir -p "$work/home"
    cat >"$work/window.sh" <<'EOF'
#!/bin/sh
strace -f -e trace=openat -o "$2" kzv &
tracer=$!
window=$(timeout 30 xdotool search --sync --name "^$1\$" | head -n 1)
status=1
if [ -n "$window" ]; then
    status=0
    kill "$(xdotool getwindowpid "$window")"
else
    kill $tracer
fi
wait $tracer 2>/dev/null
exit $status
EOF
    HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data LANG=cs_CZ.UTF-8 \
        NO_AT_BRIDGE=1 timeout 90 xvfb-run -a sh "$work/window.sh" "KZV Manager $version" "$work/kzv.trace" ||
        problem "the installed kzv showed no window 'KZV Manager $version'"
    grep -q '"/usr/share/locale/cs/LC_MESSAGES/kzv\.mo", O_RDONLY.* = [0-9]' "$work/kzv.trace" ||
        problem "kzv read no /usr/share/locale/cs/LC_MESSAGES/kzv.mo: $(grep 'kzv\.mo' "$work/kzv.trace")"
else
    problem "xvfb-run, xdotool or strace missing: scripts/install-deps.sh installs them"
fi

# Manual pages, desktop entry, metainfo, icon, file type; the databases the
# triggers updated name the type and the editor that opens it.
id=cz.kzv.Manager
type=application/x-kzv-thesaurus
for page in kzv kzvtool; do
    man -w $page >/dev/null 2>&1 || problem "man -w $page finds no manual page"
done
man -w kzv | grep -q '^/usr/share/man/man1/kzv\.1\.gz$' || problem "kzv's page is $(man -w kzv 2>&1)"
desktop-file-validate /usr/share/applications/$id.desktop || problem "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml >"$work/appstream.out" 2>&1 ||
    problem "appstreamcli validate: $(cat "$work/appstream.out")"
[ -s /usr/share/icons/hicolor/scalable/apps/$id.svg ] || problem "no scalable icon"
[ -s /usr/share/locale/cs/LC_MESSAGES/kzv.mo ] || problem "no Czech catalog"
[ -s /usr/share/mime/packages/$id.xml ] || problem "no file type in /usr/share/mime/packages"
[ -s /usr/share/mime/application/x-kzv-thesaurus.xml ] || problem "the MIME database was not updated"
grep -q "^$type=.*$id\.desktop" /usr/share/applications/mimeinfo.cache 2>/dev/null ||
    problem "the desktop database names no $id.desktop for $type"
found=$(XDG_CURRENT_DESKTOP= xdg-mime query default $type)
[ "$found" = "$id.desktop" ] || problem "xdg-mime query default $type gives '$found'"
cp examples/sample.kzv "$work/sample.kzv"
cp examples/sample.kzv "$work/sample-without-name"
for file in sample.kzv sample-without-name; do
    found=$(gio info -a standard::content-type "$work/$file" 2>/dev/null | sed -n 's/^ *standard::content-type: //p')
    [ "$found" = "$type" ] || problem "$file is taken for '$found', not $type"
done

# Purge: no file of theirs is left, no folder that only they had, and the
# databases forget the type again.
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kzv kzvtool >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log"; problem "apt-get purge"; }
for package in kzv kzvtool; do
    installed $package && problem "$package is still installed"
    [ -n "$(ls /var/lib/dpkg/info/$package.* /var/lib/dpkg/info/$package:* 2>/dev/null)" ] &&
        problem "dpkg still holds files about $package"
    while read -r path; do
        [ "$path" = /. ] && continue
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            dpkg-query -S "$path" >/dev/null 2>&1 || problem "left behind: folder $path"
        elif [ -e "$path" ] || [ -L "$path" ]; then
            problem "left behind: $path"
        fi
    done <"$work/$package.files"
done
[ -e /usr/share/mime/application/x-kzv-thesaurus.xml ] && problem "the MIME database still knows $type"
grep -q "$id\.desktop" /usr/share/applications/mimeinfo.cache 2>/dev/null &&
    problem "the desktop database still names $id.desktop"

[ $fail -eq 0 ] && echo "1 passed, 0 failed: packages kzv and kzvtool $version"
exit $fail

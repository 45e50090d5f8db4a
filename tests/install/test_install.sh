#!/usr/bin/env bash
# Installs the build into a scratch root as the package would (cmake --install with DESTDIR),
# then checks what landed: the file list, the desktop entry and metainfo against their
# validators, the man pages, the completions, the Debian package against lintian (where it is
# installed), and the installed programs run with a fresh home: --version and --help without a
# display, a verb without a runtime folder, the first run's configuration under
# XDG_CONFIG_HOME, and a portable copy that keeps its configuration beside itself.
# Usage: test_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source_dir=$2
root=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (Debian package $2)"; }
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need lexgrog man-db

stage=$root/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
id=org.kx7300.Viewer

expected=(
    bin/vKX7300 bin/kx7300-sim
    share/vKX7300/vKX7300.ini share/vKX7300/vKX7300panel.jpg share/vKX7300/vKX7300panel.bmp
    share/vKX7300/vKX7300lcd.PB2 share/vKX7300/vKX7300key.PB2 share/vKX7300/docs/index.html
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml
    share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/48x48/apps/$id.png
    share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/vKX7300.1.gz share/man/man1/kx7300-sim.1.gz
    share/bash-completion/completions/vKX7300 share/bash-completion/completions/kx7300-sim
    share/doc/vkx7300/copyright share/doc/vkx7300/changelog.gz
)
for file in "${expected[@]}"; do
    [[ -f $usr/$file ]] || fail "not installed: /usr/$file"
done
# Nothing of the build folder's own (tests, benchmarks, the artwork tool) is installed.
extra=$(ls "$usr/bin" | grep -vxE 'vKX7300|kx7300-sim' || true)
[[ -z $extra ]] || fail "unexpected programs installed: $extra"
cmp -s "$usr/share/vKX7300/vKX7300.ini" "$source_dir/data/vKX7300.ini" ||
    fail "the installed default configuration is not the one in data/"

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop entry not valid"
grep -qx 'Categories=Utility;Electronics;' "$usr/share/applications/$id.desktop" || fail "desktop categories"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "desktop icon name"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "metainfo not valid: $(appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml")"

for page in vKX7300 kx7300-sim; do
    man_file=$usr/share/man/man1/$page.1.gz
    lexgrog "$man_file" >/dev/null || fail "$page.1: no whatis entry"
    warnings=$(MANWIDTH=80 man --warnings -l "$man_file" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$page.1: $warnings"
done

# Debian's own checker finds nothing to say of the package (notes aside).
if command -v lintian >/dev/null; then
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$root/cpack" \
        -D CPACK_OUTPUT_FILE_PREFIX="$root/cpack/out" >/dev/null || fail "cpack could not make the package"
    status=0
    findings=$(lintian --fail-on error,warning "$root"/cpack/out/*.deb 2>&1) || status=$?
    findings=$(grep -v '^running with root' <<<"$findings" || true)
    [[ $status -eq 0 && -z $findings ]] || fail "lintian: $findings"
else
    echo "lintian is not installed (Debian package lintian): the package is not checked"
fi

# A fresh user: no configuration yet, no display.
export HOME=$root/home XDG_CONFIG_HOME=$root/config
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
version=$("$usr/bin/vKX7300" --version) || fail "vKX7300 --version failed"
[[ $version == *"$(sed -n 's/^project(KX7300Viewer VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"* ]] ||
    fail "vKX7300 --version printed: $version"
help=$("$usr/bin/vKX7300" --help) || fail "vKX7300 --help failed"
[[ $help == *--config* ]] || fail "vKX7300 --help printed: $help"
help=$("$usr/bin/kx7300-sim" --help) || fail "kx7300-sim --help failed"
[[ $help == *--pty* ]] || fail "kx7300-sim --help printed: $help"
[[ ! -e $XDG_CONFIG_HOME ]] || fail "--version and --help wrote a configuration"

# A verb from a login without a display or a runtime folder prints nothing of the platform;
# the configuration it names, new, is made from the installed default.
printf 'BUZ1\r\n' >"$root/one.qis"
mkdir -p "$root/tmp"
noise=$(env -u XDG_RUNTIME_DIR TMPDIR="$root/tmp" "$usr/bin/vKX7300" --config "$root/mine/viewer.ini" \
    --report "$root/one.qis" 2>&1 >/dev/null) || fail "vKX7300 --report failed: $noise"
[[ -z $noise ]] || fail "vKX7300 --report printed on standard error: $noise"
cmp -s "$root/mine/viewer.ini" "$usr/share/vKX7300/vKX7300.ini" ||
    fail "the new configuration named by --config is not the installed default"

# The man pages describe the options the programs have, each of them and no other.
for page in vKX7300 kx7300-sim; do
    listed=$("$usr/bin/$page" --help | sed -n 's/^  *\(-[^ ].*\)$/\1/p' | sed 's/   *.*//' |
        grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
    described=$(grep '^\*-' "$source_dir/packaging/man/$page.1.scd" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
    for option in $(comm -13 <(echo "$listed") <(echo "$described")); do
        fail "packaging/man/$page.1.scd describes $option, which $page --help does not list"
    done
    for option in $(comm -23 <(echo "$listed") <(echo "$described")); do
        fail "$page --help lists $option, which packaging/man/$page.1.scd does not describe"
    done
done

# The completion reads the installed program's options.
completion=$(
    source "$usr/share/bash-completion/completions/vKX7300"
    complete_line() {
        COMP_LINE=$1 COMP_POINT=${#1}
        read -ra COMP_WORDS <<<"$1"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        "$2"
        echo "${COMPREPLY[*]}"
    }
    complete_line "$usr/bin/vKX7300 --con" _kx7300_viewer
    complete_line "$usr/bin/kx7300-sim --eol cr" _kx7300_sim
)
[[ $completion == $'--config --connect\ncr crlf' ]] || fail "completions: $completion"

# Runs a viewer on the offscreen platform connected to the installed simulator, until the
# simulator has seen its commands: by then the configuration has been found (and made).
run_viewer() {
    local viewer=$1 log=$root/sim$RANDOM
    : >"$log.out" # made here: the background job opens it only once it runs
    : >"$log.err"
    "$usr/bin/kx7300-sim" --tcp 0 --udp off --verbose >>"$log.out" 2>>"$log.err" &
    local sim=$!
    pids+=("$sim")
    local port="" i
    for ((i = 0; i < 200; i++)); do
        port=$(sed -n 's/^tcp .*:\([0-9]*\)$/\1/p' "$log.out")
        [[ -z $port ]] || break
        sleep 0.1
    done
    [[ -n $port ]] || fail "the simulator did not start"
    QT_QPA_PLATFORM=offscreen "$viewer" --connect "tcp:127.0.0.1:$port" >/dev/null 2>&1 &
    local view=$!
    pids+=("$view")
    for ((i = 0; i < 600; i++)); do
        grep -q '^<< ' "$log.err" && break
        kill -0 "$view" 2>/dev/null || fail "$viewer ended early"
        sleep 0.1
    done
    grep -q '^<< ' "$log.err" || fail "$viewer sent nothing to the simulator"
    kill "$view" "$sim"
    wait "$view" "$sim" 2>/dev/null || true
}

run_viewer "$usr/bin/vKX7300"
# The run ends by a signal as a closed window does, writing back what it changed; the copy of
# the default shows by the comment that only the default carries.
grep -q '^; CommsLoggingFile=' "$XDG_CONFIG_HOME/vKX7300/vKX7300.ini" 2>/dev/null ||
    fail "the first installed run did not copy the default to \$XDG_CONFIG_HOME/vKX7300/vKX7300.ini"

# A portable copy: the program with its data files in one writable folder of its own.
portable=$root/portable
mkdir -p "$portable"
cp -r "$usr/bin/vKX7300" "$usr/share/vKX7300/." "$portable/"
export XDG_CONFIG_HOME=$root/config2
run_viewer "$portable/vKX7300"
[[ ! -e $XDG_CONFIG_HOME ]] || fail "the portable copy wrote under XDG_CONFIG_HOME"
[[ -f $portable/vKX7300.ini ]] || fail "the portable copy lost the configuration beside it"
echo "install tree checked"

#!/bin/sh
# Turns an scdoc page into roff without hyphenation (option names such as --dry-run must not
# break at their hyphens), and a gzip copy as Debian installs man pages.
# Usage: render.sh SCDOC SOURCE.scd OUT
set -e
# scdoc first on its own: a page it cannot read fails the build instead of leaving a page cut
# off where the fault is.
"$1" <"$2" >"$3.scdoc"
sed '/^\.TH /a .nh' "$3.scdoc" >"$3.tmp"
rm -f "$3.scdoc"
mv "$3.tmp" "$3"
gzip -9nc "$3" >"$3.gz"

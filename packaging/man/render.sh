#!/bin/sh
# Turns an scdoc page into roff without hyphenation (option names such as --dry-run must not
# break at their hyphens), and a gzip copy as Debian installs man pages.
# Usage: render.sh SCDOC SOURCE.scd OUT
set -e
"$1" <"$2" | sed '/^\.TH /a .nh' >"$3.tmp"
mv "$3.tmp" "$3"
gzip -9nc "$3" >"$3.gz"

# bash completion for vKX7300 (the KX7300 Viewer) and kx7300-sim (its indicator simulator).
# Installed under both names, so either program loads it; the option names are read from the
# program's own --help, so they follow the program.

# The options the program at $1 lists in its --help, read once per program path.
_kx7300_options()
{
    local var="_kx7300_opts_${1//[^A-Za-z0-9]/_}"
    if [[ -z ${!var-} ]]; then
        local list
        list=$("$1" --help 2>/dev/null | sed -n 's/^  *\(-[^ ].*\)$/\1/p' | sed 's/   *.*//' |
            grep -oE -- '--?[A-Za-z0-9][A-Za-z0-9-]*' | grep -v -- '^--help-all$')
        printf -v "$var" '%s' "${list//$'\n'/ }"
    fi
    printf '%s' "${!var}"
}

# The word being completed and the one before it, taken from the line itself: bash splits
# words at ':' (tcp:HOST:PORT), which the options here do not.
_kx7300_words()
{
    local line=${COMP_LINE:0:COMP_POINT}
    _kx_cur=${line##*[[:space:]]}
    local before=${line%"$_kx_cur"}
    before=${before%"${before##*[![:space:]]}"}
    _kx_prev=${before##*[[:space:]]}
}

# Files with one of the extensions given (and folders to walk into).
_kx7300_files()
{
    local ext IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$_kx_cur"))
    for ext in "$@"; do
        COMPREPLY+=($(compgen -f -X "!*.$ext" -- "$_kx_cur"))
    done
}

# Replies as whole words, cut back to what bash takes as the current word.
_kx7300_reply()
{
    COMPREPLY=($(compgen -W "$1" -- "$_kx_cur"))
    if [[ $_kx_cur == *:* && $COMP_WORDBREAKS == *:* ]]; then
        local prefix=${_kx_cur%"${_kx_cur##*:}"} i
        for i in "${!COMPREPLY[@]}"; do
            COMPREPLY[i]=${COMPREPLY[i]#"$prefix"}
        done
    fi
}

_kx7300_viewer()
{
    local _kx_cur _kx_prev
    _kx7300_words
    case $_kx_prev in
    --config) _kx7300_files ini; return ;;
    --targets) _kx7300_files '*'; [[ -z $_kx_cur || $_kx_cur == - ]] && COMPREPLY+=(-); return ;;
    --inventory) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$_kx_cur")); return ;;
    --read-settings | --write-settings | --report | --diff) _kx7300_files qis; return ;;
    --pdf) _kx7300_files pdf; return ;;
    --log) _kx7300_files log; return ;;
    --csv) _kx7300_files csv; [[ -z $_kx_cur || $_kx_cur == - ]] && COMPREPLY+=(-); return ;;
    --backup-cal | --restore-cal) _kx7300_files cal; return ;;
    --rate) _kx7300_reply "auto 10hz 1hz 10s"; return ;;
    --connect)
        if [[ $_kx_cur == serial:* ]]; then
            local port ports=()
            for port in /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/serial/by-id/*; do
                [[ -e $port ]] && ports+=("serial:$port")
            done
            _kx7300_reply "${ports[*]}"
        else
            _kx7300_reply "tcp: serial:"
        fi
        compopt -o nospace 2>/dev/null
        return
        ;;
    --query | --passcode | --duration | --channel | --comment | --wait | --discover-port | --jobs) return ;;
    esac
    [[ $_kx_cur == -* || -z $_kx_cur ]] && _kx7300_reply "$(_kx7300_options "${COMP_WORDS[0]}")"
}

_kx7300_sim()
{
    local _kx_cur _kx_prev
    _kx7300_words
    case $_kx_prev in
    --pty | --state) _kx7300_files '*'; return ;;
    --eol) _kx7300_reply "cr lf crlf etx"; return ;;
    --bind) _kx7300_reply "127.0.0.1 0.0.0.0"; return ;;
    --tcp) _kx7300_reply "2222 0 off"; return ;;
    --udp) _kx7300_reply "2244 off"; return ;;
    --name | --serial | --version | --mac | --hostname | --address | --passcode | --load | --rate | \
        --cal-busy | --cal-error | --reject-rate | --delay | --noise-rate | --drop-after | --seed | \
        --refuse | --garble | --ignore | --close-on | --long-reply | --forget | --stop-stream-after)
        return
        ;;
    esac
    [[ $_kx_cur == -* || -z $_kx_cur ]] && _kx7300_reply "$(_kx7300_options "${COMP_WORDS[0]}")"
}

complete -F _kx7300_viewer vKX7300
complete -F _kx7300_sim kx7300-sim

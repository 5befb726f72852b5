# Bash completion for standwave: the options of a run, a batch and convert, each
# offered until it is given, and file or folder names where one is asked for.
# Needs nothing but bash itself (no bash-completion helpers).

_standwave() {
    local cword=$COMP_CWORD
    local cur=${COMP_WORDS[cword]} prev=${COMP_WORDS[cword - 1]-}
    # With "=" among the word breaks, "--out=d" arrives as "--out" "=" "d".
    if [[ $cur == = ]]; then
        prev=${COMP_WORDS[cword - 1]}
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[cword - 2]-}
    fi

    local batch=0 convert=0 i
    [[ ${COMP_WORDS[1]-} == batch && $cword -gt 1 ]] && batch=1
    [[ ${COMP_WORDS[1]-} == convert && $cword -gt 1 ]] && convert=1
    # After "--" come only the files of a batch or convert.
    for ((i = 1; i < cword; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            ((batch || convert)) && { compopt -o filenames; COMPREPLY=($(compgen -f -- "$cur")); }
            return 0
        fi
    done

    case $prev in
        --distance)
            COMPREPLY=($(compgen -W "auto" -- "$cur"))
            return 0 ;;
        --length | --step | --smooth | --load-reflection | --length-uncertainty | --load-uncertainty | \
            --frequency | --wall-conductivity | --short-minimum | --impedance)
            return 0 ;;
        --axis-toward)
            COMPREPLY=($(compgen -W "generator load" -- "$cur"))
            return 0 ;;
        --detector)
            COMPREPLY=($(compgen -W "linear square" -- "$cur"))
            return 0 ;;
        --csv-dialect)
            COMPREPLY=($(compgen -W "rfc4180 excel-semicolon" -- "$cur"))
            return 0 ;;
        --guide)
            COMPREPLY=($(compgen -W "WR-28 WR-42 WR-62 WR-75 WR-90 WR-112 WR-137 WR-187 WR-284" -- "$cur"))
            return 0 ;;
        --wall)
            COMPREPLY=($(compgen -W "silver copper gold aluminium brass" -- "$cur"))
            return 0 ;;
        --delimiter)
            COMPREPLY=($(compgen -W ", ; tab space" -- "$cur"))
            return 0 ;;
        --decimal)
            COMPREPLY=($(compgen -W ". ," -- "$cur"))
            return 0 ;;
        --column | --title | --unit)
            return 0 ;;
        --out)
            compopt -o filenames
            COMPREPLY=($(compgen -d -- "$cur"))
            return 0 ;;
        --input | --report | --plot | --suggest | --smith | --manifest)
            compopt -o filenames
            COMPREPLY=($(compgen -f -- "$cur"))
            return 0 ;;
        --chart | --json | --csv)
            if ((!batch)); then
                compopt -o filenames
                COMPREPLY=($(compgen -f -- "$cur"))
                return 0
            fi ;;
    esac

    local options
    if ((convert)); then
        options="--delimiter --decimal --column --title --help --version"
    elif ((batch)); then
        options="--distance --length --out --chart --json --csv --csv-dialect --manifest --x --unit --smooth --detector --load-reflection --length-uncertainty
                 --load-uncertainty --guide --frequency --wall --wall-conductivity --help --version"
    else
        options="--distance --length --input --report --plot --chart --json --csv --csv-dialect --suggest --step --unit --smooth --detector
                 --load-reflection --length-uncertainty --load-uncertainty --guide --frequency --wall
                 --wall-conductivity --short-minimum --axis-toward --impedance --smith --help --version"
    fi
    # An option may be given once: those already there are not offered again.
    local option offered=() given=" ${COMP_WORDS[*]:1:cword-1} "
    for option in $options; do
        [[ $given == *" $option "* ]] || offered+=("$option")
    done
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${offered[*]} --" -- "$cur"))
    elif ((batch || convert)); then
        compopt -o filenames
        COMPREPLY=($(compgen -f -- "$cur"))
    elif ((cword == 1)); then
        COMPREPLY=($(compgen -W "batch convert ${offered[*]}" -- "$cur"))
    fi
    return 0
} && complete -F _standwave standwave

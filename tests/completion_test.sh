#!/usr/bin/env bash
# The bash completion script: which options and names it offers where.
# Usage: tests/completion_test.sh completion/standwave.bash
set -u
source "$1"
compopt() { :; }  # only inside a real completion
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir folder && touch wave.txt
failures=0
expect() {
    local wanted=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _standwave
    if [[ "${COMPREPLY[*]-}" != "$wanted" ]]; then
        echo "FAILED: [$*] gave '${COMPREPLY[*]-}', not '$wanted'"
        failures=$((failures + 1))
    fi
}
expect "batch convert --distance --length --input --report --plot --chart --json --csv --csv-dialect --suggest --step --unit --smooth --detector --load-reflection --length-uncertainty --load-uncertainty --guide --frequency --wall --wall-conductivity --short-minimum --axis-toward --impedance --smith --help --version" standwave ""
expect "wave.txt" standwave --smith w
expect "load" standwave --step 1 --short-minimum 9 --axis-toward l
expect "--smooth" standwave batch --sm
expect "--manifest" standwave batch --ma
expect "" standwave --smooth ""
expect "WR-90" standwave --guide WR-9
expect "copper" standwave --guide WR-90 --frequency 9.4 --wall co
expect "" standwave --frequency 9
expect "--chart --csv --csv-dialect" standwave --c
expect "--csv --csv-dialect" standwave --chart a.svg --c     # --chart given once already
expect "excel-semicolon" standwave batch --csv-dialect e
expect "square" standwave --detector s
expect "--load-reflection --load-uncertainty" standwave batch --lo
expect "" standwave --load-reflection 0
expect "--length --load-reflection --length-uncertainty --load-uncertainty" standwave --chart = a.svg --l
expect "wave.txt" standwave --input w
expect "wave.txt" standwave --input = w
expect "wave.txt" standwave --json w
expect "auto" standwave --distance ""
expect "auto" standwave batch --distance a
expect "folder" standwave batch --out f
expect "folder" standwave batch --out = f
expect "--chart" standwave batch --ch
expect "wave.txt" standwave batch --chart w     # a flag in a batch: files follow
expect "wave.txt" standwave batch --csv w
expect "wave.txt" standwave batch --manifest w
expect "" standwave batch --in                  # no such option in a batch
expect "wave.txt" standwave batch -- w
expect "" standwave wave.txt w                  # a run takes no files
expect "--delimiter --decimal" standwave convert --de
expect "tab" standwave convert --delimiter t
expect "wave.txt" standwave convert --decimal , w
expect "" standwave convert --column ""
expect "" standwave --unit m
((failures == 0)) && echo "completion: all cases pass"
exit $((failures != 0))

#!/bin/sh
# Fails when a file of src/ includes a header of a layer above its own (HACKING.md,
# "Folders and layers"). Unit tests may also include the test support in tests/support/.
set -eu
cd "$(dirname "$0")/.."

allowed() {
  case "$1" in
    common) echo "common" ;;
    platform) echo "common platform" ;;
    input) echo "common platform input" ;;
    analysis) echo "common analysis" ;;
    output) echo "common platform analysis output" ;;
    control) echo "common platform input analysis output control" ;;
    *) echo "" ;;
  esac
}

status=0
for file in $(git ls-files 'src/*.h' 'src/*.cpp'); do
  layer=$(echo "$file" | cut -d/ -f2)
  permitted=$(allowed "$layer")
  if [ -z "$permitted" ]; then
    echo "$file: folder '$layer' is no layer"
    status=1
    continue
  fi
  case "$file" in *_test.cpp) permitted="$permitted support" ;; esac
  for included in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file"); do
    target=${included%%/*}
    [ "$target" = "$included" ] && { echo "$file: include \"$included\" names no layer"; status=1; continue; }
    case " $permitted " in
      *" $target "*) ;;
      *) echo "$file: includes \"$included\", above layer '$layer'"; status=1 ;;
    esac
  done
done
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status

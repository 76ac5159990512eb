#!/usr/bin/env bash
# The e2e fixture content (tests/e2e/fixtures) uses the game's materials, textures and machine and
# prop templates through symbolic links, so fixture scenes show the real models. Template folders are
# linked file by file because template lookup does not descend into linked folders. Run again after
# adding a template.
set -euo pipefail
cd "$(dirname "$0")/.."
fixtures=tests/e2e/fixtures
for dir in materials textures; do
    if [[ ! -L $fixtures/$dir ]]; then
        rm -rf "${fixtures:?}/$dir"
        ln -s "../../../content/$dir" "$fixtures/$dir"
    fi
done
for kind in machines props; do
    mkdir -p "$fixtures/templates/$kind"
    find "$fixtures/templates/$kind" -maxdepth 1 -type l -delete
    for f in content/templates/"$kind"/*.json; do
        [[ -e $f ]] || continue
        ln -s "../../../../../$f" "$fixtures/templates/$kind/$(basename "$f")"
    done
done

#!/usr/bin/env bash
# The repository's habits, checked: the C++ format, the clang-tidy checks and
# the shell scripts (by shellcheck). Each step runs and reports on its own
# line, so that one failing step does not hide the others.
#
#   tests/lint.sh BUILD_DIR [format|tidy|shell ...]   (all three by default)
#
# BUILD_DIR is a configured build (its compile_commands.json feeds clang-tidy).
# Packages: clang-format, clang-tidy, shellcheck.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [format|tidy|shell ...]" >&2; exit 2; }
build_dir=$1
shift
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(format tidy shell)

# The repository's files: git's list, or in a copy without git (stakari.sh
# tests a copy when its user cannot read the checkout) all but the builds.
repo_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files
    else
        find . \( -path './build*' -o -path ./.git \) -prune -o -type f -print | sed 's|^\./||'
    fi
}

cpp_files() { repo_files | grep -E '\.(cpp|hpp)$'; }

shell_scripts() {
    local file
    repo_files | while read -r file; do
        case $file in
            *.sh) echo "$file" ;;
            *) if [ -f "$file" ] && head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b'; then echo "$file"; fi ;;
        esac
    done
}

check_format() {
    local file unformatted=()
    while read -r file; do
        clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
    done < <(cpp_files)
    [ ${#unformatted[@]} -eq 0 ] && return 0
    echo "not in the house style (clang-format -i FILE shows how it should be):"
    printf '    %s\n' "${unformatted[@]}"
    return 1
}

check_tidy() {
    [ -f "$build_dir/compile_commands.json" ] || { echo "no $build_dir/compile_commands.json" >&2; return 1; }
    run-clang-tidy -p "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" -quiet \
        "$PWD/(core|settings|ui|app|tests|bench|fuzz)/.*\.cpp$"
}

check_shell() {
    shell_scripts | xargs shellcheck -x --source-path=SCRIPTDIR
}

failed=()
for step in "${steps[@]}"; do
    case $step in
        format|tidy|shell) ;;
        *) echo "lint.sh: unknown step $step" >&2; exit 2 ;;
    esac
    log=$(mktemp)
    if "check_$step" >"$log" 2>&1; then
        echo "lint.sh: $step: ok"
    else
        # clang-tidy counts the warnings it hid in system headers: leave those out.
        grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings' "$log" >&2 || true
        echo "lint.sh: $step: FAILED" >&2
        failed+=("$step")
    fi
    rm -f "$log"
done
[ ${#failed[@]} -eq 0 ] || { echo "lint.sh: failed: ${failed[*]}" >&2; exit 1; }

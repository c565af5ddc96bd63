#!/usr/bin/env bash
# Every script the README tells a reader to run as a command (a line of a
# code block starting with scripts/, bench/ or tools/) exists and can be run
# as it stands: a file without its run bit fails with "Permission denied".
set -euo pipefail
cd "$(dirname "$0")/../.."

status=0
while read -r script; do
  if [ ! -f "$script" ]; then
    echo "README runs $script, which does not exist"
    status=1
  elif [ ! -x "$script" ]; then
    echo "README runs $script, which is not executable (git update-index --chmod=+x $script)"
    status=1
  fi
done < <(grep -oE '^(scripts|bench|tools)/[A-Za-z0-9_.-]+\.sh' README.md | sort -u)
exit "$status"

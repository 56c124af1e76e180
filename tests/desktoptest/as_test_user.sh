# Sourced by the runners of the desktop tests (run_under_sway.sh, run_under_kwin.sh,
# run_under_gnome_shell.sh). Compositors and shells refuse to run as root, and a desktop session
# should not, so under root a runner hands its whole run to the unprivileged test user that
# scripts/setup.sh creates ("zumitest", or ZUMI_TEST_USER).
#
# The test user runs the build's programs, reads the test files and writes the screenshots. When it
# cannot read the trees (a checkout under /root), the files the runner names are staged in a copy
# it can read, and the arguments and the variables that point into the trees point into the copy.
# Screenshots go to a folder of the test user's own and are copied to ZUMI_E2E_ARTIFACTS after the
# run.

# Runs the calling runner again as the test user with ARGS, and exits with its status.
# BUILD_FILES: files and folders relative to ZUMI_BUILD_DIR that the test uses; SOURCE_FILES: the
# same relative to ZUMI_SOURCE_DIR (the runner itself is added).
# Usage: run_as_test_user ARGS...   (with the arrays build_files and source_files set)
run_as_test_user() {
  local name user home
  name=$(basename "$0")
  user=${ZUMI_TEST_USER:-zumitest}
  if ! id "$user" >/dev/null 2>&1; then
    echo "$name: no user $user; scripts/setup.sh creates it" >&2
    exit 1
  fi
  # The X socket directory, as the X servers of other tests expect it.
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
  home=$(getent passwd "$user" | cut -d: -f6)
  [[ -d $home ]] || home=/tmp

  local artifacts=${ZUMI_E2E_ARTIFACTS:-} shots=
  if [[ -n $artifacts ]]; then
    mkdir -p "$artifacts"
    shots=$(mktemp -d /tmp/zumi-shots.XXXXXX)
    chown "$user" "$shots"
    export ZUMI_E2E_ARTIFACTS=$shots
  fi

  local build=${ZUMI_BUILD_DIR:-} source=${ZUMI_SOURCE_DIR:-} runner=$0 stage= file
  local -a sources=("${source_files[@]}")
  [[ -n $source && $0 == "$source"/* ]] && sources+=("${0#"$source"/}")
  if [[ -n $build && -n $source ]] && { ! readable_by "$user" "$build" "${build_files[@]}" ||
    ! readable_by "$user" "$source" "${sources[@]}"; }; then
    stage=$(mktemp -d /tmp/zumi-stage.XXXXXX)
    for file in "${build_files[@]}"; do staged_copy "$build/$file" "$stage/build/$file"; done
    for file in "${sources[@]}"; do staged_copy "$source/$file" "$stage/source/$file"; done
    chmod -R a+rX "$stage"
    local -a arguments=()
    local argument
    for argument in "$@"; do arguments+=("$(in_stage "$argument")"); done
    set -- "${arguments[@]}"
    runner=$(in_stage "$0")
    ZUMI_BUILD_DIR=$stage/build ZUMI_SOURCE_DIR=$stage/source
    [[ -n ${ZUMI_GNOME_EXTENSION:-} ]] && ZUMI_GNOME_EXTENSION=$(in_stage "$ZUMI_GNOME_EXTENSION")
  fi

  local status=0
  runuser -u "$user" -- env HOME="$home" "$runner" "$@" || status=$?
  if [[ -n $shots ]]; then
    cp -r "$shots/." "$artifacts/" 2>/dev/null || true
    rm -rf "$shots"
  fi
  [[ -n $stage ]] && rm -rf "$stage"
  exit $status
}

# Whether USER can read every FILE under ROOT (and run it, where it is a program).
# Usage: readable_by USER ROOT FILE...
readable_by() {
  local user=$1 root=$2 file
  shift 2
  for file in "$@"; do
    if [[ -x $root/$file ]]; then
      runuser -u "$user" -- test -x "$root/$file" || return 1
    else
      runuser -u "$user" -- test -r "$root/$file" || return 1
    fi
  done
}

# Copies a file or folder into the stage, keeping whether it can be run.
staged_copy() {
  mkdir -p "$(dirname "$2")"
  cp -r "$1" "$2"
}

# PATH inside the stage when it points into one of the trees (the variables build, source and
# stage of run_as_test_user); other paths unchanged.
in_stage() {
  case $1 in
    "$build" | "$build"/*) echo "$stage/build${1#"$build"}" ;;
    "$source" | "$source"/*) echo "$stage/source${1#"$source"}" ;;
    *) echo "$1" ;;
  esac
}

# Sourced by scripts/test and scripts/test-sanitize before they run the tests.
# The tests keep their replicas and the local booking server's databases in
# temporary folders, and SQLite syncs each commit to the disk: on a busy
# disk most of a test's time went to waiting for those syncs. In a folder of
# a memory file system (where the machine has one) a sync costs nothing;
# the folder goes when the script ends. TEST_TMPDIR names another folder.
if [ -n "${TEST_TMPDIR:-}" ]; then
    export TMPDIR="$TEST_TMPDIR"
elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR="$(mktemp -d /dev/shm/selvarin-tests.XXXXXX)"
    export TMPDIR
    trap 'rm -rf "$TMPDIR"' EXIT
fi

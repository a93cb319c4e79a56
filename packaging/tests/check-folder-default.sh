#!/usr/bin/env bash
# Installing never changes what opens a folder: with a file manager installed and no defaults
# list anywhere, after an install to /usr/local and to /usr, xdg-mime still names the file
# manager for inode/directory under every desktop tried, and xdg-open on a folder starts it.
#   check-folder-default.sh BUILD_DIR WORK_DIR
# Everything happens in WORK_DIR: the installs (through DESTDIR), a stand-in file manager's
# desktop entry, and the XDG folders (xdg-open looks only at whether a display is named, so a
# name of none will do), so that nothing of this machine's own is read or changed.
set -uo pipefail
build=$1
work=$2

for tool in xdg-mime xdg-open update-desktop-database; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install xdg-utils and desktop-file-utils (scripts/deps.sh --test does)"
        exit 1
    fi
done

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# The stand-in file manager records which folder it was asked to open.
cat >"$work/files-stand-in" <<SCRIPT
#!/bin/sh
echo "\$1" >"$work/opened"
SCRIPT
chmod +x "$work/files-stand-in"
stand_in() {
    cat <<ENTRY
[Desktop Entry]
Type=Application
Name=Files
Exec=$work/files-stand-in %f
MimeType=inode/directory;
ENTRY
}

for prefix in /usr/local /usr; do
    root="$work/root${prefix//\//-}"
    if ! DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
        cat "$work/install.log"
        fail "cmake --install to $prefix failed"
        continue
    fi
    # The file manager belongs to the system, in /usr/share; an install to /usr puts the
    # program's entry beside it.
    mkdir -p "$root/usr/share/applications"
    stand_in >"$root/usr/share/applications/org.example.Files.desktop"
    data_dirs="$root/usr/local/share:$root/usr/share"
    for dir in "$root/usr/local/share/applications" "$root/usr/share/applications"; do
        [ -d "$dir" ] && update-desktop-database "$dir"
    done
    for desktop in "" GNOME KDE XFCE LXDE MATE X-Cinnamon LXQt Unity; do
        default=$(env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
            XDG_CONFIG_HOME="$work/home/config" XDG_CONFIG_DIRS="$work/etc-xdg" \
            XDG_DATA_DIRS="$data_dirs" XDG_CURRENT_DESKTOP="$desktop" \
            xdg-mime query default inode/directory)
        if [ "$default" != org.example.Files.desktop ]; then
            fail "installed to $prefix, desktop '${desktop}': folders open with '$default'"
        fi
    done
    rm -f "$work/opened"
    mkdir -p "$work/a folder"
    env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        XDG_CONFIG_HOME="$work/home/config" XDG_CONFIG_DIRS="$work/etc-xdg" \
        XDG_DATA_DIRS="$data_dirs" DISPLAY=:nowhere xdg-open "$work/a folder" >/dev/null 2>&1
    if [ "$(cat "$work/opened" 2>/dev/null)" != "$work/a folder" ]; then
        fail "installed to $prefix, xdg-open on a folder did not start the file manager"
    fi
    # The program is still there to be chosen for a folder: an application entry that takes
    # one path and is shown in the lists of applications.
    entry=$(find "$root" -name 'io.github.cobbleby.Cobbleby.desktop')
    if [ -z "$entry" ] || ! grep -q '^Exec=cobbleby %f$' "$entry" || grep -q '^NoDisplay=true' "$entry"; then
        fail "installed to $prefix, the program's desktop entry does not offer it for a folder"
    fi
done

[ $status -eq 0 ] && rm -rf "$work"
exit $status

#!/usr/bin/env bash
# Puts a shop's databases on a Firebird server so that several tills and an
# office computer work on them at once.
#
#   scripts/server.sh <installation> <sysdba-password> [--lan]
#       Installs Debian's Firebird 3 server (non-interactively), sets the
#       SYSDBA password, starts the server, hands the installation's Veri
#       folder to it and prints the Db_Ayar.ini lines every program uses.
#       --lan lets the other computers of the shop reach the server (the
#       Debian default listens on this computer only).
#   scripts/server.sh --start <sysdba-password>   install, set the password, start
#   scripts/server.sh --stop                      stop the server
#
# Runs as root or through sudo. Safe to run again: an installed server is
# kept; a running one is restarted to take the password.
set -euo pipefail

FB_VER=3.0
CONF=/etc/firebird/$FB_VER/firebird.conf
SECURITY_DB=/var/lib/firebird/$FB_VER/system/security3.fdb
PASSWORD_FILE=/etc/firebird/$FB_VER/SYSDBA.password

die() {
  echo "server.sh: $*" >&2
  exit 1
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
as_root() { "${sudo_cmd[@]}" "$@"; }

install_server() {
  if dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
    return
  fi
  echo "Installing the Firebird $FB_VER server..."
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  # The package asks nothing when debconf is not interactive; the
  # password it makes up is replaced below.
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends firebird3.0-server firebird3.0-utils
}

running() { pidof fbguard >/dev/null 2>&1 || pidof firebird >/dev/null 2>&1; }

have_systemd() { [ -d /run/systemd/system ]; }

start_server() {
  if running; then return; fi
  # Programs that ran the embedded engine as root leave lock, trace and log
  # files the server's own user cannot open, and it then refuses every
  # login. The server's folders are its own again before it starts.
  as_root mkdir -p /tmp/firebird /var/log/firebird
  as_root chown -R firebird:firebird /tmp/firebird /var/log/firebird
  if have_systemd; then
    as_root systemctl enable --now firebird$FB_VER.service
  else
    # Containers and machines without systemd: Debian's own init script.
    # The server keeps its lock files in its own folder, whatever lock
    # folder the calling shell gives embedded programs.
    as_root env -u FIREBIRD_LOCK /etc/init.d/firebird$FB_VER start
  fi
  # Wait until it accepts connections (at most 20 s).
  for _ in $(seq 1 40); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then return; fi
    sleep 0.5
  done
  die "the Firebird server did not start; see /var/log/firebird/firebird$FB_VER.log"
}

stop_server() {
  if ! running; then return; fi
  if have_systemd; then
    as_root systemctl stop firebird$FB_VER.service
  else
    as_root /etc/init.d/firebird$FB_VER stop
  fi
}

# The password goes to isql on its standard input, never on a command line
# that other users of the computer can read.
set_password() {
  local password=$1
  case $password in
    *"'"* | *$'\n'*) die "the password may not contain an apostrophe or a line break" ;;
  esac
  [ -n "$password" ] || die "give the SYSDBA password"
  # Changed in the security database directly (embedded, as root), so it
  # works whatever the password was before; the server holds that file
  # while it runs, so it is stopped for the change.
  stop_server
  # A lock folder of its own: lock files that root left in the server's
  # folder would lock the server out of its security database.
  local lock
  lock=$(mktemp -d)
  printf "ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$password" |
    as_root env FIREBIRD_LOCK="$lock" isql-fb -q -user SYSDBA "$SECURITY_DB" >/dev/null
  rm -rf "$lock"
  # Debian keeps the password in this root-only file for its own tools.
  as_root install -m 600 /dev/null "$PASSWORD_FILE"
  printf '# SYSDBA password of this server (scripts/server.sh)\nISC_USER=sysdba\nISC_PASSWORD="%s"\n' \
    "$password" | as_root tee "$PASSWORD_FILE" >/dev/null
}

allow_lan() {
  if grep -q '^RemoteBindAddress' "$CONF"; then
    as_root sed -i 's/^RemoteBindAddress/#RemoteBindAddress/' "$CONF"
    if running; then
      stop_server
      start_server
    fi
  fi
}

adopt() {
  local install=$1
  local veri="$install/Veri"
  [ -f "$veri/FIRMA.FDB" ] || die "$veri/FIRMA.FDB not found: give an installation folder made by vantiro-setup"
  # The server works on the files from now on, as its own user; the programs
  # reach them only through it.
  as_root chown -R firebird:firebird "$veri"
  as_root find "$veri" -type d -exec chmod 0770 {} +
  as_root find "$veri" -type f -exec chmod 0660 {} +
}

case "${1:-}" in
  --stop)
    stop_server
    ;;
  --start)
    [ $# -ge 2 ] || die "usage: scripts/server.sh --start <sysdba-password>"
    install_server
    set_password "$2"
    start_server
    ;;
  "" | -h | --help)
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
    ;;
  *)
    [ $# -ge 2 ] || die "usage: scripts/server.sh <installation> <sysdba-password> [--lan]"
    install=$(cd "$1" && pwd) || die "no such folder: $1"
    password=$2
    lan=no
    [ "${3:-}" = "--lan" ] && lan=yes
    install_server
    set_password "$password"
    [ $lan = yes ] && allow_lan
    start_server
    adopt "$install"
    host=localhost
    [ $lan = yes ] && host=$(hostname)
    cat <<EOF
The server keeps $install/Veri now. In Ayarlar/Db_Ayar.ini of every program
that uses it (this computer's, each till's and the office's):

[DB_YOL]
Veri Tabani Yol=$host:$install/Veri
Kullanici=SYSDBA
Sifre=<the password given to this script>
EOF
    ;;
esac

#!/usr/bin/env bash
# A private OCS Inventory NG communication server for end-to-end tests: Debian's
# ocsinventory-server under an Apache (mod_perl) of its own, with a MariaDB of its own, both
# listening on 127.0.0.1 only, on free ports, with every file under one folder DIR. The machine's
# own apache2 and mariadb services are never started, stopped or reconfigured, and no file
# under /etc is changed (the package's Apache configuration is copied into DIR and edited there).
#
#   ocs-server.sh install      installs the packages that are missing (root) and fetches the
#                              database schema of the installed server's version
#   ocs-server.sh start DIR    starts both servers (making the database on first use) and waits
#                              until the server answers; prints DIR/ports.env
#   ocs-server.sh stop DIR     stops both and waits until their processes are gone
#   ocs-server.sh status DIR   says what runs; exit 0 only when the server answers
#   ocs-server.sh sql DIR 'Q'  runs Q against the database ocsweb; tab-separated rows, no header
#
# DIR/ports.env (sourceable by a shell):
#   OCS_DIR, OCS_HTTP_PORT, OCS_DB_PORT, OCS_DB_SOCKET, OCS_URL (http://127.0.0.1:PORT/ocsinventory)
# DIR/db: the database files, kept from one start to the next (a restart keeps the inventories);
# DIR/run: sockets and pid files; DIR/log: mariadb.err, apache-error.log, apache-access.log,
# schema.log (the errors of the schema updates), ocs/activity.log (the server's own log);
# DIR/apache: the generated apache2.conf and the edited copy of the package's configuration.
#
# Environment: OCS_RIG_CACHE (where the schema package is kept; default ~/.cache/ocs-rig),
# OCS_RIG_TIMEOUT (seconds to wait for each server; default 90).
#
# The database ocsweb (utf8, utf8_bin; user ocs, password ocs, as the web installer makes them;
# MariaDB's root has no password and is reached through DIR/run/mysqld.sock) holds the schema the
# web installer of the same package version loads: ocsbase_new.sql, then each numbered update
# above its GUI_VERSION, errors passed over as the installer does (files/ of the
# ocsinventory-reports package, unpacked, never installed: it would bring PHP). The server's own
# log level is set to 1 (config LOGLEVEL) so that DIR/log/ocs/activity.log says what it did.
set -euo pipefail

readonly PACKAGES=(ocsinventory-server apache2 libapache2-mod-perl2 libapache-dbi-perl
  mariadb-server mariadb-client libxml-parser-perl curl)
readonly APACHE_MODULES=/usr/lib/apache2/modules
readonly POLICY=/usr/sbin/policy-rc.d
TIMEOUT=${OCS_RIG_TIMEOUT:-90}
CACHE=${OCS_RIG_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ocs-rig}

say() { printf 'ocs-server: %s\n' "$*" >&2; }
die() {
  say "$*"
  exit 1
}

# ---------------------------------------------------------------------------------------------
# Packages

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    if [ "$(dpkg-query -W -f '${db:Status-Status}' "$p" 2>/dev/null)" != installed ]; then
      printf '%s\n' "$p"
    fi
  done
}

# Installs the given packages with a policy-rc.d that forbids every service start, so that the
# packages' scripts start neither apache2 nor mariadb. A policy-rc.d that was there before is put
# back afterwards, whatever happens; otherwise ours is removed.
install_packages() {
  (
    local saved=""
    # shellcheck disable=SC2317 # called by the trap below
    restore_policy() {
      if [ -n "$saved" ]; then
        mv -f "$saved" "$POLICY"
      else
        rm -f "$POLICY"
      fi
    }
    if [ -e "$POLICY" ]; then
      saved=$(mktemp "$POLICY.ocs-rig.XXXXXX")
      cp -p "$POLICY" "$saved"
    fi
    trap restore_policy EXIT
    trap 'exit 130' INT TERM HUP
    printf '#!/bin/sh\n# Left by tests/fleet/ocs-server.sh while it installs: no service starts.\nexit 101\n' \
      >"$POLICY"
    chmod 755 "$POLICY"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 "$@" >/dev/null
  )
}

# The unpacked ocsinventory-reports package of the installed server's version; prints the
# folder holding ocsbase_new.sql and update/.
schema_folder() {
  local version folder deb f
  version=$(dpkg-query -W -f '${Version}' ocsinventory-server)
  folder=$CACHE/ocsinventory-reports_$version
  if [ ! -f "$folder/.complete" ]; then
    mkdir -p "$CACHE"
    rm -rf "$folder"
    if ! (cd "$CACHE" && apt-get download -q -o APT::Sandbox::User=root \
      "ocsinventory-reports=$version" >/dev/null 2>&1); then
      [ "$(id -u)" = 0 ] || die "cannot download ocsinventory-reports=$version"
      apt-get update -qq
      (cd "$CACHE" && apt-get download -q -o APT::Sandbox::User=root \
        "ocsinventory-reports=$version" >/dev/null) ||
        die "cannot download ocsinventory-reports=$version"
    fi
    deb=""
    for f in "$CACHE"/ocsinventory-reports_*.deb; do
      if [ -f "$f" ] && [ "$(dpkg-deb -f "$f" Version)" = "$version" ]; then deb=$f; fi
    done
    [ -n "$deb" ] || die "no ocsinventory-reports package of version $version in $CACHE"
    dpkg-deb -x "$deb" "$folder.tmp"
    mv "$folder.tmp" "$folder"
    touch "$folder/.complete"
  fi
  local files=$folder/usr/share/ocsinventory-reports/files
  [ -f "$files/ocsbase_new.sql" ] || die "no ocsbase_new.sql in $folder"
  printf '%s\n' "$files"
}

cmd_install() {
  local missing
  mapfile -t missing < <(missing_packages)
  if [ ${#missing[@]} -gt 0 ]; then
    [ "$(id -u)" = 0 ] || die "run as root to install: ${missing[*]}"
    say "installing ${missing[*]}"
    install_packages "${missing[@]}"
    mapfile -t missing < <(missing_packages)
    [ ${#missing[@]} -eq 0 ] || die "still missing after the install: ${missing[*]}"
  fi
  schema_folder >/dev/null
}

# ---------------------------------------------------------------------------------------------
# Folders, ports and processes

set_paths() {
  [ -n "${1:-}" ] || die "a folder is needed"
  mkdir -p "$1"
  DIR=$(cd "$1" && pwd)
  DB=$DIR/db
  RUN=$DIR/run
  LOG=$DIR/log
  WEB=$DIR/apache
  SOCKET=$RUN/mysqld.sock
  DB_PID=$RUN/mysqld.pid
  WEB_PID=$RUN/apache2.pid
  PORTS=$DIR/ports.env
  # A Unix socket's path holds at most 107 bytes.
  [ ${#SOCKET} -le 100 ] || die "folder too deep for a socket path: $SOCKET"
}

# A port on 127.0.0.1 that nothing listens on: the preferred one when it is free, else one the
# kernel hands out.
free_port() {
  perl -MIO::Socket::INET -e '
    my $want = shift;
    for my $port (($want ? $want : ()), 0) {
      my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => $port,
                                    Proto => "tcp", Listen => 1, ReuseAddr => 1) or next;
      print $s->sockport, "\n";
      exit 0;
    }
    exit 1;' "${1:-}"
}

# The pid in the file when that process is alive and was started with DIR on its command line.
live_pid() {
  local pid
  [ -f "$1" ] || return 1
  pid=$(cat "$1" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$DIR/" || return 1
  printf '%s\n' "$pid"
}

# The rig's processes: the database server of DIR and Apache's parent and children of DIR.
rig_processes() {
  ps -eo pid=,comm=,args= | awk '$2 == "mariadbd" || $2 == "apache2"' |
    grep -F -e "--datadir=$DB " -e "-f $WEB/apache2.conf" || true
}

wait_gone() {
  local pid=$1 deadline=$((SECONDS + TIMEOUT))
  while kill -0 "$pid" 2>/dev/null; do
    if [ $SECONDS -ge $deadline ]; then
      say "process $pid did not stop in ${TIMEOUT}s; killing it"
      kill -KILL "$pid" 2>/dev/null || true
      sleep 1
      return 1
    fi
    sleep 0.2
  done
}

# wait_for WHAT LOG COMMAND...: runs COMMAND every 0.2 s until it succeeds; after TIMEOUT
# seconds shows the end of LOG and gives up.
wait_for() {
  local what=$1 log=$2 deadline=$((SECONDS + TIMEOUT))
  shift 2
  until "$@"; do
    if [ $SECONDS -ge $deadline ]; then
      tail -n 20 "$log" >&2 || true
      die "$what did not answer in ${TIMEOUT}s"
    fi
    sleep 0.2
  done
}

http_status() {
  curl -s -o /dev/null -w '%{http_code}' --max-time 10 "http://127.0.0.1:$1/ocsinventory" || true
}

db_client() {
  mariadb --no-defaults --socket="$SOCKET" --user=root --default-character-set=utf8mb4 "$@"
}

# ---------------------------------------------------------------------------------------------
# MariaDB

start_database() {
  local port=$1 user
  user=$(id -un)
  if [ ! -f "$DB/.installed" ]; then
    rm -rf "$DB"
    mkdir -p "$DB"
    mariadb-install-db --no-defaults --datadir="$DB" --user="$user" \
      --auth-root-authentication-method=normal --skip-test-db >"$LOG/mariadb-install.log" 2>&1 ||
      die "mariadb-install-db failed; see $LOG/mariadb-install.log"
    touch "$DB/.installed"
  fi
  # setsid: the server is no child of the caller's terminal or process group.
  setsid mariadbd --no-defaults --datadir="$DB" --user="$user" \
    --bind-address=127.0.0.1 --port="$port" --socket="$SOCKET" --pid-file="$DB_PID" \
    --log-error="$LOG/mariadb.err" --skip-name-resolve --skip-log-bin \
    --sql-mode=NO_ENGINE_SUBSTITUTION --character-set-server=utf8 --collation-server=utf8_bin \
    --innodb-buffer-pool-size=64M </dev/null >/dev/null 2>&1 &
  wait_for "MariaDB" "$LOG/mariadb.err" database_answers
}

database_answers() {
  mariadb-admin --no-defaults --socket="$SOCKET" --user=root ping >/dev/null 2>&1
}

# Creates ocsweb as the web installer does and loads the schema, once per database folder.
load_schema() {
  [ -f "$DB/.ocs-schema-loaded" ] && return 0
  local files version last n f
  files=$(schema_folder)
  db_client <<'SQL'
CREATE DATABASE IF NOT EXISTS ocsweb CHARACTER SET utf8 COLLATE utf8_bin;
GRANT ALL PRIVILEGES ON ocsweb.* TO ocs IDENTIFIED BY 'ocs';
GRANT ALL PRIVILEGES ON ocsweb.* TO ocs@localhost IDENTIFIED BY 'ocs';
FLUSH PRIVILEGES;
SQL
  db_client ocsweb <"$files/ocsbase_new.sql" || die "ocsbase_new.sql did not load"
  version=$(db_client -N -B ocsweb -e "SELECT TVALUE FROM config WHERE NAME='GUI_VERSION'")
  last=$version
  for f in "$files"/update/*.sql; do
    n=${f##*/}
    n=${n%.sql}
    if [[ $n =~ ^[0-9]+$ ]] && ((n > last)); then last=$n; fi
  done
  : >"$LOG/schema.log"
  for ((n = version + 1; n <= last; n++)); do
    [ -f "$files/update/$n.sql" ] || die "update $n.sql is missing"
    # --force: one failing statement does not stop the file, as in the installer.
    printf '== update/%s.sql\n' "$n" >>"$LOG/schema.log"
    db_client --force ocsweb <"$files/update/$n.sql" >>"$LOG/schema.log" 2>&1 || true
    db_client ocsweb -e "UPDATE config SET TVALUE='$n' WHERE NAME='GUI_VERSION'"
  done
  # The server's own log: what it received and why it refused.
  db_client ocsweb -e "UPDATE config SET IVALUE=1 WHERE NAME='LOGLEVEL'"
  touch "$DB/.ocs-schema-loaded"
}

# ---------------------------------------------------------------------------------------------
# Apache

write_apache_config() {
  local http_port=$1 db_port=$2 conf=$WEB/ocsinventory-server.conf m
  mkdir -p "$WEB/htdocs" "$LOG/ocs"
  sed -e "s|^\( *PerlSetEnv OCS_DB_HOST\) .*|\1 127.0.0.1|" \
    -e "s|^\( *PerlSetEnv OCS_DB_PORT\) .*|\1 $db_port|" \
    -e "s|^\( *PerlSetEnv OCS_OPT_LOGPATH\) .*|\1 \"$LOG/ocs/\"|" \
    /etc/apache2/conf-available/ocsinventory-server.conf >"$conf"
  if ! grep -q "^ *PerlSetEnv OCS_DB_HOST 127.0.0.1$" "$conf" ||
    ! grep -q "^ *PerlSetEnv OCS_DB_PORT $db_port$" "$conf" ||
    ! grep -qF "PerlSetEnv OCS_OPT_LOGPATH \"$LOG/ocs/\"" "$conf"; then
    die "the package's configuration no longer has the database host, port or log lines"
  fi
  {
    printf 'ServerRoot "%s"\nServerName 127.0.0.1\nListen 127.0.0.1:%s\n' "$WEB" "$http_port"
    printf 'PidFile "%s"\nDefaultRuntimeDir "%s"\nMutex file:%s default\n' "$WEB_PID" "$RUN" "$RUN"
    printf 'ErrorLog "%s/apache-error.log"\nLogLevel warn\n' "$LOG"
    for m in mpm_prefork authz_core authn_core authn_file auth_basic authz_user; do
      printf 'LoadModule %s_module %s/mod_%s.so\n' "$m" "$APACHE_MODULES" "$m"
    done
    printf 'LoadModule perl_module %s/mod_perl.so\n' "$APACHE_MODULES"
    if [ "$(id -u)" = 0 ]; then printf 'User www-data\nGroup www-data\n'; fi
    printf 'StartServers 2\nMinSpareServers 1\nMaxSpareServers 4\nMaxRequestWorkers 16\n'
    printf 'LogFormat "%%h %%t \\"%%r\\" %%>s %%b %%D" timed\n'
    printf 'CustomLog "%s/apache-access.log" timed\n' "$LOG"
    printf 'DocumentRoot "%s/htdocs"\n<Directory />\n  AllowOverride None\n</Directory>\n' "$WEB"
    printf 'Include "%s"\n' "$conf"
  } >"$WEB/apache2.conf"
  # The server's processes run as www-data when started by root: they write the OCS log, so
  # every folder above it must let them pass.
  if [ "$(id -u)" = 0 ]; then
    chown www-data:www-data "$LOG/ocs"
    runuser -u www-data -- test -w "$LOG/ocs" -a -r "$WEB/htdocs" ||
      die "www-data cannot reach $LOG/ocs: a folder above it is closed to others (chmod o+x)"
  fi
}

start_web() {
  local port=$1
  apache2 -t -f "$WEB/apache2.conf" >"$LOG/apache-configtest.log" 2>&1 ||
    die "the Apache configuration is refused: $(cat "$LOG/apache-configtest.log")"
  setsid apache2 -f "$WEB/apache2.conf" -k start </dev/null >>"$LOG/apache-start.log" 2>&1 ||
    die "Apache did not start; see $LOG/apache-start.log and $LOG/apache-error.log"
  wait_for "The OCS server (GET /ocsinventory answering 400)" "$LOG/apache-error.log" \
    server_answers "$port"
}

# The handler answers a GET of /ocsinventory with 400 once it reaches the database (500 before).
server_answers() { [ "$(http_status "$1")" = 400 ]; }

# ---------------------------------------------------------------------------------------------
# Commands

cmd_start() {
  set_paths "$1"
  mkdir -p "$RUN" "$LOG"
  if live_pid "$DB_PID" >/dev/null || live_pid "$WEB_PID" >/dev/null; then
    if [ -f "$PORTS" ] &&
      [ "$(http_status "$(sed -n 's/^OCS_HTTP_PORT=//p' "$PORTS")")" = 400 ]; then
      say "already running"
      cat "$PORTS"
      return 0
    fi
    die "a server of $DIR runs but does not answer; stop it first"
  fi
  cmd_install
  local http_port="" db_port="" begun=$SECONDS
  if [ -f "$PORTS" ]; then
    http_port=$(sed -n 's/^OCS_HTTP_PORT=//p' "$PORTS")
    db_port=$(sed -n 's/^OCS_DB_PORT=//p' "$PORTS")
  fi
  rm -f "$SOCKET" "$DB_PID" "$WEB_PID" "$PORTS.new"
  # A start that fails half-way stops what it started.
  trap '[ -f "$PORTS.new" ] || cmd_stop "$DIR" >/dev/null 2>&1 || true' EXIT
  db_port=$(free_port "$db_port") || die "no free port"
  start_database "$db_port"
  say "database answers on 127.0.0.1:$db_port ($((SECONDS - begun)) s)"
  load_schema
  http_port=$(free_port "$http_port") || die "no free port"
  write_apache_config "$http_port" "$db_port"
  start_web "$http_port"
  say "server answers on 127.0.0.1:$http_port ($((SECONDS - begun)) s)"
  cat >"$PORTS.new" <<EOF
OCS_DIR=$DIR
OCS_HTTP_PORT=$http_port
OCS_DB_PORT=$db_port
OCS_DB_SOCKET=$SOCKET
OCS_URL=http://127.0.0.1:$http_port/ocsinventory
EOF
  mv "$PORTS.new" "$PORTS"
  trap - EXIT
  cat "$PORTS"
}

cmd_stop() {
  set_paths "$1"
  local pid file status=0
  # The parents named by the pid files first: Apache takes its children along, MariaDB shuts
  # down cleanly.
  for file in "$WEB_PID" "$DB_PID"; do
    if pid=$(live_pid "$file"); then
      kill -TERM "$pid" 2>/dev/null || true
      wait_gone "$pid" || status=1
    fi
  done
  # Then whatever of this folder still runs: Apache's children on their way out, or a server
  # whose pid file was not written yet (a start that failed early). TERM after 2 s, KILL after 10.
  local waited=0 left pids
  while left=$(rig_processes) && [ -n "$left" ]; do
    mapfile -t pids < <(awk '{print $1}' <<<"$left")
    if [ $waited -ge 75 ]; then
      say "still running after stop:"
      printf '%s\n' "$left" >&2
      return 1
    elif [ $waited -ge 50 ]; then
      kill -KILL "${pids[@]}" 2>/dev/null || true
    elif [ $waited -ge 10 ]; then
      kill -TERM "${pids[@]}" 2>/dev/null || true
    fi
    sleep 0.2
    waited=$((waited + 1))
  done
  rm -f "$SOCKET" "$DB_PID" "$WEB_PID"
  return $status
}

cmd_status() {
  set_paths "$1"
  local ok=0 pid
  if pid=$(live_pid "$DB_PID"); then echo "mariadb: running (pid $pid)"; else
    echo "mariadb: stopped"
    ok=1
  fi
  if pid=$(live_pid "$WEB_PID"); then echo "apache: running (pid $pid)"; else
    echo "apache: stopped"
    ok=1
  fi
  if [ $ok = 0 ] && [ -f "$PORTS" ]; then
    # shellcheck disable=SC1090
    source "$PORTS"
    local code
    code=$(http_status "$OCS_HTTP_PORT")
    echo "server: GET $OCS_URL answers $code"
    [ "$code" = 400 ] || ok=1
  fi
  return $ok
}

cmd_sql() {
  set_paths "$1"
  [ -S "$SOCKET" ] || die "the database of $DIR is not running"
  db_client --batch --skip-column-names ocsweb -e "$2"
}

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed -e '/^set -euo/d' -e 's/^# \{0,1\}//' >&2
  exit 2
}

case "${1:-}" in
install) cmd_install ;;
start) [ $# = 2 ] || usage && cmd_start "$2" ;;
stop) [ $# = 2 ] || usage && cmd_stop "$2" ;;
status) [ $# = 2 ] || usage && cmd_status "$2" ;;
sql) [ $# = 3 ] || usage && cmd_sql "$2" "$3" ;;
*) usage ;;
esac

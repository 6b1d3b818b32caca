# Wine for the Windows suites, sourced by scripts/test-windows and scripts/test-windows-app: the
# 64-bit loader, a prefix inside the build folder, and one Wine server for a whole run so that each
# test program starts in a fraction of a second.

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# wine_prepare PREFIX [HOME]: uses the prefix PREFIX, creating it the first time. Wine links the
# user's Music, Documents, ... folders to the home folder it is set up with: HOME keeps them out
# of this machine's home.
wine_prepare() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [[ -f "$WINEPREFIX/system.reg" ]] && return 0
  echo "Preparing Wine in $WINEPREFIX" >&2
  local home=${2:-$HOME}
  mkdir -p "$home"
  HOME="$home" "$wine" wineboot --init >/dev/null 2>&1 || true
  "$wineserver" -w
}

# wine_start: starts the run's Wine server (one may run already) and Wine's services. They start
# with the first program and keep its output open: started here on /dev/null, ctest does not wait
# for them after every suite. The caller stops the server at exit with wine_stop.
wine_start() {
  "$wineserver" -p 2>/dev/null || true
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
}

wine_stop() { "$wineserver" -k 2>/dev/null || true; }

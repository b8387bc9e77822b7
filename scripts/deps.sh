# Debian packages the project needs, and a function that installs the missing ones.
# Sourced by test.sh and run.sh.

# The network server and its client: gRPC and protobuf (protoc and the gRPC plugins generate
# the C++ code at build time and the Python stubs of the test of a foreign client), libsodium
# for password hashes and session tokens, openssl to make the tests' TLS certificates, and
# Python's gRPC and MessagePack for that test.
ZID_BUILD_PACKAGES=(build-essential cmake ninja-build ccache pkg-config
                    libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
                    python3
                    libgrpc++-dev libprotobuf-dev protobuf-compiler protobuf-compiler-grpc
                    libsodium-dev openssl python3-grpcio python3-protobuf python3-msgpack)
# The coordinator on PostgreSQL: libpq to build it, and the server's programs (initdb,
# pg_ctl) for the throwaway cluster the tests start.
ZID_BUILD_PACKAGES+=(libpq-dev postgresql-15)
# The statement check on PostgreSQL reads client statements with the server's own parser.
ZID_BUILD_PACKAGES+=(libpg-query-dev)
# The Qt backend and the desktop host: Qt Widgets, its platform plugins (xcb for a display,
# offscreen for tests and screenshots), a font with Chinese glyphs, and a virtual display
# for trying the host without a screen.
# Qt's own Chinese translations for its standard dialogs (file dialogs, buttons).
# Reports: spreadsheets written with libxlsxwriter; the tests read printed PDFs back with
# pdftotext and saved spreadsheets with Python's zip reader.
ZID_QT_PACKAGES=(qt6-base-dev qt6-qpa-plugins fonts-wqy-zenhei qt6-translations-l10n xvfb xauth
                 libxlsxwriter-dev poppler-utils python3)
# The fuzz build (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes.
ZID_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

zid_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; return 1; }
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures one build tree: zid_configure DIR [cmake options...]
zid_configure() {
  local dir=$1
  shift
  local gen=()
  command -v ninja >/dev/null && [ ! -f "$dir/Makefile" ] && gen=(-G Ninja)
  cmake -S . -B "$dir" "${gen[@]}" "$@"
}

# Configures and builds one build tree: zid_build DIR [cmake options...]
zid_build() {
  zid_configure "$@"
  cmake --build "$1" -j "$(nproc)"
}

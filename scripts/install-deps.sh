#!/usr/bin/env bash
# Installs every Debian package Lumora needs to build, run and test.
# Idempotent and non-interactive: packages already present are skipped, and the
# package lists are refreshed only when something is actually missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n qt6-l10n-tools
  libicu-dev libre2-dev libjpeg-dev libxlsxwriter-dev zlib1g-dev
  libmecab-dev mecab mecab-ipadic-utf8
  skkdic edict kanjidic
  fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3 file poppler-utils
  xdg-utils xdg-user-dirs libglib2.0-bin shared-mime-info desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
# sudo resets the environment: debconf must learn that nobody answers through
# the command line itself, or it waits for answers to its questions.
apt=($SUDO env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update -qq
# The ipadic dictionary is the one MeCab should use; keep jumandic out so the
# alternatives system does not pick it.
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" mecab-jumandic- mecab-jumandic-utf8- >&2

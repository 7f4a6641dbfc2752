#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vantrel need, when they are missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
          libpng-dev zlib1g-dev tmux clang clang-format clang-tidy python3
          nlohmann-json3-dev chromium parallel hyperfine time libcairo2-dev fonts-dejavu-core
          python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pandas python3-matplotlib
          python3-pytest python3-nbconvert python3-ipykernel python3-distributed slurm-wlm munge
          xterm xvfb x11-apps xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

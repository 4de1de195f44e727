#!/usr/bin/env bash
# Refreshes the pictures of the README in docs/: builds the release tree,
# runs the two screenshot tools into a scratch folder and copies the chosen
# pictures (every Keyvane tab in English at 96 pixels per inch, one in
# Chinese, the key-function picker, Keyvane on a 1366 x 768 laptop screen,
# Glowvane playing and its settings) under stable names.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release >/dev/null
bin=build/release/bin
shots=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
trap 'rm -rf "$shots"' EXIT
mkdir -p "$shots/keyvane" "$shots/glowvane" docs
export QT_QPA_PLATFORM=offscreen
# The tools find their language and settings files next to the programs.
(cd "$bin" && ./keyvane_screenshots "$shots/keyvane" >/dev/null 2>&1)
(cd "$bin" && ./glowvane_screenshots "$shots/glowvane" >/dev/null 2>&1)

# docs name <- screenshot
pictures=(
  "keyvane-function-layers.png    keyvane/System_English_96_function-layers.png"
  "keyvane-function-layers-zh.png keyvane/System_简体中文_96_function-layers.png"
  "keyvane-trigger-layers.png     keyvane/System_English_96_trigger1.png"
  "keyvane-macros.png             keyvane/macros_English_96.png"
  "keyvane-lock-keys.png          keyvane/lock_keys_English_96.png"
  "keyvane-backlight-effects.png  keyvane/backlight_English_96.png"
  "keyvane-ws2812.png             keyvane/ws2812_English_96.png"
  "keyvane-custom-backlight.png   keyvane/System_English_96_custom-pictures.png"
  "keyvane-system.png             keyvane/System_English_96_system.png"
  "keyvane-picker.png             keyvane/picker_tab1_English_96.png"
  "keyvane-1366x768.png           keyvane/screen_1366x768_96.png"
  "glowvane-playing.png           glowvane/chord_96.png"
  "glowvane-settings.png          glowvane/config-keyboard-bands_96.png"
)
for entry in "${pictures[@]}"; do
  read -r name source <<<"$entry"
  cp "$shots/$source" "docs/$name"
done
du -ch docs/*.png | tail -1

# Bash completion for tesselconv: its options, and folders for every other argument (a preset
# folder, a folder of presets, a card, an output folder).
_tesselconv() {
  local current=${COMP_WORDS[COMP_CWORD]}
  if [[ $current == -* ]]; then
    local options="--drum-rack --quiet --app --help --version"
    local word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
      [[ $word == --app ]] && options+=" --existing"
    done
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
    return
  fi
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -d -- "$current")
}
complete -F _tesselconv tesselconv

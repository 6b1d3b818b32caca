# Fish completion for tesselconv: its options, and folders for every other argument (a preset
# folder, a folder of presets, a card, an output folder).
complete -c tesselconv -f -a '(__fish_complete_directories (commandline -ct))'
complete -c tesselconv -l drum-rack -d 'Put the pads that play as one note into one Drum Rack'
complete -c tesselconv -l quiet -d 'No progress line on the terminal'
complete -c tesselconv -l app -d 'App mode: one JSON line per event, for the Tessel app'
complete -c tesselconv -l existing -n '__fish_seen_argument -l app' -d 'List the projects converted from other presets'
complete -c tesselconv -s h -l help -d 'Show the usage and the options'
complete -c tesselconv -l version -d 'Show the version'

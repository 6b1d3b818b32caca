# Whether warnings are errors, sourced by the scripts that configure a build: a CI run (CI=true)
# treats every warning as one, in the Linux, Windows and macOS builds alike; a build on a
# developer's machine reports it and goes on. Pass -DTESSEL_WERROR="$werror" to CMake.
werror=OFF
if [[ "${CI:-}" == true ]]; then werror=ON; fi

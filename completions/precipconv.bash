# bash completion for precipconv
_precipconv() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -t|--type)
      mapfile -t COMPREPLY < <(compgen -W "auto 1 2 3 storm earthinfo noaa" -- "$cur"); return ;;
    --summary)
      mapfile -t COMPREPLY < <(compgen -W "text json" -- "$cur"); return ;;
    --format)
      mapfile -t COMPREPLY < <(compgen -W "day csv netcdf" -- "$cur"); return ;;
    --units)
      mapfile -t COMPREPLY < <(compgen -W "hundredths in mm" -- "$cur"); return ;;
    -o|--output)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    --output-dir)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    -d|--description|-j|--jobs)
      COMPREPLY=(); return ;;
  esac
  if [[ $cur == --plot=* ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "${cur#--plot=}"); return
  fi
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--type --output --output-dir --description --format --units --no-clobber --skip-existing
      --trace --plot --jobs --quiet --verbose --summary --help --version -t -o -d -n -j -q -v -h" -- "$cur")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _precipconv precipconv

# fish completion for precipconv
complete -c precipconv -s t -l type -x -a 'auto 1 2 3 storm earthinfo noaa' -d 'the input format'
complete -c precipconv -s o -l output -r -F -d 'the output file of the one input'
complete -c precipconv -l output-dir -x -a '(__fish_complete_directories)' -d 'write each output into DIR'
complete -c precipconv -s d -l description -x -d "the output's first line"
complete -c precipconv -l format -x -a 'day csv netcdf' -d 'what each output is'
complete -c precipconv -l units -x -a 'hundredths in mm' -d 'the amounts of CSV and NetCDF outputs'
complete -c precipconv -s n -l no-clobber -d 'refuse to replace an existing output file'
complete -c precipconv -l skip-existing -d 'keep an output that is as new as its input or newer'
complete -c precipconv -l trace -d "the readers' trace lines on standard error"
complete -c precipconv -l plot -d 'also draw each converted record as an SVG picture (--plot=FILE)'
complete -c precipconv -s j -l jobs -x -d 'convert N files at the same time'
complete -c precipconv -s q -l quiet -d 'no progress line and no text summary lines'
complete -c precipconv -s v -l verbose -d 'every warning on standard error'
complete -c precipconv -l summary -x -a 'text json' -d 'the summary lines as text or JSON'
complete -c precipconv -s h -l help -d 'show the help and exit'
complete -c precipconv -l version -d 'show the version and exit'

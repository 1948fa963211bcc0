# Plots the number text's cost by decimal exponent, CHAINEDENOMBRE against
# the C runtime's _snprintf("%.14E"), for the 32-bit and the 64-bit driver,
# from the columns bench-tables.awk makes of joybench's results:
#
#   gnuplot -e "data='by-exponent.dat'; out='by-exponent.svg'" scripts/bench-plot.gp
set terminal svg size 760,420 dynamic noenhanced font "sans,12"
set output out
set datafile separator "\t"
set datafile missing "-"
set title "Number text: nanoseconds per call by decimal exponent (256 random 15-digit significands each)"
set xlabel "decimal exponent"
set ylabel "ns per call"
set xrange [-330:315]
set yrange [0:*]
set xtics 50
set grid
set key top center horizontal
plot data using 1:2 with linespoints lw 2 pt 7 ps 0.6 lc rgb "#1f5fa8" title "CHAINEDENOMBRE, 32-bit", \
     data using 1:3 with linespoints lw 2 pt 7 ps 0.6 lc rgb "#c0392b" title "_snprintf, 32-bit", \
     data using 1:4 with linespoints lw 2 dt 2 pt 6 ps 0.6 lc rgb "#1f5fa8" title "CHAINEDENOMBRE, 64-bit", \
     data using 1:5 with linespoints lw 2 dt 2 pt 6 ps 0.6 lc rgb "#c0392b" title "_snprintf, 64-bit"

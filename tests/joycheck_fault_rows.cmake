# The faults planted in the checker's fault fixture, one row each, read by
# the fixture's builder (joydrv_fault_fixture in cmake/tool_tests.cmake) and by
# its test (tests/joycheck_faults.cmake):
#   group that must fail | export | the export it is made an alias of |
#   what joycheck's detail lines must name
# An export that the interface leaves out is added; any other is replaced.
# On 64-bit Windows the three families share one convention, so the
# conventions row is no fault there and that group must pass.
set(JOYCHECK_FAULT_ROWS
  # a stdcall name that removes nothing
  "conventions|stdsb|csb|stdsb "
  # a read-back that reads the input instead
  "forwarders|stdrsad|stdead|stdrsad"
  # the binary input's form gives the analog reading
  "all-double forms|cebdouble|ceadouble|cebdouble"
  # the constant read answers with the remembered output
  "single forms|ceas|crsas|ceas"
  # a relay's name query answers with an axis name
  "names across forms|cnsb|cnea|cnsb"
  # a gap filled
  "names|stdrsa|stdrsb|stdrsa is exported"
  # the analog input's name query answers with a button name
  "text forms|cneadstr|cnebstr|cneadstr")

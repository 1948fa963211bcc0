# Makes the performance notes' tables from joybench results files (the
# tab-separated --results of its stand-in and platform runs, one file per
# driver), the 32-bit and the 64-bit driver side by side:
#
#   awk -f scripts/bench-tables.awk joybench-win32.tsv joybench-win64.tsv
#       prints every table as Markdown, each between <!-- bench:KEY --> and
#       <!-- /bench -->;
#   awk -v mode=plot -f scripts/bench-tables.awk joybench-win32.tsv joybench-win64.tsv
#       prints the number text's cost by decimal exponent as columns for
#       gnuplot: exponent, then A ns and B ns of each driver ("-" if absent);
#   awk -v mode=splice -v tables=tables.md -f scripts/bench-tables.awk PERFORMANCE.md
#       prints the document with the lines between each pair of markers
#       replaced by that table (a marker without a table is an error).
BEGIN {
  FS = "\t"
  if (mode == "splice") {
    while ((getline line < tables) > 0) {
      if (line ~ /^<!-- bench:[a-z_]+ -->$/) key = substr(line, 12, length(line) - 15)
      else if (line == "<!-- /bench -->") key = ""
      else if (key != "") block[key] = block[key] line "\n"
    }
    close(tables)
  }
}

mode == "splice" {
  if ($0 ~ /^<!-- bench:[a-z_]+ -->$/) {
    key = substr($0, 12, length($0) - 15)
    if (!(key in block)) { print "bench-tables.awk: no table " key > "/dev/stderr"; failed = 1; exit 1 }
    print
    printf "%s", block[key]
    skipping = 1
  } else if ($0 == "<!-- /bench -->") {
    skipping = 0
    print
  } else if (!skipping) {
    print
  }
  next
}

# A results file written with Windows line ends reads the same.
{ sub(/\r$/, "") }

/^#/ { next }

# run KIND PROCESSOR SYSTEM REPETITIONS SAMPLE-MS DLL BITS DATE
$1 == "run" {
  abi = $8
  seen[abi] = 1
  machine[abi] = $9 ", " $3 ", " $4
  runs[abi, $2] = $5 " repetitions of about " $6 " ms per side"
  dll[abi] = $7
}
$1 == "check" { check[abi, $2] = $3; value[abi, $2] = $4 }
$1 == "figure" { value[abi, $2] = $3 }
$1 == "case" {
  row = $2 SUBSEP $3 SUBSEP $4
  if (!(row in known)) {
    known[row] = 1
    n = ++rows[$2]
    row_a[$2, n] = $3
    row_b[$2, n] = $4
  }
  # A target may differ by ABI: each driver's row is judged by its own.
  if ($10 + 0 > 0) { abi_target[row, abi] = $10; has_target[$2] = 1 }
  a_ns[row, abi] = $5; b_ns[row, abi] = $6
  ratio[row, abi] = $7; low[row, abi] = $8; high[row, abi] = $9
}
$1 == "exponent" {
  if (!(($2) in exp_known)) { exp_known[$2] = 1; exps[++exp_count] = $2 }
  exp_a[$2, abi] = $3; exp_b[$2, abi] = $4
}

# Returns nanoseconds as the tables show them.
function ns(x) { return x >= 100 ? sprintf("%.0f", x) : sprintf("%.2f", x) }

# Returns a ratio with its spread (half the interquartile range as a share
# of the median) and, where there is a target, whether it was met.
function ratio_cell(row, abi, goal,   r, s) {
  if (!((row, abi) in ratio)) return "–"
  r = ratio[row, abi]
  s = r > 0 ? (high[row, abi] - low[row, abi]) / 2 / r * 100 : 0
  return sprintf("%.2f ±%.1f%%", r, s) (goal > 0 ? (r <= goal ? ", met" : ", **missed**") : "")
}

function cell(arr, row, abi) { return (row, abi) in arr ? ns(arr[row, abi]) : "–" }

# Prints the table of one group of cases, both drivers side by side; the
# stand-in reads and the planted delay show A - B in nanoseconds, and their
# target bounds that difference.
function case_table(key,   i, row, own, goal, goals, abi, line, d, added) {
  if (!(key in rows)) return
  own = key == "standin_reads" || key == "planted"
  print "<!-- bench:" key " -->"
  if (own) {
    printf "| A | B | 32-bit A ns | B ns | A − B ns | A / B | 64-bit A ns | B ns | A − B ns | A / B |%s\n", (key in has_target) ? " target A − B |" : ""
    printf "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|%s\n", (key in has_target) ? "---:|" : ""
  } else {
    printf "| A | B | 32-bit A ns | B ns | A / B | 64-bit A ns | B ns | A / B |%s\n", (key in has_target) ? " target |" : ""
    printf "|---|---|---:|---:|---:|---:|---:|---:|%s\n", (key in has_target) ? "---:|" : ""
  }
  for (i = 1; i <= rows[key]; i++) {
    row = key SUBSEP row_a[key, i] SUBSEP row_b[key, i]
    line = "| " row_a[key, i] " | " row_b[key, i] " |"
    goals = ""
    for (abi = 32; abi <= 64; abi += 32) {
      goal = (row, abi) in abi_target ? abi_target[row, abi] : 0
      if (goal > 0 && index(goals, sprintf("%.2f", goal)) == 0)
        goals = goals (goals == "" ? "" : " (32-bit), ") sprintf("%.2f", goal)
      if (goal > 0 && abi == 64 && goals ~ /32-bit/) goals = goals " (64-bit)"
      line = line " " cell(a_ns, row, abi) " | " cell(b_ns, row, abi) " |"
      if (own) {
        d = "–"
        if ((row, abi) in a_ns) {
          # What A adds, from the median ratio (paired by repetition) and B.
          added = (ratio[row, abi] - 1) * b_ns[row, abi]
          d = sprintf("%.2f", added)
          if (goal > 0) d = d (added <= goal ? ", met" : ", **missed**")
        }
        line = line " " d " | " ratio_cell(row, abi, 0) " |"
      } else {
        line = line " " ratio_cell(row, abi, goal) " |"
      }
    }
    if (key in has_target) line = line " " goals " |"
    print line
  }
  print "<!-- /bench -->"
}

function check_cell(abi, key) {
  if (!((abi, key) in check)) return "–"
  return check[abi, key] == "ok" ? "ok" : "**FAILED**"
}

# Returns a count of bytes with a space between thousands.
function bytes(x,   s, t) {
  s = sprintf("%d", x)
  t = ""
  while (length(s) > 3) {
    t = " " substr(s, length(s) - 2) t
    s = substr(s, 1, length(s) - 3)
  }
  return s t
}

# Returns what a check of one driver found: its figure as the kind of
# check shows it ("blocks": first call, then later calls; "bytes"; "ok":
# the verdict alone), or a dash where that driver did not run.
function found(abi, key, kind) {
  if (kind == "planted")
    return (abi, key) in value ? sprintf("%.2f ns planted, %.2f ns shown", value[abi, "planted_ns"], value[abi, key]) : "–"
  if (!((abi, key) in check)) return "–"
  if (kind == "blocks")
    return value[abi, "first_call_blocks"] ", then " value[abi, key] " (" check_cell(abi, key) ")"
  if (kind == "bytes") return bytes(value[abi, key]) " bytes (" check_cell(abi, key) ")"
  return check_cell(abi, key)
}

function check_row(label, key, kind, goal) {
  print "| " label " | " found(32, key, kind) " | " found(64, key, kind) " | " goal " |"
}

function checks_table() {
  print "<!-- bench:checks -->"
  print "| Check | 32-bit | 64-bit | target |"
  print "|---|---|---|---|"
  check_row("heap blocks added by a thread's first pointer-form call, then by its next " \
            "20 000 pointer- and text-form calls", "later_call_blocks", "blocks",
            "none after the first")
  check_row("size of the DLL", "dll_bytes", "bytes", "under 102 400 bytes (100 KiB)")
  check_row("each read form makes one query of its kind (1000 reads each)", "one_query", "ok",
            "one query a read")
  check_row("the conversion compiled into joybench writes the DLL's texts (676 axis fields " \
            "through `stdeadstr`)", "same_texts", "ok", "identical texts")
  check_row("a delay of busy work planted in the floor's `ead` (about 2 ns, timed alone), as the " \
            "read loop shows it", "planted_shown_ns", "planted", "about the same")
  print "<!-- /bench -->"
}

function runs_list(   abi) {
  print "<!-- bench:runs -->"
  for (abi = 32; abi <= 64; abi += 32) {
    if (!(abi in seen)) continue
    if (runs[abi, "stand-in"] == runs[abi, "platform"])
      print "- " abi "-bit, `" dll[abi] "`, " machine[abi] ": " runs[abi, "stand-in"] \
            ", beside the instant double and against Wine's winmm."
    else
      print "- " abi "-bit, `" dll[abi] "`, " machine[abi] ": beside the instant double " \
            runs[abi, "stand-in"] "; against Wine's winmm " runs[abi, "platform"] "."
  }
  print "<!-- /bench -->"
}

END {
  if (mode == "splice") exit failed
  if (mode == "plot") {
    print "# exponent, CHAINEDENOMBRE ns and _snprintf ns of the 32-bit driver, then of the 64-bit one"
    for (i = 1; i <= exp_count; i++) {
      e = exps[i]
      line = e
      for (abi = 32; abi <= 64; abi += 32)
        line = line "\t" ((e, abi) in exp_a ? exp_a[e, abi] "\t" exp_b[e, abi] : "-\t-")
      print line
    }
    exit 0
  }
  runs_list()
  checks_table()
  split("platform_reads platform_floor standin_reads planted forwarders platform_cell thread_storage number_text text_to_number", keys, " ")
  for (i = 1; i in keys; i++) case_table(keys[i])
}

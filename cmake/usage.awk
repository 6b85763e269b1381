# The table of keys, controls, options, environment and windows
# (data/usage.txt, which says how it is written) turned into what --help
# prints, the manual page's lists, or README.md's tables.
#
# POSIX awk, run with LC_ALL=C:
#   awk -v format=help -f cmake/usage.awk data/usage.txt       C++ header for --help
#   awk -v format=markdown -f cmake/usage.awk data/usage.txt   README.md's tables
#   awk -v format=man -f cmake/usage.awk data/usage.txt PAGE   PAGE, each line
#       '.\" usage table: ID' replaced by that table as a tagged list, and
#       every word with a hyphen kept whole (see whole_words)

function fail(message) {
    print "usage.awk: " FILENAME ":" FNR ": " message > "/dev/stderr"
    failed = 1
    exit 1
}

# `s` with every `from` replaced by `to`, literally (no regular expression,
# no backslash rules of sub and gsub).
function replace_all(s, from, to,    out, at) {
    out = ""
    while ((at = index(s, from)) > 0) {
        out = out substr(s, 1, at - 1) to
        s = substr(s, at + length(from))
    }
    return out s
}

function plain(s) {
    return replace_all(replace_all(s, "`", ""), "*", "")
}

# Prose for roff: values in italics, and no sentence end after "e.g.".
function roff_prose(s,    parts, n, i, out) {
    if (s == "") return ""
    n = split(s, parts, "*")
    if (n % 2 == 0) fail("an * without its pair in: " s)
    out = ""
    for (i = 1; i <= n; i++) {
        if (i % 2 == 0) {
            out = out "\\fI" parts[i] "\\fR"
        } else {
            out = out parts[i]
        }
    }
    out = replace_all(out, "e.g. ", "e.g.\\& ")
    return out
}

# Literal text in bold, its hyphens as minus signs so it can be copied.
function roff(s,    parts, n, i, out) {
    if (s == "") return ""
    if (index(s, "\\") > 0) fail("a backslash, which roff would read as an escape: " s)
    n = split(s, parts, "`")
    if (n % 2 == 0) fail("a ` without its pair in: " s)
    out = ""
    for (i = 1; i <= n; i++) {
        if (i % 2 == 0) {
            out = out "\\fB" replace_all(parts[i], "-", "\\-") "\\fR"
        } else {
            out = out roff_prose(parts[i])
        }
    }
    return out
}

# `s` in lines of at most `width` bytes, the first starting with `first`,
# the others with `rest`. With `sentences` set, each sentence starts a line,
# as roff wants.
function wrap(s, width, first, rest, sentences,    words, n, i, line, out, started, previous) {
    n = split(s, words, " ")
    line = first
    out = ""
    started = 0
    previous = ""
    for (i = 1; i <= n; i++) {
        if (words[i] == "") continue
        if (started && (length(line) + 1 + length(words[i]) > width ||
                        (sentences && previous ~ /[.!?]$/ && words[i] ~ /^[A-Z]/))) {
            out = out line "\n"
            line = rest words[i]
        } else if (started) {
            line = line " " words[i]
        } else {
            line = line words[i]
        }
        started = 1
        previous = words[i]
    }
    return out line
}

function spaces(n,    s) {
    s = ""
    while (n-- > 0) s = s " "
    return s
}

# Roff input lines never start with a control character.
function roff_lines(text,    lines, n, i, out) {
    n = split(text, lines, "\n")
    out = ""
    for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^[.']/) lines[i] = "\\&" lines[i]
        out = out (i > 1 ? "\n" : "") lines[i]
    }
    return out
}

# groff breaks a line after a hyphen typed as "-" (not after a minus sign,
# "\-") whatever the hyphenation mode, so "wire-frame" could end a line as
# "wire-": each word holding one starts with \%, which keeps it whole. In a
# quoted macro argument the \% goes inside the quotes.
function whole_words(line,    words, n, i, out, word) {
    if (replace_all(line, "\\-", "") !~ /-/) return line
    n = split(line, words, " ")
    out = ""
    for (i = 1; i <= n; i++) {
        word = words[i]
        if (replace_all(word, "\\-", "") ~ /-/ && word !~ /^"?\\%/) {
            word = word ~ /^"/ ? "\"\\%" substr(word, 2) : "\\%" word
        }
        out = out (i > 1 ? " " : "") word
    }
    return out
}

function sentence(s) {
    if (s ~ /^[a-z]/) s = toupper(substr(s, 1, 1)) substr(s, 2)
    if (s !~ /[.!?]$/) s = s "."
    return s
}

function man_list(t,    e, out, tag) {
    out = ""
    for (e = 1; e <= entries; e++) {
        if (table_of[e] != t) continue
        tag = name[e] ~ /[`*]/ ? roff(name[e]) : "\\fB" roff(name[e]) "\\fR"
        out = out (out == "" ? "" : "\n") ".TP\n" roff_lines(tag) "\n" \
              roff_lines(wrap(whole_words(roff(sentence(long[e]))), 79, "", "", 1))
    }
    return out
}

# HELP_NAME_WIDTH columns for a name; a longer one has its text on the next line.
function help_table(t,    e, out, line) {
    out = heading[t] ":\n"
    for (e = 1; e <= entries; e++) {
        if (table_of[e] != t) continue
        if (length(plain(name[e])) <= HELP_NAME_WIDTH) {
            line = "  " plain(name[e]) spaces(HELP_NAME_WIDTH - length(plain(name[e]))) "  "
        } else {
            out = out "  " plain(name[e]) "\n"
            line = spaces(HELP_NAME_WIDTH + 4)
        }
        out = out wrap(plain(short[e]), HELP_WIDTH, line, spaces(HELP_NAME_WIDTH + 4), 0) "\n"
    }
    return out
}

function markdown_table(t,    e, out) {
    out = "| " col1[t] " | " col2[t] " |\n|---|---|\n"
    for (e = 1; e <= entries; e++) {
        if (table_of[e] == t) out = out "| " name[e] " | " long[e] " |\n"
    }
    return out
}

BEGIN {
    HELP_WIDTH = 79 # GNU's limit: every line of --help under 80 columns
    HELP_NAME_WIDTH = 20
    if (format != "help" && format != "markdown" && format != "man") {
        print "usage.awk: format must be help, markdown or man" > "/dev/stderr"
        failed = 1
        exit 1
    }
}

# The table.
FILENAME == ARGV[1] && (/^#/ || /^[ \t]*$/) { next }
FILENAME == ARGV[1] && /[^ -~\t]/ { fail("not ASCII: " $0) }
FILENAME == ARGV[1] && /^== / {
    if (split(substr($0, 4), fields, / [|] /) != 4) fail("expected == ID | FIRST COLUMN | SECOND COLUMN | HEADING")
    tables++
    id[tables] = fields[1]
    col1[tables] = fields[2]
    col2[tables] = fields[3]
    heading[tables] = fields[4]
    next
}
FILENAME == ARGV[1] && /^[ \t]/ {
    if (entries == 0) fail("a continued line before any entry")
    text = $0
    sub(/^[ \t]+/, "", text)
    long[entries] = long[entries] == "" ? text : long[entries] " " text
    next
}
FILENAME == ARGV[1] {
    if (tables == 0) fail("an entry before any == line")
    line = $0
    if (line ~ / [|]$/) line = line " "
    if (split(line, fields, / [|] /) != 3 || fields[1] == "" || fields[2] == "") fail("expected NAME | SHORT | LONG")
    entries++
    table_of[entries] = tables
    name[entries] = fields[1]
    short[entries] = fields[2]
    long[entries] = fields[3]
    next
}

# The manual page.
/^\.\\" usage table: / {
    wanted = $0
    sub(/^\.\\" usage table: /, "", wanted)
    for (t = 1; t <= tables; t++) {
        if (id[t] == wanted) break
    }
    if (t > tables) fail("no table " wanted)
    print man_list(t)
    next
}
# The page's own text, but for its comments, its title line and the NAME
# line, which whatis(1) reads as it stands and which is never broken.
/^\.SH/ { in_name = $0 ~ /^\.SH +"?NAME"?$/ }
/^\.\\"/ || /^\.TH / || in_name { print; next }
{ print whole_words($0) }

END {
    if (failed) exit 1
    for (e = 1; e <= entries; e++) {
        if (long[e] == "") {
            print "usage.awk: " name[e] " has no LONG text" > "/dev/stderr"
            exit 1
        }
    }
    if (format == "help") {
        print "// Made at build time by cmake/usage.awk from data/usage.txt, the one table of"
        print "// the keys, controls, options, environment and windows: the part of --help"
        print "// that lists them."
        print "#pragma once"
        print ""
        printf "constexpr const char* USAGE_TABLES = R\"usage("
        for (t = 1; t <= tables; t++) {
            text = help_table(t)
            n = split(text, lines, "\n")
            for (i = 1; i <= n; i++) {
                if (length(lines[i]) > HELP_WIDTH) {
                    print "usage.awk: a line of --help over " HELP_WIDTH " columns: " lines[i] > "/dev/stderr"
                    exit 1
                }
            }
            printf "%s%s", (t > 1 ? "\n" : ""), text
        }
        print ")usage\";"
    } else if (format == "markdown") {
        for (t = 1; t <= tables; t++) {
            printf "%s%s", (t > 1 ? "\n" : ""), markdown_table(t)
        }
    }
}

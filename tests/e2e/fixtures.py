"""What the end-to-end case scripts (*_cases.py beside this file) share: the
dialogue's console bytes, the free-form console records, the summary, the
output file's records, the typed answers and the writer of a case folder.

Console bytes follow the console rules: the first character of a record is its
carriage control (blank: a new line), the line end of a record is written
lazily just before what follows it (CR LF when a line is open, nothing right
after a console read), a prompt " ? " with stay leaves its line open for the
answer, and the answers are not echoed. So a line written while a line is open
shows as CR LF and its text, and the progress record "+  " and a date in A10
shows as CR, four blanks and the date.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"

# --- console bytes of the dialogue --------------------------------------------

# From the pass's first empty line up to the input name prompt. At program
# start no line is open, so that first empty line writes nothing.
BANNER = ("" +
          CRLF + "Utility for Converting K7 Precip Files" +
          CRLF +
          CRLF + 'Returns File in "YYYY MM DD P1 P2 ... P24" Format' +
          CRLF + "  where Pi = Hourly Precip in Hundreths of Inch" +
          CRLF +
          CRLF + "Enter Input File Name or Blank Line to Quit" +
          CRLF + "? ")
# A later pass begins while the previous pass's last line is still open.
NEXT_BANNER = CRLF + BANNER

# After the input name was read: the empty line writes nothing, then the menu.
FORMAT_MENU = ("" +
               CRLF + "Enter Input File Format Type:" +
               CRLF + "1 = K7 Version 1 Storm File" +
               CRLF + "2 = Earth Info. Format File" +
               CRLF + "3 = NOAA Release B/Condensed or Basic Sequential Format" +
               CRLF + "? ")
OUTPUT_PROMPT = "" + CRLF + "Enter Output File Name:" + CRLF + "? "
# The empty line after the output name writes nothing and leaves a line open.
DESCRIPTION_PROMPT = "" + CRLF + "Enter Output File Description:" + CRLF + "? "
# The two empty lines after the description: the first writes nothing, the
# second leaves the console line open for the reader.
AFTER_DESCRIPTION = "" + CRLF
AFTER_INPUT_NAME = FORMAT_MENU + OUTPUT_PROMPT + DESCRIPTION_PROMPT + AFTER_DESCRIPTION

# Written right after a console read: no line end before it.
STOP_AFTER_READ = "Stop - Program terminated." + CRLF
# A stop while a line is open (a reader's stop) ends that line first.
STOP_ON_OPEN_LINE = CRLF + STOP_AFTER_READ

# A conversion pass up to where its reader takes over; a later pass's banner
# ends the line the summary left open.
FIRST_PASS = BANNER + AFTER_INPUT_NAME
NEXT_PASS = NEXT_BANNER + AFTER_INPUT_NAME
# The blank input name that ends the run after a summary.
STOP_AT_BLANK_NAME = NEXT_BANNER + STOP_AFTER_READ


def runtime_error(unit, number, message):
    """Standard error of a failed read on `unit` (CON for the console, else a file name)."""
    return CRLF + "run-time error F%d: READ(%s)" % (number, unit) + CRLF + "- " + message + CRLF


# --- free-form console records ------------------------------------------------

def line(text):
    """A free-form console record written while a line is open."""
    return CRLF + text


def ints(*values):
    """Free-form integers: 11 columns each, one more blank between two numbers."""
    return " ".join("%11d" % v for v in values)


def progress(date):
    return "\r    " + date


def conversion_error(code):
    return line("File Conversion Error, Code =" + ints(code))


def summary(first, last, positive, zero, missing):
    """The summary; its first record is empty and its last line stays open."""
    return (CRLF + CRLF + "File Conversion Complete" +
            CRLF + "Date Range = %s to %s" % (first, last) +
            CRLF + "Days with Positive Precip. = %8d" % positive +
            CRLF + "Days with Zero Precip. =%8d" % zero +
            CRLF + "Days Missing from Input File =%8d" % missing)


# The summary counts of a conversion that delivered no day.
NO_DAYS = ("00000000", "00000000", 0, 0, 0)

# --- files ----------------------------------------------------------------------

def text_file(lines, line_end="\n", final_line_end=True):
    text = line_end.join(lines)
    return text + line_end if final_line_end else text


def description(text):
    """The output file's first record: the description in A64, then CR LF."""
    return text[:64].ljust(64) + CRLF


def day_record(year, month, day, hours=None):
    """An output day record; `hours` maps hour (1 to 24) to its amount, the rest 0."""
    hours = hours or {}
    amounts = [hours.get(h, 0) for h in range(1, 25)]
    return " ".join(str(n) for n in [year, month, day] + amounts) + CRLF


def answers(*passes, stop=True):
    """Each pass: (input name, format type, output name, description); then
    the blank input name that stops the run, unless `stop` is false."""
    text = "".join("%s\n%s\n%s\n%s\n" % p for p in passes)
    return text + ("\n" if stop else "")


# --- the case folder --------------------------------------------------------------

def write_case(name, answers, stdout, files=None, expected=None, stderr=None, status=None,
               symlinks=None):
    """Rewrites the case folder `name` as run_case.sh reads it: the typed answers,
    the expected console bytes, the files present before the run (and symbolic
    links among them), the files expected afterwards, the expected standard
    error and exit status where they are not empty and 0."""
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)

    def write(path, text):
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(text.encode("latin-1"))

    write("answers", answers)
    write("stdout", stdout)
    for file_name, text in (files or {}).items():
        write(os.path.join("files", file_name), text)
    for link, target in (symlinks or {}).items():
        os.makedirs(os.path.join(folder, "files"), exist_ok=True)
        os.symlink(target, os.path.join(folder, "files", link))
    for file_name, text in (expected or {}).items():
        write(os.path.join("expected", file_name), text)
    if stderr is not None:
        write("stderr", stderr)
    if status is not None:
        write("status", "%d\n" % status)

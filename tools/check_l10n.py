#!/usr/bin/env python3
"""Checks the game's text tables in assets/l10n/ against the English one.

Every language file must hold exactly the keys of en.txt, in the same order, with each text in double quotes,
the same placeholders ({coinBonusInvite}, {title}) exactly once where the English has them, the "?" of
playWinXTimes exactly once, and the same balanced colour tags. Files are UTF-8 without BOM, LF line ends, no
trailing spaces, no stray tabs or CRs, NFC. Entries that repeat the English text in some languages are checked too.

Usage: tools/check_l10n.py [FILE...]   (default: every assets/l10n/*.txt except en.txt)
Exit status 1 when an error is found; warnings (long captions, caps, line breaks) never fail the run.
"""
import pathlib
import re
import sys
import unicodedata

L10N_DIR = pathlib.Path(__file__).resolve().parent.parent / "assets" / "l10n"
ENTRY = re.compile(r'^([A-Za-z0-9]+(?:\[[0-9]+\])?)\t"(.*)"$')
PLACEHOLDER = re.compile(r"\{[A-Za-z]+\}")
TAG = re.compile(r"</?color(?:=[^>]*)?>")

# Entries that hold the English text in some languages, by file code.
SAME_AS_ENGLISH = {
    "menuInforDetail": {"ru", "fr", "de", "es", "pt", "sa", "jp", "kr"},
    "menuInforStart": {"ru", "fr", "de", "es", "pt", "sa", "jp", "kr"},
    "menuInforEnd": {"ru", "fr", "de", "es", "pt", "sa", "jp", "kr", "cn"},
}
FIXED_TEXT = {"notifiTitle": "{title}"}
CASED_SCRIPTS = {"ru", "fr", "de", "es", "pt", "vn"}


class Report:
    def __init__(self):
        self.errors = 0
        self.warnings = 0

    def error(self, where, message):
        self.errors += 1
        print(f"{where}: error: {message}")

    def warn(self, where, message):
        self.warnings += 1
        print(f"{where}: warning: {message}")


def unescape(quoted, where, report):
    """Reads the inside of the quotes; \\n, \\" and \\\\ are the only escapes, a bare quote is an error."""
    out, i = [], 0
    while i < len(quoted):
        c = quoted[i]
        if c == "\\":
            if i + 1 >= len(quoted) or quoted[i + 1] not in 'n"\\':
                report.error(where, f"unknown escape at column {i + 1}")
                return None
            out.append("\n" if quoted[i + 1] == "n" else quoted[i + 1])
            i += 2
            continue
        if c == '"':
            report.error(where, "a quote inside the text must be written \\\"")
            return None
        out.append(c)
        i += 1
    return "".join(out)


def read_table(path, report):
    """Returns ([(key, text, line number)], header comment lines) or None when the file cannot be read."""
    raw = path.read_bytes()
    name = path.name
    if raw.startswith(b"\xef\xbb\xbf"):
        report.error(name, "starts with a byte-order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        report.error(name, f"not UTF-8: {e}")
        return None
    if "\r" in text:
        report.error(name, "has CR characters; lines must end in LF only")
    if text and not text.endswith("\n"):
        report.error(name, "the last line has no line end")
    if unicodedata.normalize("NFC", text) != text:
        report.error(name, "not in Unicode NFC form")
    entries, header = [], []
    for number, line in enumerate(text.split("\n")[:-1] if text.endswith("\n") else text.split("\n"), 1):
        where = f"{name}:{number}"
        line = line.rstrip("\r")
        if line != line.rstrip(" \t"):
            report.error(where, "trailing whitespace")
        if not line:
            continue
        if line.startswith("#"):
            if not entries:
                header.append(line)
            continue
        match = ENTRY.match(line)
        if not match:
            report.error(where, "expected KEY, one tab, then the text in double quotes")
            continue
        key, quoted = match.groups()
        if "\t" in quoted:
            report.error(where, "stray tab inside the text")
        value = unescape(quoted, where, report)
        if value is not None:
            entries.append((key, value, number))
    return entries, header


def tag_problems(text):
    """Names what is wrong with the colour tags of one text, or returns None."""
    depth = 0
    for tag in TAG.findall(text):
        if tag.startswith("</"):
            depth -= 1
            if depth < 0:
                return "a </color> closes nothing"
        else:
            depth += 1
    return "a <color> tag is not closed" if depth else None


def looks_upper(text):
    letters = [c for c in PLACEHOLDER.sub("", TAG.sub("", text)) if c.isalpha()]
    return bool(letters) and all(c.isupper() for c in letters)


def check_file(path, english, report):
    code = path.stem
    table = read_table(path, report)
    if table is None:
        return
    entries, header = table
    if not header:
        report.error(path.name, "no comment header naming the language")
    english_keys = [key for key, _, _ in english]
    keys = [key for key, _, _ in entries]
    missing = [k for k in english_keys if k not in keys]
    extra = [k for k in keys if k not in english_keys]
    duplicates = sorted({k for k in keys if keys.count(k) > 1})
    for k in missing:
        report.error(path.name, f"missing key {k}")
    for k in extra:
        report.error(path.name, f"key {k} is not in en.txt")
    for k in duplicates:
        report.error(path.name, f"key {k} appears more than once")
    if not (missing or extra or duplicates) and keys != english_keys:
        report.error(path.name, "keys are not in the order of en.txt")

    english_text = {key: text for key, text, _ in english}
    for key, text, number in entries:
        if key not in english_text:
            continue
        where = f"{path.name}:{number} {key}"
        source = english_text[key]
        if key in FIXED_TEXT and text != FIXED_TEXT[key]:
            report.error(where, f"must be {FIXED_TEXT[key]!r}")
        if code in SAME_AS_ENGLISH.get(key, ()) and text != source:
            report.error(where, "must repeat the English text in this language")
        if not text.strip():
            report.error(where, "empty text")
        if text != text.strip(" "):
            report.warn(where, "leading or trailing space inside the quotes")
        for placeholder in set(PLACEHOLDER.findall(source)) | set(PLACEHOLDER.findall(text)):
            want, have = source.count(placeholder), text.count(placeholder)
            if have != want:
                report.error(where, f"{placeholder} appears {have} times, the English has it {want} times")
        if key == "playWinXTimes" and text.count("?") != 1:
            report.error(where, 'the "?" for the number must appear exactly once')
        problem = tag_problems(text)
        if problem:
            report.error(where, problem)
        if sorted(TAG.findall(text)) != sorted(TAG.findall(source)):
            report.error(where, f"colour tags {TAG.findall(text)} differ from the English {TAG.findall(source)}")
        if text.count("\n") != source.count("\n"):
            report.warn(where, f"{text.count(chr(10))} line breaks, the English has {source.count(chr(10))}")
        if code in CASED_SCRIPTS and looks_upper(source) and len(source) > 1 and not looks_upper(text):
            report.warn(where, "the English is in capitals, this text is not")
        if looks_upper(source) and "\n" not in source and len(text) > max(len(source) * 1.6, len(source) + 6):
            report.warn(where, f"caption of {len(text)} characters for an English one of {len(source)}")


def main(argv):
    report = Report()
    english_table = read_table(L10N_DIR / "en.txt", report)
    if english_table is None:
        return 1
    english = english_table[0]
    for key, text, number in english:
        problem = tag_problems(text)
        if problem:
            report.error(f"en.txt:{number} {key}", problem)
    files = [pathlib.Path(a) for a in argv] or sorted(p for p in L10N_DIR.glob("*.txt") if p.name != "en.txt")
    for path in files:
        check_file(path, english, report)
    print(f"{len(files)} file(s): {report.errors} error(s), {report.warnings} warning(s)")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

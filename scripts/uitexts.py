#!/usr/bin/env python3
"""The English translation of the user interface: translations/lumora_en.ts.

The texts are written in Japanese in the code and pass through ui::U() (and
the message boxes) at run time. lupdate does not know that helper, so this
script gathers the texts itself: every string literal with Japanese in it in
the windows' sources, and in the few other files whose texts reach the windows.

  uitexts.py update   adds new texts to the .ts as unfinished entries, keeps
                      the translations written so far, and marks the entries
                      the code no longer uses as vanished (lrelease drops them)
  uitexts.py check    fails, listing them, when a text the code uses has no
                      finished translation in the .ts
"""
import html
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
TS = ROOT / "translations" / "lumora_en.ts"
CONTEXT = "Lumora"

# Folders whose Japanese literals are user interface, all of them.
UI_FOLDERS = ["src/app", "src/huebox"]
# Files elsewhere whose Japanese literals are messages or captions shown in the windows.
OTHER_FILES = [
    "src/editor/view/teditorpropdialog.cpp",
    "src/core/document/safewrite.cpp",
    "src/core/document/safewrite.h",
    "src/core/document/marlfileunit.cpp",
    "src/core/commands/convertactions.cpp",
    "src/core/commands/convertactions.h",
    "src/core/analysis/statexport.cpp",
    "src/core/langtools/batchlookup.h",
    "src/core/langtools/dictlink.cpp",
    "src/core/langtools/dictwire.cpp",
    "src/core/langtools/edict.cpp",
    "src/core/langtools/dictforms.cpp",
    "src/core/langtools/kanjidic.cpp",
    "src/core/langtools/imetools.cpp",
    "src/core/langtools/shelltarget.cpp",
    "src/core/langtools/websearch.cpp",
    "src/core/settings/desktopintegration.h",
    "src/core/shell/profilefile.cpp",
    "src/core/shell/commandtable.cpp",
    "src/core/commands/phrases.h",
    "src/core/analysis/sonar.h",
    "src/core/commands/phrases.cpp",
    "src/core/commands/externaltools.cpp",
    "src/core/commands/externaltools.h",
    "src/core/search/capture.cpp",
    "src/core/search/capture.h",
]
# Japanese literals in those sources that are data, never shown as interface
# text: they stay Japanese whatever the language.
DATA_TEXTS = {
    "無題",          # the untitled document's name, compared as a path
    "統計情報.xlsx",  # the proposed file name of the statistics
    "かきかた",      # the first word in the kanji panel's writing field
    "（&",           # the full-width accelerator the table strips from captions
    "↵",             # the mark of a line end inside a capture grid cell
    # the marks of the dictionary text forms, and the brackets an answer names its dictionary in
    "■", "■・", "｛", "｝", "【", "】\r\n",
    "-ルモラエディタ Ver1.42",  # the title suffix: copies find each other by their titles
    # the comment of the desktop entries Lumora writes
    "プログラムソースの解析から，時事ニュース，小説の分析まで。便利なテキストエディタ",
}

_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0", "?": "?"}


def _code_only(src):
    """The source with comments blanked and character literals removed; string literals kept."""
    out, i, n = [], 0, len(src)
    while i < n:
        if src.startswith("//", i):
            j = src.find("\n", i)
            i = n if j < 0 else j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif src[i] in "\"'":
            quote, j = src[i], i + 1
            while j < n and src[j] != quote:
                j += 2 if src[j] == "\\" else 1
            if quote == '"':
                out.append(src[i:j + 1])
            i = j + 1
        else:
            out.append(src[i])
            i += 1
    return "".join(out)


def _unescape(body):
    return re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(0)), body)


def texts_in(src):
    """The Japanese texts of one source, adjacent literals joined as the compiler joins them."""
    code = _code_only(src)
    found, parts, end = [], [], None
    for m in _LITERAL.finditer(code):
        if parts and code[end:m.start()].strip() == "":
            parts.append(m.group(1))
        else:
            if parts:
                found.append(_unescape("".join(parts)))
            parts = [m.group(1)]
        end = m.end()
    if parts:
        found.append(_unescape("".join(parts)))
    # The menu titles of the built-in bars, "{Caption}" in a raw string.
    for raw in re.finditer(r'R"\((.*?)\)"', src, re.S):
        found += re.findall(r"\{([^}\n]*)\}", raw.group(1))
    return [t for t in found if re.search(r"[^\x00-\x7f]", t) and t not in DATA_TEXTS]


def used_texts():
    files = []
    for folder in UI_FOLDERS:
        files += sorted(p for p in (ROOT / folder).rglob("*") if p.suffix in (".cpp", ".h"))
    files += [ROOT / f for f in OTHER_FILES]
    seen = {}
    for f in files:
        for t in texts_in(f.read_text(encoding="utf-8")):
            seen.setdefault(t, f.relative_to(ROOT).as_posix())
    return seen


def read_ts():
    """source -> (translation, finished) of the existing .ts, in file order."""
    entries = {}
    if not TS.exists():
        return entries
    for message in ET.parse(TS).getroot().iter("message"):
        source = message.findtext("source") or ""
        tr = message.find("translation")
        text = (tr.text or "") if tr is not None else ""
        kind = tr.get("type") if tr is not None else "unfinished"
        entries[source] = (text, kind not in ("unfinished", "vanished", "obsolete") and text != "")
    return entries


def _xml(text):
    # Carriage returns and tabs as character references, so that XML readers keep them.
    return html.escape(text, quote=False).replace("\r", "&#xd;").replace("\t", "&#x9;")


def write_ts(used, existing):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>",
             '<TS version="2.1" language="en_US" sourcelanguage="ja_JP">', "<context>",
             "    <name>%s</name>" % CONTEXT]

    def message(source, text, kind, where=None):
        lines.append("    <message>")
        if where:
            lines.append('        <location filename="../%s"/>' % where)
        lines.append("        <source>%s</source>" % _xml(source))
        attr = ' type="%s"' % kind if kind else ""
        lines.append("        <translation%s>%s</translation>" % (attr, _xml(text)))
        lines.append("    </message>")

    for source, where in used.items():
        text, finished = existing.get(source, ("", False))
        message(source, text, None if finished else "unfinished", where)
    for source, (text, _) in existing.items():
        if source not in used and text:
            message(source, text, "vanished")
    lines += ["</context>", "</TS>", ""]
    TS.write_text("\n".join(lines), encoding="utf-8")


def main(argv):
    if len(argv) != 2 or argv[1] not in ("update", "check"):
        print(__doc__, file=sys.stderr)
        return 2
    used, existing = used_texts(), read_ts()
    if argv[1] == "update":
        write_ts(used, existing)
        todo = sum(1 for s in used if not existing.get(s, ("", False))[1])
        print("%s: %d texts, %d without a translation" % (TS.relative_to(ROOT), len(used), todo))
        return 0
    missing = [(s, w) for s, w in used.items() if not existing.get(s, ("", False))[1]]
    for source, where in missing:
        print("%s: no English for %r" % (where, source), file=sys.stderr)
    if missing:
        print("%d of %d texts lack a translation: run scripts/uitexts.py update and translate them"
              % (len(missing), len(used)), file=sys.stderr)
        return 1
    # A word twice in a row ("Ignore Ignore line breaks") is an edit gone wrong.
    doubled = [(s, existing[s][0]) for s in used
               if re.search(r"\b(\w+)\s+\1\b", existing[s][0].replace("&", ""), re.IGNORECASE)]
    for source, text in doubled:
        print("%r: a word twice in its English %r" % (source, text), file=sys.stderr)
    return 1 if doubled else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Checks the shipped manual: every page is strict UTF-8, declares it, has a
title and balanced markup; every local link, anchor, picture and style sheet it
names exists; nothing is loaded from the network and no page runs a script; and
every page can be reached from the contents page.

usage: check_help.py HELP_DIR      (exit 0 when the manual is sound)
       check_help.py --self-test   (each kind of fault is reported)
"""
import html.parser
import os
import sys
import tempfile
import urllib.parse

CONTENTS = "lumora.html"
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.stack = []
        self.ids = set()
        self.refs = []  # (tag, attribute, value)
        self.title = None
        self.in_title = False
        self.charset = None
        self.doctype = False

    def handle_decl(self, decl):
        if decl.lower() == "doctype html":
            self.doctype = True

    def handle_starttag(self, tag, attrs):
        self._element(tag, dict(attrs))
        if tag not in VOID:
            self.stack.append((tag, self.getpos()[0]))
        if tag == "title":
            self.in_title = True
            self.title = ""

    def handle_startendtag(self, tag, attrs):
        self._element(tag, dict(attrs))

    def _element(self, tag, attrs):
        if tag == "script":
            self.problems.append(f"line {self.getpos()[0]}: a script")
        if "id" in attrs:
            if attrs["id"] in self.ids:
                self.problems.append(f"line {self.getpos()[0]}: id \"{attrs['id']}\" twice")
            self.ids.add(attrs["id"])
        if tag == "meta" and "charset" in attrs:
            self.charset = attrs["charset"]
        for name in ("href", "src"):
            if attrs.get(name) is not None:
                self.refs.append((tag, name, attrs[name], self.getpos()[0]))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1][0] != tag:
            open_tag = self.stack[-1] if self.stack else None
            self.problems.append(f"line {self.getpos()[0]}: </{tag}> closes "
                                 + (f"<{open_tag[0]}> of line {open_tag[1]}" if open_tag else "nothing"))
            # Resynchronise on the nearest matching open element.
            for k in range(len(self.stack) - 1, -1, -1):
                if self.stack[k][0] == tag:
                    del self.stack[k:]
                    break
            return
        self.stack.pop()
        if tag == "title":
            self.in_title = False

    def handle_data(self, data):
        if self.in_title:
            self.title += data


def check(help_dir):
    problems = []
    pages = {}
    names = sorted(n for n in os.listdir(help_dir) if n.endswith(".html"))
    if CONTENTS not in names:
        problems.append(f"{CONTENTS}: missing")
    for name in names + sorted(n for n in os.listdir(help_dir) if n.endswith(".css")):
        with open(os.path.join(help_dir, name), "rb") as f:
            raw = f.read()
        try:
            text = raw.decode("utf-8", errors="strict")
        except UnicodeDecodeError as e:
            problems.append(f"{name}: not UTF-8 at byte {e.start}")
            continue
        if name.endswith(".css"):
            if "url(" in text or "@import" in text:
                problems.append(f"{name}: loads another file")
            continue
        page = Page()
        page.feed(text)
        page.close()
        pages[name] = page
        problems += [f"{name}: {p}" for p in page.problems]
        problems += [f"{name}: <{t}> of line {line} never closed" for t, line in page.stack]
        if not page.doctype:
            problems.append(f"{name}: no <!DOCTYPE html>")
        if (page.charset or "").lower() != "utf-8":
            problems.append(f"{name}: no <meta charset=\"utf-8\">")
        if not (page.title or "").strip():
            problems.append(f"{name}: no <title>")

    linked = {}
    for name, page in pages.items():
        linked.setdefault(name, set())
        for tag, attr, value, line in page.refs:
            where = f"{name} line {line}"
            url = urllib.parse.urlsplit(value)
            if url.scheme or url.netloc:
                # Links out are fine to follow by hand; nothing may be loaded from elsewhere.
                if tag != "a":
                    problems.append(f"{where}: {tag} {attr} loads {value}")
                continue
            target = urllib.parse.unquote(url.path)
            if target.startswith("/"):
                problems.append(f"{where}: absolute path {value}")
                continue
            target_name = os.path.normpath(target) if target else name
            path = os.path.join(help_dir, target_name)
            if target_name.startswith(".."):
                problems.append(f"{where}: {value} leaves the help folder")
                continue
            if not os.path.isfile(path):
                problems.append(f"{where}: {value} does not exist")
                continue
            if tag == "img":
                with open(path, "rb") as f:
                    if not target_name.endswith(".png") or f.read(8) != PNG_SIGNATURE:
                        problems.append(f"{where}: {value} is not a PNG picture")
            if target_name in pages:
                linked[name].add(target_name)
                if url.fragment and url.fragment not in pages[target_name].ids:
                    problems.append(f"{where}: {value}: no id \"{url.fragment}\" in {target_name}")

    # Every page is reached from the contents page.
    reached, todo = set(), [CONTENTS] if CONTENTS in pages else []
    while todo:
        n = todo.pop()
        if n not in reached:
            reached.add(n)
            todo += linked.get(n, ())
    problems += [f"{n}: not reachable from {CONTENTS}" for n in sorted(set(pages) - reached)]
    return problems


GOOD = ('<!DOCTYPE html>\n<html lang="ja"><head><meta charset="utf-8"><title>{title}</title>'
        '<link rel="stylesheet" href="style.css"></head><body>{body}</body></html>\n')


def self_test():
    """Each case breaks a sound two-page manual in one way; the check must name it."""
    png = PNG_SIGNATURE + b"\0" * 16
    cases = [
        ("sound manual", {}, None),
        ("missing picture", {"lumora.html": GOOD.format(title="目次", body='<a href="a.html">a</a><img src="gone.png" alt="">')}, "gone.png does not exist"),
        ("missing page", {"lumora.html": GOOD.format(title="目次", body='<a href="a.html">a</a><a href="b.html">b</a>')}, "b.html does not exist"),
        ("missing anchor", {"lumora.html": GOOD.format(title="目次", body='<a href="a.html#nowhere">a</a>')}, 'no id "nowhere"'),
        ("not UTF-8", {"a.html": GOOD.format(title="a", body="\u3042").encode("shift_jis")}, "not UTF-8"),
        ("no title", {"a.html": GOOD.format(title=" ", body="")}, "no <title>"),
        ("unclosed element", {"a.html": GOOD.format(title="a", body="<table><tr><td>x</td></table>")}, "</table> closes <tr>"),
        ("picture from the network", {"a.html": GOOD.format(title="a", body='<img src="https://example.com/x.png" alt="">')}, "loads https://example.com/x.png"),
        ("script", {"a.html": GOOD.format(title="a", body="<script>1</script>")}, "a script"),
        ("picture that is not PNG", {"images/p.png": b"GIF89a"}, "is not a PNG picture"),
        ("orphan page", {"orphan.html": GOOD.format(title="o", body="")}, "orphan.html: not reachable"),
        ("no charset", {"a.html": GOOD.format(title="a", body="").replace('<meta charset="utf-8">', "")}, "no <meta charset"),
    ]
    failed = 0
    for label, changes, expected in cases:
        with tempfile.TemporaryDirectory() as d:
            files = {
                "lumora.html": GOOD.format(title="目次", body='<a href="a.html#top">a</a>'),
                "a.html": GOOD.format(title="a", body='<h1 id="top">a</h1><img src="images/p.png" alt="">'),
                "style.css": "body { color: #000; }\n",
                "images/p.png": png,
            }
            files.update(changes)
            for rel, content in files.items():
                os.makedirs(os.path.dirname(os.path.join(d, rel)), exist_ok=True)
                with open(os.path.join(d, rel), "wb") as f:
                    f.write(content if isinstance(content, bytes) else content.encode("utf-8"))
            problems = check(d)
            ok = not problems if expected is None else any(expected in p for p in problems)
            if not ok:
                failed += 1
                print(f"self-test '{label}': expected {expected or 'no problem'}, got {problems}")
    return failed


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

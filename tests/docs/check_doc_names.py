#!/usr/bin/env python3
"""Checks that a document names only what the source tree holds.

Usage: check_doc_names.py ROOT DOCUMENT...

Looks at every name written in backticks (inline, or in a fenced block) and fails, naming each,
when
- a path of the tree (it holds a "/", or is a bare source file name such as uStartup.h) does not
  exist: one ending in "/" must be a folder, one with "*" must match something;
- a class name (T, I or E, then a capital: TIpProfile, IIpProfilesV, ENetsh) is declared by no
  class, struct, enum or alias of the sources;
- any other identifier with a capital letter or an underscore (SwitchProfile, CAP_NET_ADMIN,
  shipped_lang_tests) appears in no source, build or script file.
Names of the running system rather than the tree ($XDG_DATA_HOME/..., /etc/..., build/bin/...,
placeholders with <...> or "...") and plain lower-case words (commands, labels) are skipped.
"""
import glob
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp", ".sh", ".py", ".cmake")
INDEXED_SUFFIXES = SOURCE_SUFFIXES + (".txt", ".in", ".map", ".qrc")
# Where the build puts its output: named by the document, never part of the tree.
BUILD_OUTPUT = re.compile(r"^(build[^/]*|bin)/")
SKIPPED = re.compile(r"^[$/~\-]|^https?:|[<>=]|\.\.\.")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
CLASS_NAME = re.compile(r"^[TIE][A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*$")


def tree_files(root):
    """Every file of the tree, relative to root: no hidden folders, no build folders, and not
    this check's own folder, whose examples name what does not exist."""
    here = os.path.dirname(os.path.abspath(__file__))
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [
            name
            for name in subfolders
            if not name.startswith(".")
            and not os.path.exists(os.path.join(folder, name, "CMakeCache.txt"))
            and os.path.abspath(os.path.join(folder, name)) != here
        ]
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), root)


def code_spans(text):
    """(line, text) of every backticked name: inline spans and the words of fenced blocks."""
    spans = []
    fenced = re.compile(r"^```[^\n]*\n(.*?)^```", re.M | re.S)
    for block in fenced.finditer(text):
        line = text.count("\n", 0, block.start(1)) + 1
        for number, content in enumerate(block.group(1).splitlines(), line):
            spans.extend((number, word) for word in content.split())
    outside = fenced.sub(lambda block: "\n" * block.group(0).count("\n"), text)
    for span in re.finditer(r"`([^`]+)`", outside):
        spans.append((outside.count("\n", 0, span.start()) + 1, span.group(1)))
    return sorted(spans, key=lambda span: span[0])


def main(root, documents):
    files = list(tree_files(root))
    basenames = {os.path.basename(path) for path in files}
    words, declared = set(), set()
    declaration = re.compile(r"\b(?:class|struct|enum|using)\s+(?:class\s+)?([A-Za-z_]\w*)")
    for path in files:
        if not path.endswith(INDEXED_SUFFIXES) and os.path.basename(path) != "CMakeLists.txt":
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            content = source.read()
        words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", content))
        if path.endswith((".h", ".cpp")):
            declared.update(declaration.findall(content))

    def problem(name):
        if "/" in name or (name.endswith(SOURCE_SUFFIXES) and IDENTIFIER.match(name[0])):
            if "/" not in name:
                return None if name in basenames else "is no file of the tree"
            if "*" in name:
                return None if glob.glob(os.path.join(root, name)) else "matches nothing"
            path = os.path.join(root, name)
            if name.endswith("/"):
                return None if os.path.isdir(path) else "is no folder of the tree"
            return None if os.path.exists(path) else "is no file or folder of the tree"
        for part in name.split("::"):
            if CLASS_NAME.match(part):
                if part not in declared:
                    return "is declared nowhere"
            elif IDENTIFIER.match(part) and re.search(r"[A-Z].*[a-z]|_", part):
                if part not in words:
                    return "appears in no source"
        return None

    failures = 0
    for document in documents:
        with open(document, encoding="utf-8") as text:
            spans = code_spans(text.read())
        for line, span in spans:
            for name in span.replace("(", " ").replace(")", " ").split():
                name = name.rstrip(",;:")
                if SKIPPED.search(name) or BUILD_OUTPUT.match(name):
                    continue
                why = problem(name)
                if why:
                    failures += 1
                    print(f"{document}:{line}: `{name}` {why}")
    if failures:
        print(f"{failures} name(s) in backticks name what the tree does not hold")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))

#!/usr/bin/env python3
"""Gives every registered field and operation its meaning, written once: in the header.

A component's header comments each field where it is declared
(`float OutDelayTime = 0.8f;  // s from the start of a close to the closing thud`) and each
operation in the comment above its declaration. This tool reads the component headers and the
reflect() functions, maps each registered name to the comment of the member it registers, and
writes a C++ source whose documentTypes() hands those texts to the registry, so `describe`
shows them without anyone copying them into reflect by hand.

    scripts/type_docs.py OUTPUT.cpp ROOT
"""

import json
import os
import re
import sys

FOLDERS = ["engine", "core", "player", "car", "taxi", "economy", "traffic", "home", "media",
           "world", "bicycle", "menus"]
ACCESS = re.compile(r"^\s*(public|private|protected)\s*:")
IDENT = re.compile(r"[A-Za-z_]\w*")
USING = re.compile(r"\busing\s+(\w+)\s*=\s*(\w+)\s*;")


def mask(text):
    """The text with comments, strings and character literals blanked (positions kept)."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        else:
            i += 1
    return "".join(out)


def match_brace(masked, open_at):
    depth = 0
    for i in range(open_at, len(masked)):
        if masked[i] == "{":
            depth += 1
        elif masked[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(masked) - 1


def line_of(text, pos):
    start = text.rfind("\n", 0, pos) + 1
    end = text.find("\n", pos)
    return start, (len(text) if end < 0 else end)


def comment_after(text, pos):
    """The `//` comment on the line of pos (after pos), with its continuation lines."""
    start, end = line_of(text, pos)
    rest = text[pos:end]
    k = rest.find("//")
    if k < 0:
        return ""
    column = pos + k - start
    parts = [rest[k + 2:].strip()]
    # A long comment goes on in lines holding only a comment at the same column.
    while end < len(text):
        nstart = end + 1
        nend = text.find("\n", nstart)
        nend = len(text) if nend < 0 else nend
        line = text[nstart:nend]
        stripped = line.lstrip()
        if not stripped.startswith("//") or len(line) - len(stripped) != column:
            break
        parts.append(stripped[2:].strip())
        end = nend
    return " ".join(p for p in parts if p)


def comment_before(text, pos):
    """The block of `//` lines right above the line of pos, without a blank line between."""
    start, _ = line_of(text, pos)
    lines = []
    while start > 0:
        pstart, pend = line_of(text, start - 1)
        stripped = text[pstart:pend].strip()
        if not stripped.startswith("//"):
            break
        lines.insert(0, stripped[2:].strip())
        start = pstart
    return " ".join(l for l in lines if l)


class ClassInfo:
    def __init__(self, name, bases):
        self.name = name
        self.bases = bases
        self.type_name = None  # set by GLOWPLUG_COMPONENT
        self.members = {}  # member name -> comment (fields and functions)
        self.reflect = None  # body text of reflect(), comments kept
        self.aliases = {}  # short names of classes in the file of reflect()
        self.last_field = None  # (type, comment, line) of the declaration just read


def parse_class_body(cls, text, masked, begin, end):
    """Walks the statements at the top level of a class body."""
    i = begin
    stmt_start = None
    while i < end:
        c = masked[i]
        if stmt_start is None:
            if c.isspace():
                i += 1
                continue
            stmt_start = i
        if c == "{":
            close = match_brace(masked, i)
            head = masked[stmt_start:i]
            handle_statement(cls, text, masked, stmt_start, i, close, head)
            i = close + 1
            while i < end and masked[i] in " \t":
                i += 1
            if i < end and masked[i] == ";":
                i += 1
            stmt_start = None
            continue
        if c == ";":
            handle_statement(cls, text, masked, stmt_start, i, i, masked[stmt_start:i])
            stmt_start = None
        elif c == ":" and ACCESS.match(masked[stmt_start:i + 1]):
            stmt_start = None
        i += 1


def handle_statement(cls, text, masked, start, head_end, end, head):
    code = " ".join(head.split())
    code = re.sub(r"GLOWPLUG_COMPONENT\s*\(\s*(\w+)\s*\)", "", code)
    m = re.search(r"GLOWPLUG_COMPONENT\s*\(\s*(\w+)\s*\)", head)
    if m:
        cls.type_name = m.group(1)
    code = ACCESS.sub("", code).strip()
    code = re.sub(r"^(public|private|protected)\s*:\s*", "", code)
    if not code or code.startswith(("using ", "friend ", "enum ", "struct ", "class ")):
        return
    before_init = re.split(r"=|\{", code, maxsplit=1)[0]
    depth = 0
    paren = -1
    for k, ch in enumerate(before_init):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "(" and depth == 0:
            paren = k
            break
    if paren >= 0:
        names = IDENT.findall(before_init[:paren])
        if not names:
            return
        name = names[-1]
        if name == "reflect" and end > head_end:
            cls.reflect = text[head_end + 1:end]
        comment = comment_before(text, start) or comment_after(text, head_end)
    else:
        declared = re.sub(r"\[[^\]]*\]", "", before_init)
        # `std::string NameWheelFL, NameWheelFR;` declares several at once.
        parts = [p for p in top_level_split(declared) if IDENT.search(p)]
        if not parts:
            return
        type_text = " ".join(IDENT.findall(parts[0])[:-1]) + re.sub(r"[\w\s]", "", parts[0])
        field_names = [IDENT.findall(p)[-1] for p in parts]
        comment = comment_after(text, end) or comment_before(text, start)
        line = text.count("\n", 0, start)
        # A run of declarations of one type under a commented first one shares its comment:
        # `SceneObject* Switch0 = nullptr;  // toggles of the seven wall switches`.
        if not comment and cls.last_field and cls.last_field[0] == type_text and \
                cls.last_field[2] == line - 1:
            comment = cls.last_field[1]
        cls.last_field = (type_text, comment, text.count("\n", 0, end))
        for name in field_names:
            if comment and not cls.members.get(name):
                cls.members[name] = comment
        return
    cls.last_field = None
    if comment and not cls.members.get(name):
        cls.members[name] = comment


def top_level_split(code):
    """Splits at commas outside <> and ()."""
    parts, depth, start = [], 0, 0
    for k, ch in enumerate(code):
        if ch in "<(":
            depth += 1
        elif ch in ">)":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append(code[start:k])
            start = k + 1
    parts.append(code[start:])
    return parts


def parse_file(path, classes, bodies):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    masked = mask(text)
    # Short names for classes (`using Meter = FlatElectricalMeter;`), file by file.
    aliases = dict(USING.findall(masked))
    for m in re.finditer(r"\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::\s*([^{;]*))?\{", masked):
        name = m.group(1)
        bases = re.findall(r"(?:public|private|protected)?\s*(\w+)\s*(?:,|$)", m.group(2) or "")
        open_at = m.end() - 1
        close = match_brace(masked, open_at)
        cls = classes.setdefault(name, ClassInfo(name, []))
        cls.bases = cls.bases or [b for b in bases if b]
        parse_class_body(cls, text, masked, open_at + 1, close)
        if cls.reflect is not None and not cls.aliases:
            cls.aliases = aliases
    for m in re.finditer(r"\bvoid\s+(\w+)::reflect\s*\([^)]*\)\s*\{", masked):
        close = match_brace(masked, m.end() - 1)
        bodies[m.group(1)] = (text[m.end():close], aliases)


def member_comment(classes, cls_name, member, seen=None):
    seen = seen or set()
    cls = classes.get(cls_name)
    if not cls or cls_name in seen:
        return ""
    seen.add(cls_name)
    if cls.members.get(member):
        return cls.members[member]
    for b in cls.bases:
        found = member_comment(classes, b, member, seen)
        if found:
            return found
    return ""


REGISTRATION = re.compile(
    r"\.(field|hidden)\(\s*\"(\w+)\"\s*,\s*&(\w+)::(\w+)"
    r"|\bproperty<[^>]*>\(\s*\"(\w+)\"\s*,\s*\[\]\(const\s+(\w+)&\s*(\w+)\)\s*\{\s*return\s+\w+\.(\w+)"
    r"|\bbase<(\w+)>\(\)"
    r"|\bop<&(\w+)::(\w+)>\(\s*\"(\w+)\"")


def registrations(classes, cls_name, body, out_fields, out_ops, depth=0):
    if body is None or depth > 8:
        return
    # `using P = PhoneProcessingUnit;` shortens the member pointers.
    aliases = dict(classes[cls_name].aliases) if cls_name in classes else {}
    aliases.update(USING.findall(body))
    real = lambda name: aliases.get(name, name)
    for m in REGISTRATION.finditer(body):
        if m.group(1):
            text = (member_comment(classes, real(m.group(3)), m.group(4)) or
                    comment_after(body, m.end()))
            out_fields.append((m.group(2), text))
        elif m.group(5):
            text = (comment_before(body, m.start()) if body[:m.start()].rstrip().endswith(";")
                    else "") or member_comment(classes, real(m.group(6)), m.group(8))
            out_fields.append((m.group(5), text))
        elif m.group(9):
            base = classes.get(m.group(9))
            registrations(classes, m.group(9), base.reflect if base else None, out_fields,
                          out_ops, depth + 1)
        else:
            out_ops.append((m.group(12),
                            member_comment(classes, real(m.group(10)), m.group(11))))


def cstring(s):
    return json.dumps(s, ensure_ascii=False)


def main():
    output, root = sys.argv[1], sys.argv[2]
    classes, bodies = {}, {}
    for folder in FOLDERS:
        for dirpath, _, files in sorted(os.walk(os.path.join(root, folder))):
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    parse_file(os.path.join(dirpath, f), classes, bodies)
    for name, (body, aliases) in bodies.items():
        if name in classes and classes[name].reflect is None:
            classes[name].reflect = body
            classes[name].aliases = aliases
    lines = []
    for name in sorted(classes):
        cls = classes[name]
        if not cls.type_name or cls.reflect is None:
            continue
        fields, ops = [], []
        registrations(classes, name, cls.reflect, fields, ops)
        for field, text in fields:
            if text:
                lines.append(f"    {{{cstring(cls.type_name)}, {cstring(field)}, false, "
                             f"{cstring(text)}}},")
        for op, text in ops:
            if text:
                lines.append(f"    {{{cstring(cls.type_name)}, {cstring(op)}, true, "
                             f"{cstring(text)}}},")
    source = "\n".join([
        "// Generated by scripts/type_docs.py from the comments of the component headers; edit",
        "// those comments, not this file.",
        '#include "game/type_docs.h"',
        "",
        '#include "engine/registry.h"',
        "",
        "namespace glowplug {",
        "namespace {",
        "struct Doc {",
        "  const char* type;",
        "  const char* member;",
        "  bool isOperation;",
        "  const char* text;",
        "};",
        "const Doc kDocs[] = {",
        *lines,
        "};",
        "}  // namespace",
        "",
        "void documentTypes(Registry& registry) {",
        "  for (const auto& [name, type] : registry.types()) {",
        "    registry.documentField(name, \"enabled\",",
        "                           \"the component runs its hooks while true (and its object is \"",
        "                           \"active)\");",
        "  }",
        "  for (const Doc& d : kDocs) {",
        "    if (d.isOperation) {",
        "      registry.documentOperation(d.type, d.member, d.text);",
        "    } else {",
        "      registry.documentField(d.type, d.member, d.text);",
        "    }",
        "  }",
        "}",
        "",
        "}  // namespace glowplug",
        "",
    ])
    # Rewritten only when it changes, so a comment-free edit rebuilds nothing.
    if os.path.exists(output):
        with open(output, encoding="utf-8") as f:
            if f.read() == source:
                return
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(source)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()

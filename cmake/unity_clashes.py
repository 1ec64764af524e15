#!/usr/bin/env python3
"""Lists the units of one target that may not join a unity batch.

Units of a unity batch are compiled as one, so two units that define the same
file-local name (in an anonymous namespace, or static) would clash. Given the
target's .cpp files, prints (separated by ';') every unit that defines such a
name already defined by an earlier unit; cmake/Zorv.cmake builds those on their
own, and so is every unit that opens a namespace to the units after it
(a "using namespace" at file scope). The scan reads declarations at file
scope by their form, not by a full parse: a clash it misses shows as a
"redefinition" or "ambiguous" error, and the unit then goes on the list
ZORV_UNITY_ALONE in cmake/Zorv.cmake.
"""
import re
import sys


def strip(line):
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(\\.|[^'\\])*'", "''", line)
    return line.split('//')[0]


DECL = re.compile(r'^(?:template\s*<.*>\s*)?(?:static\s+|inline\s+|constexpr\s+|const\s+|constinit\s+)*'
                  r'[\w:<>,\*&\s]+?[\s\*&](\w+)\s*(\(|=|\[|\{|;)')


def local_names(path):
    names = set()
    depth = 0
    anonymous = []  # depths at which an anonymous namespace opened
    with open(path, encoding='utf-8', errors='replace') as f:
        for raw in f:
            line = strip(raw)
            text = line.strip()
            if depth == 0 and re.match(r'^namespace\s*\{', text):
                anonymous.append(depth)
                depth += 1
                continue
            if depth == 0 and re.match(r'^using\s+namespace\b', text):
                names.add(' using namespace')
            inside = anonymous and depth == anonymous[-1] + 1
            if inside or (depth == 0 and re.match(r'^(static|inline|using)\s', text)):
                m = (re.match(r'^(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)', text)
                     or re.match(r'^using\s+(\w+)\s*=', text)
                     or re.match(r'^using\s+[\w:]*::(\w+)\s*;', text))
                if m:
                    names.add(m.group(1))
                else:
                    m = DECL.match(text)
                    if m and m.group(1) != 'operator' and '::' not in text.split('(')[0].split()[-1]:
                        names.add(m.group(1))
            for ch in line:
                if ch == '{':
                    depth += 1
                elif ch == '}':
                    depth -= 1
                    if anonymous and depth == anonymous[-1]:
                        anonymous.pop()
    return names


def main(files):
    seen = set()
    alone = []
    for path in sorted(f for f in files if f.endswith('.cpp')):
        names = local_names(path)
        if names & seen or ' using namespace' in names:
            alone.append(path)
        else:
            seen |= names
    print(';'.join(alone), end='')


if __name__ == '__main__':
    main(sys.argv[1:])

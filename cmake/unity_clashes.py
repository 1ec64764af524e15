#!/usr/bin/env python3
"""Packs the units of one target into unity batches whose units do not clash.

Units of a unity batch are compiled as one, so two units that define the same
file-local name (in an anonymous namespace, or static) would clash, and a unit
that opens a namespace at file scope (a "using namespace") reaches every unit
after it in its batch. Given the batch size and the target's .cpp files in the
target's order, prints one line per unit, "<batch>\t<path>": each unit goes to
the first batch that has room and no unit defining one of its names; a unit
^that opens a namespace closes its batch, so it comes last there. Packing
instead of building a clashing unit on its own keeps the number of compiler
runs, each of which reads Qt's headers again, near units / batch size.

The scan reads declarations at file scope by their form, not by a full parse:
a clash it misses shows as a "redefinition" or "ambiguous" error, and the unit
then goes on the list ZORV_UNITY_ALONE in cmake/Zorv.cmake.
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
    """The file-local names a unit defines, and the namespaces it opens."""
    names = set()
    opens = set()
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
            m = re.match(r'^using\s+namespace\s+([\w:]+)', text)
            if depth == 0 and m:
                opens.add(m.group(1))
                continue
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
    return names, opens


def main(size, files):
    batches = []  # [names defined so far, namespaces opened so far, units]
    for path in (f for f in files if f.endswith('.cpp')):
        names, opens = local_names(path)
        for i, (seen, opened, units) in enumerate(batches):
            if len(units) < size and not names & seen and opened <= opens:
                break
        else:
            i = len(batches)
            batches.append([set(), set(), []])
        batch = batches[i]
        batch[0] |= names
        batch[1] |= opens
        batch[2].append(path)
        print(f'{i}\t{path}')


if __name__ == '__main__':
    main(int(sys.argv[1]), sys.argv[2:])

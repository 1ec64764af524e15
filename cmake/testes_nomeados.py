#!/usr/bin/env python3
"""Holds that every test file is named, with what it holds, in docs/testing.md.

    testes_nomeados.py <checkout>

Each tests/<folder>/**/test_*.cpp has its row in the table of its folder in
docs/testing.md, a link to the file (`[test_x.cpp](../tests/<folder>/test_x.cpp)`)
and a line saying what it holds, so that a newcomer reaches every test file
from that page in one step. A row whose file is gone fails too.
Prints each file without its row and each row without its file, and exits 1
when there is one.
"""
import os
import re
import sys

LINK = re.compile(r'\]\(\.\./(tests/[^)\s]+)\)')


def main():
    checkout = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    doc = os.path.join(checkout, 'docs', 'testing.md')
    with open(doc, encoding='utf-8') as f:
        linked = set(LINK.findall(f.read()))
    present = set()
    for root, dirs, files in os.walk(os.path.join(checkout, 'tests')):
        dirs.sort()
        for name in files:
            if name.startswith('test_') and name.endswith('.cpp'):
                present.add(os.path.relpath(os.path.join(root, name), checkout).replace(os.sep, '/'))
    missing = sorted(present - linked)
    stale = sorted(p for p in linked - present if not os.path.exists(os.path.join(checkout, p)))
    for rel in missing:
        print(f'{rel}: not named in docs/testing.md; add a row to the table of its folder: '
              f'| [{os.path.basename(rel)}](../{rel}) | what it holds |')
    for rel in stale:
        print(f'docs/testing.md: a row links {rel}, which does not exist; remove or correct it')
    if missing or stale:
        return 1
    print(f'{len(present)} test files, each named in docs/testing.md')
    return 0


if __name__ == '__main__':
    sys.exit(main())

"""What the tree checks of src/ share: the walk over its sources and the report.

The checks are run as scripts from this folder, which Python puts first on
the import path, so `import fontes_src` finds this file.
"""
import os
import sys


def linhas(checkout, fora=lambda rel: False):
    """Every line of every .h and .cpp under <checkout>/src, in a fixed order,
    as (path relative to src, line number, text); files for which `fora`
    answers true are passed over."""
    src = os.path.join(checkout, 'src')
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            if fora(rel) or not name.endswith(('.h', '.cpp')):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    yield rel, number, line


def checkout():
    return sys.argv[1] if len(sys.argv) > 1 else '.'


def relata(breaches, conselho):
    """Prints each breach and, when there is one, what to do; the exit code."""
    for breach in breaches:
        print(breach)
    if breaches:
        print(f'{len(breaches)} {conselho}')
    return 1 if breaches else 0

#!/usr/bin/env python3
"""Holds that the program's own work runs the event loop in one place.

    trabalho_proprio.py <checkout>

The loops of the program's own work run their events through
TrabalhoProprio::Processa() (src/platform/ui/TrabalhoProprio.{h,cpp}), which
reads the user's input only for a work's own window; a `processEvents(` call
anywhere else in src/ would read the clerk's keys while the program works.
A step that waits for the clerk's answer waits through TrabalhoProprio::Espera,
whose wait ends when its page or window goes; a local `QEventLoop` anywhere
else would wait on for a window that Esc or the close box took away, and the
program would hang.
Prints every such call or loop (file:line) and exits 1 when there is one.
"""
import os
import re
import sys

import fontes_src

CALL = re.compile(r'processEvents\s*\(')
# A loop of its own: `QEventLoop espera;`, `QEventLoop laco(this)`, `new QEventLoop`.
LOOP = re.compile(r'\bQEventLoop\s+[A-Za-z_]\w*\s*[;({]|\bnew\s+QEventLoop\b')
OWN = {os.path.join('platform', 'ui', 'TrabalhoProprio.h'), os.path.join('platform', 'ui', 'TrabalhoProprio.cpp')}


def main():
    breaches = [f'src/{rel}:{number}: {line.strip()}'
                for rel, number, line in fontes_src.linhas(fontes_src.checkout(), lambda rel: rel in OWN)
                if CALL.search(line) or LOOP.search(line)]
    return fontes_src.relata(breaches, 'processEvents call(s) or local QEventLoop(s) outside TrabalhoProprio: run the '
                             'loop through TrabalhoProprio::Processa(), wait for an answer through TrabalhoProprio::Espera')


if __name__ == '__main__':
    sys.exit(main())

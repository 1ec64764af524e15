#!/usr/bin/env python3
"""Holds the two holders of the right to commit to two.

    gravacao_unica.py <checkout>

The compiler holds the save rule: a transaction commits only with an
fb::CommitKey (src/platform/fb/FbTransaction.h), whose constructor is
private and whose friends are the end of a save (TGravacao,
src/database/Gravacao.{h,cpp}) and the scope of a whole operation that owns
its transaction (fb::WholeOperation). A commit written anywhere else does
not compile. What the compiler cannot see is a third holder added to those
friends, or the transaction's own unkeyed commit (commitHandle, reached by
the classes the wrapper befriends for its cursors) called outside the
wrapper: this check finds both.
Prints every breach (file:line) and exits 1 when there is one.
"""
import os
import re
import sys

import fontes_src

CABECALHO = os.path.join('platform', 'fb', 'FbTransaction.h')
WRAPPER = os.path.join('platform', 'fb', 'FbTransaction.cpp')
# The friends the right to commit may have, and no other.
AMIGOS = {'friend class ::TGravacao;', 'friend class WholeOperation;'}
FRIEND = re.compile(r'^\s*friend\b.*;')
UNKEYED = re.compile(r'\bcommitHandle\s*\(')


def main():
    breaches = []
    na_chave = False
    for rel, number, line in fontes_src.linhas(fontes_src.checkout()):
        codigo = line.split('//', 1)[0]
        if rel == CABECALHO:
            if re.match(r'^class CommitKey\b', codigo):
                na_chave = True
            elif na_chave and codigo.startswith('};'):
                na_chave = False
            elif na_chave and FRIEND.match(codigo) and codigo.strip() not in AMIGOS:
                breaches.append(f'src/{rel}:{number}: {line.strip()}')
            continue
        if rel != WRAPPER and UNKEYED.search(codigo):
            breaches.append(f'src/{rel}:{number}: {line.strip()}')
    return fontes_src.relata(breaches, 'way(s) to commit past the two holders of the right to commit: a save ends '
                             'with TGravacao::Conclui (database/Gravacao.h); a whole operation that owns its '
                             'transaction ends with fb::WholeOperation::commit')


if __name__ == '__main__':
    sys.exit(main())

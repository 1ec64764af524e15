#!/usr/bin/env python3
"""Holds that one save scope is the only way a save commits.

    gravacao_unica.py <checkout>

The collections and data-access objects keep the clerk's work in their
transactions (often one shared by several of them). Only the end of a save,
TGravacao::Conclui (src/database/Gravacao.{h,cpp}), commits those: a
`Commit()` or `CommitRetaining()` called anywhere else, or a commit reached
through a collection's transaction (`TransacaoDeclaracao`, `TransacaoComum`)
or through a member pointer to `fb::Transaction::commit`, would store half a
save, or store what a reading, a re-read or a destructor found pending.
The overrides of Commit and CommitRetaining themselves are where the scope's
end goes, and may reach the transaction or their base.
A transaction a whole operation owns (a local `fb::Transaction`, an upgrade's
own, an import's) is not a collection's: its commit is that operation's end,
never a destructor's: a destructor runs on every way out, an exception's
included, so no commit of any transaction may stand in one.
Prints every breach (file:line) and exits 1 when there is one.
"""
import os
import re
import sys

import fontes_src

OWN = {os.path.join('database', 'Gravacao.h'), os.path.join('database', 'Gravacao.cpp')}
# A call of a collection's commit.
CALL = re.compile(r'(?<![\w:])(?:\w+(?:->|\.))?(?:TColecao::)?Commit(?:Retaining)?\s*\(\s*\)')
# A commit reached through a collection's transaction or a member pointer.
SHARED = re.compile(r'\b(?:TransacaoDeclaracao|TransacaoComum)\b[^;]*(?:->|\.)(?:commit|commitRetaining)\s*\('
                    r'|&fb::Transaction::commit')
# A commit of any transaction (in a destructor, none may stand).
ANY = re.compile(r'(?:->|\.)commit(?:Retaining)?\s*\(')
# A definition or declaration of the commits themselves.
DEFINITION = re.compile(r'^\s*(?:virtual\s+)?void\s+(?:\w+::)?Commit(?:Retaining)?\s*\(\s*\)')
# The function a line of a .cpp belongs to: a definition starting at column 0,
# with its return type or without one (a constructor, a destructor).
FUNCTION = re.compile(r'^(?:[A-Za-z][^;(]*?[\s*&])?(\w+)::(~?\w+)\s*\(')


def main():
    breaches = []
    atual, funcao = None, ''
    fora = lambda rel: rel in OWN or rel.startswith(os.path.join('platform', 'fb'))
    for rel, number, line in fontes_src.linhas(fontes_src.checkout(), fora):
        if rel != atual:
            atual, funcao = rel, ''
        codigo = line.split('//', 1)[0]
        definicao = FUNCTION.match(codigo)
        if definicao:
            funcao = definicao.group(2)
        if DEFINITION.match(codigo):
            continue
        if funcao.startswith('~') and ANY.search(codigo):
            breaches.append(f'src/{rel}:{number}: {line.strip()}')
            continue
        if not (CALL.search(codigo) or SHARED.search(codigo)):
            continue
        if funcao in ('Commit', 'CommitRetaining'):
            continue  # the scope's end, reaching the transaction
        breaches.append(f'src/{rel}:{number}: {line.strip()}')
    return fontes_src.relata(breaches, 'commit(s) outside a save\'s end: open a TGravacao (database/Gravacao.h) and end '
                             'it with Conclui(); a reading, a re-read or a destructor commits nothing, '
                             'whatever its transaction')


if __name__ == '__main__':
    sys.exit(main())

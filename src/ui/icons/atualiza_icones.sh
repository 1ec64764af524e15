#!/usr/bin/env bash
# Renders the Breeze icons the program uses (Debian: breeze-icon-theme) into the
# PNG files of this folder, at 20 and 40 pixels (librsvg2-bin's rsvg-convert).
# The PNGs are kept in the repository, so the build needs neither package.
set -euo pipefail
cd "$(dirname "$0")"
B=/usr/share/icons/breeze
while read -r nome origem; do
  [ -n "$nome" ] || continue
  rsvg-convert -w 20 -h 20 "$B/$origem" -o "$nome.png"
  rsvg-convert -w 40 -h 40 "$B/$origem" -o "$nome@2x.png"
done <<'LISTA'
nova actions/22/document-new.svg
abrir actions/22/document-open.svg
fechar actions/22/document-close.svg
excluir actions/22/edit-delete.svg
importar actions/22/document-import.svg
imprimir actions/22/document-print.svg
pendencias actions/22/document-edit-verify.svg
gravar actions/22/document-save.svg
transmitir actions/22/document-send.svg
pesquisar actions/22/edit-find.svg
calculadora apps/48/accessories-calculator.svg
ajuda actions/22/help-contextual.svg
sobre actions/22/help-about.svg
copia actions/22/backup.svg
restaurar actions/22/view-refresh.svg
ok actions/22/dialog-ok.svg
cancelar actions/22/dialog-cancel.svg
voltar actions/22/go-previous.svg
avancar actions/22/go-next.svg
concluir actions/22/dialog-ok-apply.svg
sair actions/22/application-exit.svg
impressora actions/22/document-print-preview.svg
internet actions/22/globe.svg
assistente actions/22/tools-wizard.svg
novidades actions/22/help-hint.svg
conteudo actions/22/help-contents.svg
analisar actions/22/view-task.svg
LISTA

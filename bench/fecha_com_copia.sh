#!/bin/bash
# Starts the program offscreen on a program folder (see bench_pasta_programa),
# leaves it WAIT seconds to finish its start, then closes it as the system's
# end of session does (SIGTERM: the window closes as the user closes it, the
# automatic backup at exit included) and prints how long the close took and
# whether the backup was written.
#
#   fecha_com_copia.sh PROGRAM FOLDER [WAIT]      (WAIT 4 seconds unless given)
set -u
programa=$1
pasta=$(cd "$2" && pwd)
espera=${3:-4}
execucao=$(mktemp -d)
trap 'rm -rf "$execucao"' EXIT
copia=$pasta/CopSeg/copsegauto.cmp
# The program's settings go to a folder of this run, not to the user's own.
ZORV_HOME=$pasta QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$execucao XDG_CONFIG_HOME=$execucao/config \
  USER=fecha-copia-$$ "$programa" &
pid=$!
sleep "$espera"
touch "$execucao/marca"
inicio=$(date +%s%N)
kill -TERM "$pid"
wait "$pid"
saida=$?
fim=$(date +%s%N)
feita=no
[ "$copia" -nt "$execucao/marca" ] && feita=yes
echo "close $(((fim - inicio) / 1000000)) ms, exit $saida, backup written: $feita"

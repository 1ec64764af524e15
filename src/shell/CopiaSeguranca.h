#pragma once
// What the backup wizard and the automatic backup at exit share: the database
// files of a whole-database backup and the writing of a backup file.
//
// A backup is written to a work file beside the target (the target + ".tmp")
// and takes the target's name only once the compression succeeded, so that a
// failure or a cancel leaves an older backup of the same name as it was and no
// work file behind. A process ended in the middle leaves its work file: the
// next backup of that name removes it, and so does the start of the program
// for the backup folders it knows. A file that cannot be read fails the backup
// with a message that names it: a shorter backup is never reported as written.
#include <QString>
#include <QStringList>
#include <functional>

namespace copiaseguranca {

// The results of the compression: 1 written, 2 cancelled, 0 failed.
enum : int { Falhou = 0, Gravada = 1, Cancelada = 2 };

// The catalogue "Zorv.FDB" of the data folder followed by the database file of
// every declaration of the catalogue, in catalogue order (read on the
// catalogue connection).
QStringList ArquivosBanco();

// The catalogue and declaration connections are detached, so that no file
// being copied is in use.
void DesconectaBancos();

// Writes `arquivos` into `destino` (directly when `direto`, else through the
// work file). `progresso` gets the percentage done and may process window
// events. On a failure `erro` says why, for the user, after the failure's own
// text (a full disk: "Não há espaço suficiente em disco na pasta ..."); it is
// empty after a cancel and when no cause is known.
int Grava(const QStringList &arquivos, const QString &destino, bool direto,
          const std::function<void(int)> &progresso, QString &erro);

// Removes the work files a backup into `destino` cut short left beside it.
void RemoveTrabalhosAbandonados(const QString &destino);
// Removes every backup work file ("*.cmp.tmp", "*.dbk.tmp", and those with
// six more characters) in `pasta`.
void RemoveTrabalhosAbandonadosNaPasta(const QString &pasta);
// At start-up: the same for the program's "CopSeg" folder and the folders the
// settings name for the whole-database backup.
void RemoveTrabalhosDasPastasDeCopia();

// Asks a running Grava to stop.
void Cancela();

// The total size in bytes of the files (those that exist).
qint64 TamanhoTotal(const QStringList &arquivos);

} // namespace copiaseguranca

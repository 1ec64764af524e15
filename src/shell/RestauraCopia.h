#pragma once
// The restore of a backup, without its window: the backup is unpacked into
// the temporary folder, every file there is checked (present, attaches, of
// this program's year), and only then put in place. The files it replaces are
// moved aside first and put back when any step fails, never deleted before
// the new ones stand; the temporary folder is emptied on every way out.
#include <QString>
#include <functional>

class TColecaoZorv;

namespace restauracopia {

// The number in words, feminine (declarações), as the replacement question
// shows the counts: 2 "duas", 21 "vinte e uma", 100 "Cem", 1 500 "uma Mil e quinhentas".
QString NumeroPorExtenso(double valor);
QString CentenaPorExtenso(const QString &tresDigitos);

// The declaration's database file a ".dbk" backup holds, from the backup's
// name (case ignored): "ZORV2014" + number with check digits + year + ".FDB";
// empty when the name is not one.
QString NomeBancoDeclaracao(const QString &caminho);
bool ExisteBancoDeclaracao(const QString &nome);

// Empties the temporary folder (made when missing).
void EsvaziaTemporaria();
// Unpacks the backup into the emptied temporary folder: 1 done, 2 cancelled,
// 0 failed. `progresso` gets the percentage; it may throw to stop.
// Refused (0, `erro` says why) when the files would not fit in the data
// folder's volume.
int Descomprime(const QString &origem, const std::function<void(int)> &progresso, QString *erro = nullptr);
// The restored catalogue's declaration count and version year (0 when it is
// missing, does not attach or lists nothing).
void LeCatalogoRestaurado(int &total, int &ano);

// Puts the restored whole database in place of the current one. The caller
// has closed the collections. False (and `erro` says why) when a restored
// file is missing, does not attach, or a move fails: the old set is back.
bool TrocaBanco(QString &erro, const std::function<void(int)> &progresso = {});

// Puts the restored declaration in place and writes its catalogue row.
// 1 done; 0 failed (`erro` says why); -1 refused because another
// establishment of the CNPJ root has that year (`erro` holds message 293).
int RestauraDeclaracao(QString &erro);

// A swap cut short (the process ended between moving the current files aside
// and putting the last new one in) is undone: the current set comes back.
// Run at start-up, and before every swap.
void RecuperaTrocaInterrompida();

// The start of the program: a swap cut short is undone and the work folder
// emptied of what any run cut short left there (a restore's unpacked files).
void RecuperaNoInicio();

// Tests: runs before each new file is moved in (they end the process there).
extern std::function<void()> Passo;
// Tests: the unpacked files go into this device (a full disk: /dev/full).
extern QString DispositivoDeTeste;

} // namespace restauracopia

#pragma once
// The import pass: after a complete analysis, the file is read again and every
// line the analysis marked importable (its warning-kind fields blanked) is
// gathered into the transfer object of its slot and written when the next
// object begins; writes are committed in batches, the declaration's summary is
// recomputed at the end.
//
// The whole pass is one transaction: a cancelled run (Cancelar, its window
// closed, the end of the program, too many errors) and a failed run (a
// database error) keep nothing of what they wrote, and the wizard then shows
// and prints none of it as brought in. Either way the file's forced writes
// are switched back on.
#include <QString>
#include <functional>

#include "validador/Analisador.h"
#include "validador/DataAccess.h"

// How the pass ended.
enum class TFimImportacao { Concluida, Cancelada, Falhou };

struct TOpcoesImportacao {
    // The duplicate-item question (without it a duplicate keeps the stored item).
    TTratadorConflito TratadorConflito;
    // Told the number of each line read.
    std::function<void(qint64)> AoLer;
    // The batch: an object that begins while this many objects were begun
    // since the last commit commits first (5000: every 5002nd object).
    int Lote = 5000;
};

// The declaration file of the import: ArquivoBanco of the run state, or
// "ZORV2014" + ChaveDeclaracao + ".FDB".
QString ArquivoBancoImportacao();

// The pass, on a facade whose reader was opened on the analysed file.
TFimImportacao ImportaArquivo(TFachadaImportacao &fachada, const TOpcoesImportacao &opcoes = {});
// Opens `nome`, runs the pass and closes it.
TFimImportacao ImportaArquivoCompleto(const QString &nome, const TOpcoesImportacao &opcoes = {});

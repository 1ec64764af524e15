#pragma once
// What the declaration reports share: the progress and cancel hook of a run,
// exact money sums, the formats of amounts and numbers stored without their
// check digits, and names written word by word.
#include <QString>
#include <functional>

#include "model/Monetario.h"

class Report;
class TColecaoZorv;
class TErros;
class TZorv;

// Called between records with the progress of the run (0 to 100); answering
// false cancels the run (the pages made so far stay in the preview).
using TProgressoRelatorio = std::function<bool(int percentual)>;

// a + b rounded half away from zero to whole cents. An amount past the range
// of the 64-bit count raises std::runtime_error "Erro na totalização dos
// valores." instead of wrapping round.
Money SomaCentavos(Money a, Money b);

// "#,##0.00" and "#,##0.0" with the program's separators.
QString FormataValor(Money valor);
QString FormataValorUmaDecimal(Money valor);

// A CPF (9 digits) or CNPJ (12 digits) stored without its check digits, with
// them and punctuated; a number of another length is shown as it is.
QString CpfFormatadoDeSemDV(const QString &semDV);
QString CnpjFormatadoDeSemDV(const QString &semDV);

// The name normalised for the report kind `tipoImpressao` (1 to 10): the
// apostrophe is kept in the kinds that keep it, a blank elsewhere.
QString NormalizaNomeRelatorio(const QString &texto, int tipoImpressao);
// Each blank-separated word of the name normalised and then capitalised
// (two-letter words in lower case), each followed by one blank.
QString NomeCapitalizado(const QString &nome, int tipoImpressao);
// Each word capitalised without normalising (e-mail addresses), each
// followed by one blank.
QString PalavrasCapitalizadas(const QString &texto);

// "sum(m1 + ... + m12) as alias" over the twelve monthly columns of an
// accumulated-income column of RRA_ITEM, each month read as numeric(18,2) and
// an empty one as 0.
QString SomaMesesRRA(const QString &coluna, const QString &alias);

// A report works on a copy of its own, never on the open declaration's
// object: `copia` (with `erros` as its error list) is loaded with the chosen
// declaration through the catalogue, which points the declaration connection
// at its file. False when it cannot be opened (the catalogue said why).
bool AbreCopiaDeclaracao(const TZorv &escolhida, TColecaoZorv &colecao, TZorv &copia, TErros &erros);

// Shows the progress and asks the hook whether to go on; cancels the run of
// the report when it answers no. True while the run goes on.
bool InformaProgresso(Report &report, const TProgressoRelatorio &progresso, int percentual);

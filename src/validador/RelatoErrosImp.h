#pragma once
// The import report: what the import brought into the declaration (counts per
// kind of data), how the run ended, and one line per failed rule read back
// from the import log, so that the user can correct the file. Shown in the
// program's preview in blocks of pages, or printed.
#include <QFile>
#include <QString>
#include <memory>

#include "platform/report/Report.h"

class TArquivoDados;

// The counts of the summary, in the order the report lists them.
struct TContagensImportacao {
    qint32 Operadoras = 0, TitularesDependentesAdicionados = 0, TitularesDependentesRejeitados = 0, Fundos = 0,
           ProcessosTrabalho = 0, ProcessosFederal = 0, ProcessosEstadual = 0, RraDeclarante = 0, RraProcesso = 0,
           Remessas = 0, BeneficiariosAdicionados = 0, BeneficiariosSubstituidos = 0,
           BeneficiariosConsolidados = 0, BeneficiariosRejeitados = 0, RegistrosRejeitados = 0, Erros = 0, Avisos = 0;
    // The counts of a run.
    static TContagensImportacao De(const TArquivoDados &d);
};

// The text that tells how the run ended, for outcome codes 0 to 5 (0: none),
// with the note on duplicated accumulated income when `rraDuplicado`.
QStringList TextoResultadoImportacao(int resultado, bool rraDuplicado);

class TFoRelatoErrosImp2010 {
public:
    TFoRelatoErrosImp2010();
    Report &report() { return Relatorio; }

    // One log line as the rules write it; false when it is not one.
    struct TLinhaLog {
        qint64 Linha = 0;
        QString Registro, Ordem, Valor, Situacao, Mensagem;
    };
    static TLinhaLog LeLinhaLog(const QString &texto, const QString &situacaoAnterior = QString());

    void Prepara(const QString &log, const QString &niDeclarante, const QString &nomeDeclarante,
                 const TContagensImportacao &c, int resultado, bool rraDuplicado, const QString &falha = QString());
    // Whether the run has anything to report (counts or outcome above 0).
    bool TemConteudo() const { return temConteudo_; }
    // Shows the report in the preview or prints it; false when the log is missing.
    bool Executa(bool preview);

    Report Relatorio;
    bool ModoBloco = false;
    int DeslocamentoPagina = 0;
    bool PreviewPendente = false;

private:
    void RelatorioBeforePrint();
    void RelatorioNeedData(bool &more);
    void ProximoBloco();
    bool BlocoCompleto();
    QFile log_;
    QString caminho_;
    TLinhaLog atual_;
    bool temConteudo_ = false;
};

// Shows (preview) or prints the report of the run that just ended; `falha`
// is why a failed run wrote nothing (empty when it did not fail).
void ImprimeErrosImp2010(bool preview, const QString &log, const QString &niDeclarante,
                         const QString &nomeDeclarante, const TContagensImportacao &contagens, int resultado,
                         bool rraDuplicado, const QString &falha = QString());

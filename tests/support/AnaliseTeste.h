#pragma once
// Helpers of the import-analysis tests: a fresh run state over the reference
// tables of the source tree, and the run's log as text.
#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

#include "platform/text/Win1252.h"
#include "TestSupport.h"
#include "validador/Analisador.h"
#include "validador/ArquivoDados.h"
#include "validador/ConsultaImportacaoTabelas.h"

namespace analiseteste {

inline std::shared_ptr<TConsultaImportacaoTabelas> Tabelas()
{
    static std::shared_ptr<TConsultaImportacaoTabelas> tabelas = [] {
        auto t = std::make_shared<TConsultaImportacaoTabelas>();
        t->CarregaArquivos(testsupport::sourceDir() + QStringLiteral("/src/database/sql/dados"));
        return t;
    }();
    return tabelas;
}

// A fresh run state with the reference tables (or the given look-up).
inline TArquivoDados &NovaExecucao(std::shared_ptr<IConsultaImportacao> consulta = {})
{
    TArquivoDados::Libera();
    TArquivoDados &d = TArquivoDados::Instancia();
    d.DefineConsulta(consulta ? consulta : Tabelas());
    return d;
}

// The log of the run, closed first (CR LF lines, Windows-1252).
inline QString LeLog(TArquivoDados &d)
{
    d.FechaLog();
    QFile f(d.CaminhoLog);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return win1252::decode(f.readAll());
}

// The run's outcome in a few lines, after its log.
inline QString Resumo(TArquivoDados &d)
{
    QString importaveis;
    for (qint64 n = 1; n <= d.LinhaAtual(); ++n)
        importaveis += d.LinhaImportavel(n) ? QLatin1Char('1') : QLatin1Char('0');
    return QStringLiteral("# erros=%1 avisos=%2 rejeitados=%3 benef_rejeitados=%4 abortado=%5 parado=%6 "
                          "concluido=%7 motivo=%8\r\n# linhas=%9 importaveis=%10\r\n")
        .arg(d.QtdErros)
        .arg(d.QtdAvisos)
        .arg(d.RegistrosRejeitados)
        .arg(d.BeneficiariosRejeitados)
        .arg(d.Abortado)
        .arg(d.Parado)
        .arg(d.Concluido)
        .arg(d.MotivoParada)
        .arg(d.LinhaAtual())
        .arg(importaveis);
}

} // namespace analiseteste

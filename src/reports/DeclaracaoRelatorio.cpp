/*
 * Loads a private copy of the chosen declaration from its identifying fields, then starts a
 * read-only transaction on that declaration's database. Abre has to succeed before NovaConsulta is
 * used, because the statements run inside the transaction that Abre starts.
 */
#include "reports/DeclaracaoRelatorio.h"

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

TDeclaracaoRelatorio::TDeclaracaoRelatorio() = default;

TDeclaracaoRelatorio::~TDeclaracaoRelatorio()
{
    // There is no transaction to end when Abre was not called or returned early.
    if (transacao_)
        transacao_->end();
}

bool TDeclaracaoRelatorio::Abre(const TZorv &escolhida, TColecaoZorv &catalogo)
{
    erros_ = std::make_unique<TErros>(false);
    declaracao_ = std::make_unique<TZorv>();
    declaracao_->SetErros(erros_.get());
    declaracao_->SetChaveDeclaracao(escolhida.GetChaveDeclaracao());
    declaracao_->GetContribuinte()->SetNiSemDV(escolhida.GetContribuinte()->GetNiSemDV());
    declaracao_->ValidaESetAnoCalendario(escolhida.GetAnoCalendario());
    if (!catalogo.AbrirDeclaracao(*declaracao_) || FalhaBancoDeclaracao || !TColecao::BancoDeclaracao())
        return false;
    // With read_committed and rec_version a cursor reads the last committed version of a row that
    // someone is changing, and nowait reports a conflict instead of waiting.
    transacao_ = std::make_unique<fb::Transaction>(
        TColecao::BancoDeclaracao(), QStringList{QStringLiteral("read"), QStringLiteral("read_committed"),
                                                 QStringLiteral("rec_version"), QStringLiteral("nowait")});
    transacao_->start();
    return true;
}

std::unique_ptr<fb::Statement> TDeclaracaoRelatorio::NovaConsulta(const QString &sql) const
{
    auto q = std::make_unique<fb::Statement>(TColecao::BancoDeclaracao(), transacao_.get());
    q->setSql(sql);
    return q;
}

QString TextoTipoDeclaracao(const QString &tipo)
{
    if (tipo == QStringLiteral("O"))
        return QStringLiteral("Tipo: Original");
    if (tipo == QStringLiteral("R"))
        return QStringLiteral("Tipo: Retificadora");
    return QString();
}

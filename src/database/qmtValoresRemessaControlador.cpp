/*
 * Connects the payments screen with the payment checks and the DAO. The constructor fills the pick
 * lists and registers the handlers, and from then on the screen's events drive the work. Incluir,
 * Atualizar and ValidaCampo first copy the screen into the one payment buffer, so they work on
 * what is shown at that moment; Excluir needs just the key.
 */
#include "database/qmtValoresRemessaControlador.h"

#include <cmath>

#include "database/qmtCdRetencaoRemessaDAO.h"
#include "database/qmtFormaTributacaoDAO.h"
#include "database/qmtTipoRendimentoDAO.h"

namespace {

// The screen's floating amount, rounded to ten-thousandths at this edge.
QString TextoDoValor(double valor)
{
    // 1234.5 becomes 12345000 and then "1234,5". A cast without rounding would lose a unit when
    // the product falls just below a whole number.
    return TextoValorRemessa(static_cast<qint64>(std::llround(valor * 10000.0)));
}

} // namespace

TqmtValoresRemessaControlador::TqmtValoresRemessaControlador(IqmtValoresRemessaVisao *visao, TqmtRemessa *remessa)
    : visao_(visao)
    , remessa_(remessa)
{
    valor_ = std::make_unique<TqmtValorRemessa>();
    valor_->SetRemessa(remessa_);
    dao_ = std::make_unique<TqmtValorRemessaDAO>();

    IqmtDeclaracao *declaracao = visao_->GetDeclaracao();
    {
        TqmtCdRetencaoRemessaDAO codigos;
        const QString natureza = declaracao ? QString::number(declaracao->GetCodigoNatureza()) : QString();
        const bool administrador = declaracao && declaracao->AdministradorFC();
        for (const auto &codigo : codigos.Lista()) {
            // These two filters follow the declarant rules of ChecaCodigoRetencao, so the list and
            // the check must change together.
            if (!codigo->NatDeclarante.contains(natureza))
                continue;
            if (codigo->GetAnexo() == QStringLiteral("S") && !administrador)
                continue;
            visao_->AdicionaCodigoRetencao(*codigo);
        }
    }
    {
        TqmtTipoRendimentoDAO tipos;
        for (const auto &tipo : tipos.Lista())
            visao_->AdicionaTipoRendimento(*tipo);
    }
    {
        TqmtFormaTributacaoDAO formas;
        for (const auto &forma : formas.Lista())
            visao_->AdicionaFormaTributacao(*forma);
    }
    // The handlers hold this object's address, so it must live as long as the view may call them.
    visao_->SetOnIncluir([this] { Incluir(); });
    visao_->SetOnAtualizar([this] { Atualizar(); });
    visao_->SetOnExcluir([this] { Excluir(); });
    visao_->SetOnValidaCampo([this](quint8 campo) { ValidaCampo(campo); });
}

void TqmtValoresRemessaControlador::LeVisao()
{
    valor_->SetId(visao_->GetId());
    valor_->SetData(visao_->GetData());
    valor_->SetCodigoRetencao(visao_->GetCodigoRetencao());
    valor_->SetTipoRendimento(QString::number(visao_->GetTipoRendimento()));
    valor_->SetFormaTributacao(QString::number(visao_->GetFormaTributacao()));
    valor_->SetValorIrrf(TextoDoValor(visao_->GetIrrf()));
    valor_->SetValorPago(TextoDoValor(visao_->GetValorPago()));
    valor_->SetRemessa(remessa_);
}

void TqmtValoresRemessaControlador::CarregaValores(int idRemessa)
{
    idRemessa_ = idRemessa;
    // The list is read before the screen is cleared, so an exception in the reading leaves the old
    // rows visible. The payments die with this list when the method ends.
    const TqmtValorRemessaDAO::TLista lista = dao_->Lista(idRemessa);
    visao_->LimpaValores();
    for (const auto &valor : lista)
        visao_->AdicionaValor(*valor);
    visao_->FimCarga();
}

void TqmtValoresRemessaControlador::LimpaValores()
{
    visao_->LimpaValores();
}

void TqmtValoresRemessaControlador::SetEdicao(bool edicao)
{
    visao_->SetEdicao(edicao);
}

void TqmtValoresRemessaControlador::Incluir()
{
    LeVisao();
    // The new key goes back to the screen, where a later Atualizar or Excluir reads it; a failed
    // insertion puts 0 there.
    visao_->SetId(dao_->Inclui(*valor_));
}

void TqmtValoresRemessaControlador::Atualizar()
{
    LeVisao();
    dao_->Atualiza(*valor_);
}

void TqmtValoresRemessaControlador::Excluir()
{
    dao_->Exclui(visao_->GetId());
}

void TqmtValoresRemessaControlador::ValidaCampo(quint8 campo)
{
    // The whole screen is read even for one field, since some rules compare fields, such as form
    // of taxation with tax withheld.
    LeVisao();
    valor_->ValidaCampo(campo);
    if (!valor_->Valida())
        visao_->MostraErro(valor_->PrimeiroErro());
}

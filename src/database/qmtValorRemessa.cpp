/*
 * Checks a payment abroad field by field or as a whole. ValidaCampo and ValidaTudo both go through
 * Checa, which picks the rule by field number and returns an error record or nothing. A single
 * check leaves its result in ultimoErro_, a full pass fills erros_, and PrimeiroErro looks in that
 * order. The rules on revenue code and kind of income also read the beneficiary and its
 * declaration, so the link has to be set before they run.
 */
#include "database/qmtValorRemessa.h"

#include "database/qmtCdRetencaoRemessaDAO.h"
#include "database/qmtFormaTributacaoDAO.h"
#include "database/qmtTipoRendimentoDAO.h"

namespace {

using TResultado = std::optional<TqmtErro>;

TResultado Erro(quint16 codigo, qint32 campo)
{
    return TqmtErro::Create(codigo, 0, campo);
}

// An empty text passes, so a caller that needs a number tests for emptiness first.
bool SoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool TipoCopa(const QString &tipo)
{
    return tipo == QStringLiteral("240") || tipo == QStringLiteral("250");
}

// The lookup buffer of the revenue-code checks, shared by every payment.
TCodigoRetencao &Buffer()
{
    // Made on first use and kept until the process ends. Its content is the last lookup's, so read
    // the result before the next check.
    static TCodigoRetencao *buffer = new TCodigoRetencao;
    return *buffer;
}

} // namespace

QString TqmtValorRemessa::LetraTipo(const QString &tipoBeneficiario)
{
    if (tipoBeneficiario == QStringLiteral("1") || tipoBeneficiario == QStringLiteral("F"))
        return QStringLiteral("F");
    if (tipoBeneficiario == QStringLiteral("2") || tipoBeneficiario == QStringLiteral("J"))
        return QStringLiteral("J");
    return QString();
}

void TqmtValorRemessa::ValidaCampo(quint8 campo)
{
    // A field that passes clears the previous single error but not erros_, so Valida stays false
    // after a full pass that found errors.
    ultimoErro_ = Checa(campo);
}

TqmtErro TqmtValorRemessa::PrimeiroErro(const TqmtErro &padrao) const
{
    if (ultimoErro_)
        return *ultimoErro_;
    if (!erros_.empty())
        return erros_.front();
    return padrao;
}

void TqmtValorRemessa::ValidaTudo()
{
    erros_.clear();
    ultimoErro_.reset();
    // The order decides which error PrimeiroErro gives: with date and tax both empty, 206 comes
    // before 211.
    for (quint8 campo : {0, 2, 8, 1, 6, 4})
        if (TResultado erro = Checa(campo))
            erros_.push_back(*erro);
}

std::optional<TqmtErro> TqmtValorRemessa::Checa(quint8 campo) const
{
    switch (campo) {
    case 0:
        return data_.isEmpty() ? Erro(206, 0) : std::nullopt;
    case 1: {
        // The amount reaches the checks written from a number; an empty text
        // is not an amount of zero.
        qint64 valor = 0;
        // TextoValorRemessa writes zero as "0", so digits alone are enough to find it; "0,5" stops
        // at the comma and gives no error.
        if (!valorPago_.isEmpty() && SoDigitos(valorPago_) && LeValorRemessa(valorPago_, valor) && valor == 0)
            return Erro(213, 1);
        return std::nullopt;
    }
    case 2:
    case 3:
        return ChecaCodigoRetencao();
    case 4:
    case 5:
        return ChecaFormaTributacao();
    case 6:
        return valorIrrf_.isEmpty() ? Erro(211, 6) : std::nullopt;
    case 7:
        return ChecaTipoRendimento(false);
    case 8:
        return ChecaTipoRendimento(true);
    default:
        return std::nullopt;
    }
}

std::optional<TqmtErro> TqmtValorRemessa::ChecaCodigoRetencao() const
{
    TCodigoRetencao &registro = Buffer();
    registro.SetCodigo(codigoRetencao_);
    TqmtCdRetencaoRemessaDAO::ExisteNoModelo(registro);
    // The lookup answers through the record itself: a code left empty means it was not found.
    if (registro.GetCodigo().isEmpty())
        return Erro(208, 2);
    if (IqmtDeclaracao *declaracao = Declaracao()) {
        if (!registro.NatDeclarante.contains(QString::number(declaracao->GetCodigoNatureza())))
            return Erro(69, 2);
        if (!declaracao->AdministradorFC() && registro.GetAnexo() == QStringLiteral("S"))
            return Erro(208, 2);
    }
    const QString letra = LetraTipo(remessa_ ? remessa_->TipoBeneficiario() : QString());
    const QString tipoCodigo = registro.GetPfPjAmbos();
    // A code must have the beneficiary's letter or be "A". A "J" code for an "F" beneficiary gives
    // 67, an "F" code for a "J" one 68.
    if (tipoCodigo != letra && tipoCodigo != QStringLiteral("A"))
        return Erro(tipoCodigo == QStringLiteral("J") ? 67 : 68, 2);
    if (codigoRetencao_ == QStringLiteral("0610") && (!remessa_ || remessa_->CodigoPais() != QStringLiteral("586")))
        return Erro(312, 2);
    return std::nullopt;
}

std::optional<TqmtErro> TqmtValorRemessa::ChecaFormaTributacao() const
{
    if (!SoDigitos(formaTributacao_))
        return std::nullopt;
    if (TqmtFormaTributacaoDAO::ValidaNoModelo(formaTributacao_, valorIrrf_))
        return std::nullopt;
    qint64 imposto = 0;
    const bool lido = LeValorRemessa(valorIrrf_, imposto);
    // The tax only chooses the message: "0" gives 215, while "12,5" or an unreadable text gives
    // 216.
    return Erro(lido && imposto == 0 ? 215 : 216, 4);
}

std::optional<TqmtErro> TqmtValorRemessa::ChecaTipoRendimento(bool modelo) const
{
    const QString tipo = tipoRendimento_;
    // A kind of 0 on the screen arrives as "0" and ends here, before any lookup.
    if (tipo.size() < 3)
        return Erro(212, 7);
    const bool pessoaJuridica = remessa_ && remessa_->TipoBeneficiario() == QStringLiteral("2");
    if (!modelo) {
        if (pessoaJuridica && TipoCopa(tipo))
            return Erro(212, 7);
        return TqmtTipoRendimentoDAO().Existe(tipo) ? std::nullopt : Erro(217, 7);
    }
    if (pessoaJuridica && TipoCopa(tipo))
        return Erro(308, 7);
    IqmtDeclaracao *declaracao = Declaracao();
    // Without a declaration the indicator counts as off, so 240 and 250 are refused with 309.
    if (TipoCopa(tipo) && !(declaracao && declaracao->GetIndicadorCopa()))
        return Erro(309, 7);
    if (!TqmtTipoRendimentoDAO::ExisteNoModelo(tipo))
        return Erro(217, 7);
    if (codigoRetencao_ == QStringLiteral("0610") && tipo != QStringLiteral("110"))
        return Erro(313, 7);
    return std::nullopt;
}

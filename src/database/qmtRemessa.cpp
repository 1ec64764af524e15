/*
 * Checks a beneficiary abroad field by field and keeps the findings as TqmtErro records. Checa
 * maps a field number to its rule and returns an error or nothing, without changing the object.
 * ValidaCampo stores one such result in ultimoErro_, while ValidaTudo gathers the errors of a
 * fixed series in erros_; Valida and PrimeiroErro look at both. Some rules read other fields or
 * the declaration, so these must be set before the check.
 */
#include "database/qmtRemessa.h"

#include "database/qmtPaisDAO.h"
#include "database/qmtRelFonteBeneficiarioDAO.h"

namespace {

using TResultado = std::optional<TqmtErro>;

TResultado Erro(quint16 codigo, qint32 campo)
{
    return TqmtErro::Create(codigo, 0, campo);
}

TResultado ErroArgumento(quint16 codigo, const QString &argumento, qint32 campo)
{
    return TqmtErro::CreateArgumento(codigo, argumento, 0, campo);
}

// ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool Digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool LetraMinuscula(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool SoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (!Digito(c))
            return false;
    return true;
}

// Complement, city, street, district and state: blank or acceptable text
// passes; a "|" gives 287 with the field's words; anything else the field's code.
TResultado ChecaEndereco(const QString &texto, quint16 codigo, const QString &argumento, qint32 campo)
{
    if (texto.trimmed().isEmpty() || TqmtRemessa::TextoAceitavel(texto))
        return std::nullopt;
    if (texto.contains(u'|'))
        return ErroArgumento(287, argumento, campo);
    return Erro(codigo, campo);
}

} // namespace

// Wants at least one letter from a to z, no "|" and no character four times running, with case
// ignored. "Aaa a" counts four and fails, while "aaa b" passes. "123" fails for lack of a letter,
// and an accented letter does not count as one.
bool TqmtRemessa::TextoAceitavel(const QString &texto)
{
    const QString minusculo = texto.toLower();
    if (minusculo.contains(u'|'))
        return false;
    bool letra = false;
    int repeticoes = 0;
    QChar anterior;
    for (QChar c : minusculo) {
        if (LetraMinuscula(c))
            letra = true;
        // Blanks between repetitions neither break nor extend a run.
        if (c == u' ')
            continue;
        // A count of zero marks the first character, when anterior holds nothing to compare with.
        repeticoes = (repeticoes > 0 && c == anterior) ? repeticoes + 1 : 1;
        anterior = c;
        if (repeticoes >= 4)
            return false;
    }
    return letra;
}

void TqmtRemessa::ValidaCampo(quint8 campo)
{
    // Cleared before the early return, so that passing through field 4 or 5 also drops the error
    // of the field checked before. The list in erros_ is left as it is.
    ultimoErro_.reset();
    if (campo == 4 || campo == 5)
        return;
    ultimoErro_ = Checa(campo);
}

TqmtErro TqmtRemessa::PrimeiroErro(const TqmtErro &padrao) const
{
    if (ultimoErro_)
        return *ultimoErro_;
    if (!erros_.empty())
        return erros_.front();
    return padrao;
}

void TqmtRemessa::ValidaTudo()
{
    erros_.clear();
    // Without this, an earlier field error would still come first in PrimeiroErro, ahead of the
    // new list.
    ultimoErro_.reset();
    // Field 2 is the country rule of field 1 asked of the template instead, and 7 has no rule. The
    // order decides which error PrimeiroErro finds at the front of the list.
    for (quint8 campo : {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        if (TResultado erro = Checa(campo))
            erros_.push_back(*erro);
}

std::optional<TqmtErro> TqmtRemessa::Checa(quint8 campo) const
{
    switch (campo) {
    case 0:
        return tipoBeneficiario_.isEmpty() ? Erro(193, 0) : std::nullopt;
    case 1:
        if (codigoPais_.isEmpty())
            return Erro(195, 1);
        // A text that is not a number converts to 0 and is looked up as country 0.
        return TqmtPaisDAO().Existe(codigoPais_.toInt()) ? std::nullopt : Erro(229, 1);
    case 2:
        if (codigoPais_.isEmpty())
            return Erro(195, 1);
        return TqmtPaisDAO::ExisteNoModelo(codigoPais_.toInt()) ? std::nullopt : Erro(229, 1);
    case 3:
        return ChecaNif();
    case 4:
        return beneficiarioDispensaNif_ == QStringLiteral("S") || beneficiarioDispensaNif_ == QStringLiteral("N")
            ? std::nullopt
            : Erro(280, 4);
    case 5:
        return paisDispensaNif_ == QStringLiteral("S") || paisDispensaNif_ == QStringLiteral("N") ? std::nullopt
                                                                                                 : Erro(281, 5);
    case 6: {
        const bool vazia = relacaoFonteBeneficiario_.trimmed().isEmpty();
        TContribuinte *declarante = declaracao_ ? declaracao_->GetContribuinte() : nullptr;
        // The relation may be blank unless the beneficiary is of type "2" and the declarant has a
        // CNPJ; without a declaration it is not demanded. A filled code is looked up whatever the
        // type.
        if (vazia && tipoBeneficiario_ == QStringLiteral("2") && declarante && declarante->Tipo() == TipoNiCnpj)
            return Erro(197, 6);
        if (!vazia && !TqmtRelFonteBeneficiarioDAO().Existe(relacaoFonteBeneficiario_.trimmed()))
            return Erro(197, 6);
        return std::nullopt;
    }
    case 8:
        return ChecaNi();
    case 9:
        return ChecaNome();
    case 10:
        return ChecaEndereco(complemento_, 199, QStringLiteral("no complemento"), 10);
    case 11:
        return caixaPostal_.isEmpty() || SoDigitos(caixaPostal_) ? std::nullopt : Erro(200, 11);
    case 12: {
        if (numero_.isEmpty())
            return std::nullopt;
        // Letters may accompany the number but not replace it: "12B" passes, while "SN" (no digit)
        // and "12-B" (hyphen) give 201.
        bool temDigito = false;
        for (QChar c : numero_) {
            if (Digito(c))
                temDigito = true;
            else if (!((c >= u'A' && c <= u'Z') || LetraMinuscula(c)))
                return Erro(201, 12);
        }
        return temDigito ? std::nullopt : Erro(201, 12);
    }
    case 13:
        return ChecaEndereco(cidade_, 202, QStringLiteral("na cidade"), 13);
    case 14:
        return ChecaEndereco(logradouro_, 203, QStringLiteral("no logradouro"), 14);
    case 15:
        return telefone_.isEmpty() || SoDigitos(telefone_) ? std::nullopt : Erro(204, 15);
    case 16:
        return ChecaEndereco(bairro_, 205, QStringLiteral("no bairro"), 16);
    case 17:
        return ChecaEndereco(estado_, 218, QStringLiteral("no estado"), 17);
    default:
        return std::nullopt;
    }
}

// Weighs the foreign tax number against the two exemption answers. An answer that is neither "S"
// nor "N" is not reported here, as the rules of fields 4 and 5 do that.
std::optional<TqmtErro> TqmtRemessa::ChecaNif() const
{
    const bool beneficiarioDispensa = beneficiarioDispensaNif_ == QStringLiteral("S");
    const bool paisDispensa = paisDispensaNif_ == QStringLiteral("S");
    // With both exemptions denied, the number is required.
    if (nif_.isEmpty() && beneficiarioDispensaNif_ == QStringLiteral("N") && paisDispensaNif_ == QStringLiteral("N"))
        return Erro(290, 3);
    // A number contradicts either exemption, so one "S" is enough to refuse it.
    if (!nif_.isEmpty() && (beneficiarioDispensa || paisDispensa))
        return Erro(290, 3);
    if (beneficiarioDispensa && paisDispensa)
        return Erro(280, 1);
    if (nif_.contains(u'|'))
        return Erro(196, 3);
    return std::nullopt;
}

// The Brazilian number is optional, so a blank one passes. A filled one must first be valid in
// itself and then fit the beneficiary type: "1" goes with a CPF and "2" with a CNPJ.
std::optional<TqmtErro> TqmtRemessa::ChecaNi() const
{
    if (contribuinte_.GetNi().trimmed().isEmpty())
        return std::nullopt;
    if (const quint16 codigo = contribuinte_.ValidaNi())
        return Erro(codigo, 8);
    const quint8 tipo = contribuinte_.Tipo();
    if (tipo == TipoNiCpf && tipoBeneficiario_ == QStringLiteral("2"))
        return Erro(220, 8);
    if (tipo == TipoNiCnpj && tipoBeneficiario_ == QStringLiteral("1"))
        return Erro(221, 8);
    // Concerns only branches of a CNPJ, during verification of a declaration whose AdministradorFC
    // is true. Branch numbers compare as text, so "0002" goes on and "0001" stops there.
    // NomesFundoRaiz comes last and is called only when all the other conditions hold.
    if (declaracao_ && declaracao_->EmVerificacao() && declaracao_->AdministradorFC()
        && tipoBeneficiario_ == QStringLiteral("2")
        && TNi::FilialCnpj(contribuinte_.GetNi(), false) > QStringLiteral("0001")
        && declaracao_->NomesFundoRaiz(contribuinte_.GetNi()) != QStringLiteral("SemErro"))
        return ErroArgumento(294, contribuinte_.GetNiFormatado(), 8);
    return std::nullopt;
}

// Goes through the lower-case name once and stops at the first fault, so the earliest one decides
// the code: "ab|" gives 287, but "aaaa|" gives 198 at the fourth "a". The name must also hold a
// letter from a to z.
std::optional<TqmtErro> TqmtRemessa::ChecaNome() const
{
    const QString nome = contribuinte_.Nome().Nome().toLower();
    if (nome.isEmpty())
        return Erro(198, 9);
    int repeticoes = 1;
    QChar anterior;
    bool temAnterior = false;
    bool soDigitos = true;
    bool letra = false;
    for (QChar c : nome) {
        if (c != u' ') {
            // Blanks are skipped, so a run goes on across them: "aa aa" counts four.
            repeticoes = (temAnterior && c == anterior) ? repeticoes + 1 : 1;
            anterior = c;
            temAnterior = true;
        }
        if (repeticoes > 3)
            return Erro(198, 9);
        // Punctuation is held to a stricter limit than letters: the second mark in a row already
        // fails, even with a blank between, as in ". .".
        if (repeticoes > 1 && (c == u',' || c == u'.' || c == u':' || c == u';'))
            return Erro(198, 9);
        if (c == u'|')
            return ErroArgumento(287,
                                 tipoBeneficiario_ == QStringLiteral("2") ? QStringLiteral("no nome empresarial")
                                                                          : QStringLiteral("no nome"),
                                 9);
        if (!Digito(c))
            soDigitos = false;
        if (LetraMinuscula(c))
            letra = true;
    }
    if (soDigitos || !letra)
        return Erro(198, 9);
    return std::nullopt;
}

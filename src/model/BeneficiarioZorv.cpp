/*
 * Checks a beneficiary's number, name and declaration data, and keeps a fund from paying itself.
 * SetCnpjFundo stores the fund's number without its mask, and ValidaNi compares against it once
 * the general number check has passed. The results are message codes, 0 meaning accepted, and the
 * first refusal ends the check.
 */
#include "model/BeneficiarioZorv.h"

#include "model/Zorv.h"

TBeneficiarioZorv::TBeneficiarioZorv(TZorv *declaracao) : TContribuinte(TCriacaoNi::Create), declaracao_(declaracao)
{
    if (declaracao_ && declaracao_->Erros())
        SetErros(declaracao_->Erros());
}

TBeneficiarioZorv::~TBeneficiarioZorv()
{
    declaracao_ = nullptr;
}

void TBeneficiarioZorv::SetCnpjFundo(const QString &cnpj)
{
    QString digitos = cnpj;
    RemoveMascara(digitos);
    cnpjFundo_ = digitos;
}

quint16 TBeneficiarioZorv::Valida(const QString &texto) const
{
    return ValidaNi(texto);
}

quint16 TBeneficiarioZorv::ValidaNi(const QString &texto) const
{
    const quint16 codigo = TNiContribuinte::Valida(texto);
    // The fund rule needs a fund beneficiary, fund type 0 and a known fund number.
    if (codigo != 0 || !ehBeneficiarioFundo_ || tipoFundo_ != 0 || cnpjFundo_.isEmpty())
        return codigo;
    QString digitos = texto;
    RemoveMascara(digitos);
    if (digitos == cnpjFundo_)
        return 133;
    const quint8 tipo = TipoDoTexto(digitos);
    // The same root also refuses: 12345678000276 against fund 12345678000195 gives 133, even while
    // the number's kind is undecided.
    if (digitos.size() == 14 && digitos.left(8) == cnpjFundo_.left(8) &&
        (tipo == TipoNiCnpj || tipo == TipoNiIndefinido))
        return 133;
    return 0;
}

quint16 TBeneficiarioZorv::Valida() const
{
    quint16 codigo = ValidaNi(GetNi());
    if (codigo != 0)
        return codigo;
    QString nome = Nome().Nome();
    codigo = TNomeContribuinte::ValidaNome(nome, Tipo(), AceitaVazio());
    if (codigo != 0)
        return codigo;
    return ValidaDeclaracao();
}

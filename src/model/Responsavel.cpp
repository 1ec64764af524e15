/*
 * Each operation runs the inherited taxpayer part first and then the telephone, fax and e-mail,
 * with one TErros passed on to all of them.
 */
#include "model/Responsavel.h"

TResponsavel::TResponsavel()
    : TContribuinte(TCriacaoNi::CreateCpf)
{
}

void TResponsavel::Limpa()
{
    TContribuinte::Limpa();
    fone_.Limpa();
    fax_.Limpa();
    email_.Limpa();
}

void TResponsavel::SetErros(TErros *erros)
{
    TContribuinte::SetErros(erros);
    fone_.SetErros(erros);
    fax_.SetErros(erros);
    email_.SetErros(erros);
}

void TResponsavel::Verifica(TErros *erros)
{
    SetAceitaVazio(false);
    const QString chave = GetNiFormatado();
    VerificaNi(erros, chave, chave, 15);
    VerificaNome(erros, chave, chave, 16);
    fone_.Numero().SetAceitaVazio(false);
    fone_.DDD().SetAceitaVazio(false);
    fone_.VerificaDDD(erros, chave, chave, 17);
    fone_.VerificaNumero(erros, chave, chave, 18);
    fax_.Numero().SetAceitaVazio(true);
    fax_.DDD().SetAceitaVazio(true);
    // Only the fax number is checked, so object 19 is never used here and an area code alone
    // raises nothing.
    fax_.VerificaNumero(erros, chave, chave, 20);
    email_.SetAceitaVazio(true);
    email_.Verifica(erros, chave, chave, 21);
}

/*
 * Stores, removes, lists and looks up health-plan operators. Each write opens a TGravacao, runs
 * one stored procedure and calls Conclui only when that succeeded. Inclui and Atualiza share their
 * inputs through DefineEntradas, and both lists build their objects in ListaSql. Apart from
 * Exclui, which lets the error out, a call that fails ends quietly with 0, false, an empty text or
 * an empty list.
 */
#include "database/qmtPlanoSaudeDAO.h"

// The inputs common to Inclui and Atualiza. The kind is fixed at "2" and the number goes without
// check digits, the same pair JaExiste searches by; the ANS register goes without its mask.
void TqmtPlanoSaudeDAO::DefineEntradas(fb::StoredProc &proc, TqmtPlanoSaude &operadora)
{
    proc.setParam(QStringLiteral("TPO_IN_PF_PJ"), QStringLiteral("2"));
    proc.setParam(QStringLiteral("TPO_NR_PF_PJ"), operadora.Operadora()->GetNiSemDV());
    proc.setParam(QStringLiteral("TPO_REGISTRO_ANS"), TRegistroAns::RetiraMascara(operadora.Registro()->GetTexto()));
    proc.setParam(QStringLiteral("NM_NM_EMPR"), operadora.Operadora()->Nome().Nome());
}

int TqmtPlanoSaudeDAO::Inclui(TqmtPlanoSaude &operadora)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("INCLUI_PS_OPERADORA"));
    DefineEntradas(*proc, operadora);
    // Leaving here skips Conclui, and 0 tells the caller that there is no new key.
    if (!Executa(*proc))
        return 0;
    const int id = proc->param(QStringLiteral("TPO_ID_R")).asInt();
    Conclui(gravacao);
    return id;
}

void TqmtPlanoSaudeDAO::Atualiza(TqmtPlanoSaude &operadora)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("ATUALIZAR_PS_OPERADORA"));
    proc->setParam(QStringLiteral("TPO_ID"), operadora.Id());
    DefineEntradas(*proc, operadora);
    if (Executa(*proc))
        Conclui(gravacao);
}

void TqmtPlanoSaudeDAO::Exclui(TqmtPlanoSaude &operadora)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("EXCLUI_PS_OPERADORA"));
    proc->setParam(QStringLiteral("TPO_ID"), operadora.Id());
    // Called directly rather than through Executa, which reports failure as false, so that
    // fb::Error leaves the method before Conclui is reached.
    proc->execProc();
    Conclui(gravacao);
}

// The search goes by number and kind alone, so an operator already stored can find its own key; a
// caller that is editing has to compare the result with the operator's Id.
int TqmtPlanoSaudeDAO::JaExiste(TqmtPlanoSaude &operadora)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_PS_OPERADORA_JA_EXISTE"));
    proc->setParam(QStringLiteral("TPO_NR_PF_PJ"), operadora.Operadora()->GetNiSemDV());
    proc->setParam(QStringLiteral("TPO_IN_PF_PJ"), QStringLiteral("2"));
    return Executa(*proc) ? proc->param(QStringLiteral("TPO_ID_R")).asInt() : 0;
}

// Runs a query on CONSULT_TODAS_OPERADORAS and builds one operator per row. With apara the ANS
// register loses its outer blanks; without it the register stays exactly as read. The other fields
// are treated alike in both cases.
TqmtPlanoSaudeDAO::TLista TqmtPlanoSaudeDAO::ListaSql(const QString &sql, bool apara)
{
    TLista lista;
    auto consulta = NovaConsulta(sql);
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        std::unique_ptr<TqmtPlanoSaude> o(TqmtPlanoSaude::CreateSimples());
        o->SetId(consulta->field(QStringLiteral("TPO_ID")).asInt());
        o->Operadora()->SetTipo(static_cast<quint8>(consulta->field(QStringLiteral("TPO_IN_PF_PJ")).asInt()));
        o->Operadora()->SetNiSemDV(consulta->field(QStringLiteral("TPO_NR_PF_PJ")).asString().trimmed());
        const QString registro = consulta->field(QStringLiteral("TPO_REGISTRO_ANS")).asString();
        o->Registro()->SetValor(apara ? registro.trimmed() : registro);
        o->Operadora()->Nome().AtribuiNome(consulta->field(QStringLiteral("NM_NM_EMPR")).asString());
        lista.push_back(std::move(o));
    }
    consulta->close();
    return lista;
}

TqmtPlanoSaudeDAO::TLista TqmtPlanoSaudeDAO::Lista()
{
    return ListaSql(QStringLiteral("SELECT * FROM CONSULT_TODAS_OPERADORAS"), true);
}

TqmtPlanoSaudeDAO::TLista TqmtPlanoSaudeDAO::ListaPorCnpj()
{
    return ListaSql(QStringLiteral("SELECT * FROM CONSULT_TODAS_OPERADORAS ORDER BY TPO_NR_PF_PJ"), false);
}

bool TqmtPlanoSaudeDAO::CnpjEmFundo(const QString &cnpj)
{
    // The root is given by parameter, never spliced into the text.
    auto consulta = NovaConsulta(QStringLiteral(
        "SELECT COUNT(*) AS TOTAL FROM FONTES WHERE (IN_TIPO = 0) AND (FONTE_DK > 1) AND (IN_PF_PJ = 2) AND "
        "(NR_PF_PJ like :RAIZ)"));
    // The first eight characters are the CNPJ root: "12345678000195" searches for "12345678%". The
    // number must come unmasked and with at least those eight digits, since punctuation would take
    // up places and a shorter text would widen the match.
    consulta->setParam(QStringLiteral("RAIZ"), cnpj.left(8) + u'%');
    if (!AbrirConsulta(consulta.get()))
        return false;
    const bool existe = !consulta->eof() && consulta->field(QStringLiteral("TOTAL")).asInt() > 0;
    consulta->close();
    return existe;
}

int TqmtPlanoSaudeDAO::Total()
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_PS_OPERADORA_TOTAL"));
    return Executa(*proc) ? proc->param(QStringLiteral("TOTAL")).asInt() : 0;
}

// Only kind 1 is searched as a CPF; every other value is searched as a CNPJ.
QString TqmtPlanoSaudeDAO::BuscaNome(const QString &numero, quint8 tipo)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_PS_BUSCA_NOME"));
    const bool cpf = tipo == 1;
    proc->setParam(QStringLiteral("IN_PF_PJ"), cpf ? QStringLiteral("1") : QStringLiteral("2"));
    // Cuts off the two check digits: 9 of a CPF's 11 digits and 12 of a CNPJ's 14. A number that
    // comes without them is left whole.
    proc->setParam(QStringLiteral("NR_PF_PJ"), numero.left(cpf ? 9 : 12));
    return Executa(*proc) ? proc->param(QStringLiteral("NM_NM_EMPR")).asString().trimmed() : QString();
}

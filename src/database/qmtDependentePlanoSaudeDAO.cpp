/*
 * Stores and reads the dependants of a health-plan holder through stored procedures and one
 * selectable procedure. Insert and update share the same input binding, and each write is wrapped
 * in a TGravacao that is concluded after the procedure has run, so it either commits alone or
 * joins a page's save. Reading turns rows back into objects tied to their holder, with absent
 * number, birth date and relation handled as nulls in the table.
 */
#include "database/qmtDependentePlanoSaudeDAO.h"

namespace {

// Binds the inputs common to insert and update; the dependant's own key is left to Atualiza, as a
// new row has none yet. A dependant without a holder is sent with holder key 0.
void DefineEntradas(fb::StoredProc &proc, TqmtDependentePlanoSaude &d)
{
    proc.setParam(QStringLiteral("TPD_TPT_ID"), d.Titular() ? d.Titular()->Id() : 0);
    const QString cpf = d.Dependente()->GetNiSemDV();
    if (!cpf.isEmpty()) {
        proc.setParam(QStringLiteral("TPD_IN_PF_PJ"), QStringLiteral("1"));
        proc.setParam(QStringLiteral("TPD_NR_PF_PJ"), cpf);
    } else {
        // Type and number are null together, which is how Lista recognises a dependant without a
        // CPF.
        proc.setNull(QStringLiteral("TPD_IN_PF_PJ"));
        proc.setNull(QStringLiteral("TPD_NR_PF_PJ"));
    }
    // An empty relation or birth date goes in as null rather than as an empty string.
    proc.setParam(QStringLiteral("TPD_TPRD_CD"), d.Relacao().isEmpty() ? fb::Value() : fb::Value(d.Relacao()));
    proc.setParam(QStringLiteral("TPD_DT_NASC"),
                  d.DataNascimento().isEmpty() ? fb::Value() : fb::Value(d.DataNascimento()));
    proc.setParam(QStringLiteral("TPD_VL_PAGO"), fb::Value::money(d.ValorPago()->GetValor()));
    proc.setParam(QStringLiteral("NM_NM_EMPR"), d.Dependente()->Nome().Nome());
}

} // namespace

// Returns the key the procedure hands back in TPD_ID_R, or 0 when it could not run; in that case
// the save is left without Conclui.
int TqmtDependentePlanoSaudeDAO::Inclui(TqmtDependentePlanoSaude &dependente)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("INCLUI_PS_DEPENDENTE"));
    DefineEntradas(*proc, dependente);
    if (!Executa(*proc))
        return 0;
    const int id = proc->param(QStringLiteral("TPD_ID_R")).asInt();
    Conclui(gravacao);
    return id;
}

void TqmtDependentePlanoSaudeDAO::Atualiza(TqmtDependentePlanoSaude &dependente)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("ATUALIZAR_PS_DEPENDENTE"));
    // Names the row to change; DefineEntradas then resends every other value, so the object must
    // be fully loaded beforehand or stored data is overwritten with blanks.
    proc->setParam(QStringLiteral("TPD_ID"), dependente.Id());
    DefineEntradas(*proc, dependente);
    if (Executa(*proc))
        Conclui(gravacao);
}

void TqmtDependentePlanoSaudeDAO::Exclui(TqmtDependentePlanoSaude &dependente)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("EXCLUI_PS_DEPENDENTE"));
    proc->setParam(QStringLiteral("TPD_ID"), dependente.Id());
    proc->execProc();
    Conclui(gravacao);
}

// Looks for the CPF under this holder only and returns the key found. The number must be in the
// form GetNiSemDV gives, since that is what DefineEntradas stores. No save is opened, as nothing
// is written.
int TqmtDependentePlanoSaudeDAO::JaExiste(const QString &cpf, int idTitular)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_PS_DEPENDENTE_JA_EXISTE"));
    proc->setParam(QStringLiteral("TPD_TPT_ID"), idTitular);
    proc->setParam(QStringLiteral("TPD_IN_PF_PJ"), QStringLiteral("1"));
    proc->setParam(QStringLiteral("TPD_NR_PF_PJ"), cpf);
    return Executa(*proc) ? proc->param(QStringLiteral("TPD_ID_R")).asInt() : 0;
}

// Hands back the executed procedure itself, for the caller to read its output parameters. It is
// bound to this DAO's transaction, so use it while a DAO sharing that transaction still exists.
std::unique_ptr<fb::StoredProc> TqmtDependentePlanoSaudeDAO::TitularDoDependente(int idDependente)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_PS_TIT_PELO_DEPENDENTE"));
    proc->setParam(QStringLiteral("TPD_ID"), idDependente);
    Executa(*proc);
    return proc;
}

TqmtDependentePlanoSaudeDAO::TLista TqmtDependentePlanoSaudeDAO::Lista(TqmtTitularPlanoSaude &titular)
{
    TLista lista;
    auto consulta = NovaConsulta(QStringLiteral(
        "SELECT * FROM CONSULT_DEPENDENTE_POR_TITULAR(:TPD_TPT_ID) order by TPD_NR_PF_PJ, TPD_DT_NASC, TPD_NOME, "
        "NM_NM_EMPR,TPD_VL_PAGO"));
    consulta->setParam(QStringLiteral("TPD_TPT_ID"), titular.Id());
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        auto d = std::make_unique<TqmtDependentePlanoSaude>(&titular);
        d->SetId(consulta->field(QStringLiteral("TPD_ID")).asInt());
        const fb::Value tipo = consulta->field(QStringLiteral("TPD_IN_PF_PJ"));
        const fb::Value numero = consulta->field(QStringLiteral("TPD_NR_PF_PJ"));
        // Both columns must be filled: a row with type 1 but a null number is treated as having no
        // number, and neither is set.
        const bool temNumero = !tipo.isNull() && !numero.isNull();
        if (temNumero) {
            d->Dependente()->SetTipo(static_cast<quint8>(tipo.asInt()));
            d->Dependente()->SetNiSemDV(numero.asString().trimmed());
        }
        const fb::Value nascimento = consulta->field(QStringLiteral("TPD_DT_NASC"));
        // A null date skips the setter, so the new object keeps its initial birth date.
        if (!nascimento.isNull())
            d->SetDataNascimento(nascimento.asString().trimmed());
        d->SetRelacao(consulta->field(QStringLiteral("TPD_TPRD_CD")).asString().trimmed());
        d->ValorPago()->SetValor(consulta->field(QStringLiteral("TPD_VL_PAGO")).asMoney());
        // The name's column depends on the number: a row with type and number takes NM_NM_EMPR,
        // one without takes TPD_NOME. Writing differs, as DefineEntradas passes the name in
        // NM_NM_EMPR in both cases.
        d->Dependente()->Nome().AtribuiNome(
            consulta->field(temNumero ? QStringLiteral("NM_NM_EMPR") : QStringLiteral("TPD_NOME")).asString());
        lista.push_back(std::move(d));
    }
    consulta->close();
    return lista;
}

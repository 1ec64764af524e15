/*
 * Stores and reads the holders of a health plan, each tied to its operator by TPT_TPO_ID. Inclui
 * and Atualiza share DefineEntradas, so both send the same data, and conclude their TGravacao only
 * after the procedure has succeeded. The stored number has no check digits: Lista hands it to the
 * holder's object in that form, while PreencheDataSet completes it itself for the rows it appends.
 */
#include "database/qmtTitularPlanoSaudeDAO.h"

#include "platform/dataset/DataSet.h"

namespace {

// Sets the inputs common to insert and update; the key TPT_ID is left out because only Atualiza
// has one to send.
void DefineEntradas(fb::StoredProc &proc, TqmtTitularPlanoSaude &titular)
{
    // A holder without an operator is sent with operator 0; JaExiste does the same, so both look
    // under the same key.
    proc.setParam(QStringLiteral("TPT_TPO_ID"), titular.Operadora() ? titular.Operadora()->Id() : 0);
    proc.setParam(QStringLiteral("TPT_IN_PF_PJ"), QStringLiteral("1"));
    proc.setParam(QStringLiteral("TPT_NR_PF_PJ"), titular.Titular()->GetNiSemDV());
    proc.setParam(QStringLiteral("TPT_VL_PAGO"), fb::Value::money(titular.ValorPago()->GetValor()));
    proc.setParam(QStringLiteral("NM_NM_EMPR"), titular.Titular()->Nome().Nome());
}

} // namespace

int TqmtTitularPlanoSaudeDAO::Inclui(TqmtTitularPlanoSaude &titular)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("INCLUI_PS_TITULAR"));
    DefineEntradas(*proc, titular);
    if (!Executa(*proc))
        return 0;
    // The new key is read from the output before the commit and returned, not set in titular: the
    // caller has to store it there.
    const int id = proc->param(QStringLiteral("TPT_ID_R")).asInt();
    Conclui(gravacao);
    return id;
}

void TqmtTitularPlanoSaudeDAO::Atualiza(TqmtTitularPlanoSaude &titular)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("ATUALIZAR_PS_TITULAR"));
    proc->setParam(QStringLiteral("TPT_ID"), titular.Id());
    DefineEntradas(*proc, titular);
    if (Executa(*proc))
        Conclui(gravacao);
}

void TqmtTitularPlanoSaudeDAO::Exclui(TqmtTitularPlanoSaude &titular)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("EXCLUI_PS_TITULAR"));
    proc->setParam(QStringLiteral("TPT_ID"), titular.Id());
    proc->execProc();
    Conclui(gravacao);
}

// Gives the key of the holder found for this operator and number, not just a yes or no; 0 stands
// for none and for a failed run.
int TqmtTitularPlanoSaudeDAO::JaExiste(TqmtTitularPlanoSaude &titular)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_PS_TITULAR_JA_EXISTE"));
    proc->setParam(QStringLiteral("TPT_TPO_ID"), titular.Operadora() ? titular.Operadora()->Id() : 0);
    proc->setParam(QStringLiteral("TPT_NR_PF_PJ"), titular.Titular()->GetNiSemDV());
    proc->setParam(QStringLiteral("TPT_IN_PF_PJ"), QStringLiteral("1"));
    return Executa(*proc) ? proc->param(QStringLiteral("TPT_ID_R")).asInt() : 0;
}

TqmtTitularPlanoSaudeDAO::TLista TqmtTitularPlanoSaudeDAO::Lista(TqmtPlanoSaude &operadora)
{
    TLista lista;
    auto consulta = NovaConsulta(
        QStringLiteral("SELECT * FROM CONSULT_TITULAR_POR_OPERADORA(:TPT_TPO_ID) order by TPT_NR_PF_PJ"));
    consulta->setParam(QStringLiteral("TPT_TPO_ID"), operadora.Id());
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        // Each holder receives the address of the caller's operadora, not a copy of it.
        auto t = std::make_unique<TqmtTitularPlanoSaude>(&operadora);
        t->SetId(consulta->field(QStringLiteral("TPT_ID")).asInt());
        // The kind goes first because CPF and CNPJ have different lengths and check digits, and
        // the number set next is completed according to it.
        t->Titular()->SetTipo(static_cast<quint8>(consulta->field(QStringLiteral("TPT_IN_PF_PJ")).asInt()));
        t->Titular()->SetNiSemDV(consulta->field(QStringLiteral("TPT_NR_PF_PJ")).asString().trimmed());
        t->Titular()->Nome().AtribuiNome(consulta->field(QStringLiteral("NM_NM_EMPR")).asString());
        t->ValorPago()->SetValor(consulta->field(QStringLiteral("TPT_VL_PAGO")).asMoney());
        lista.push_back(std::move(t));
    }
    consulta->close();
    return lista;
}

int TqmtTitularPlanoSaudeDAO::OperadoraDoTitular(const QString &idTitular)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_PS_OPE_PELO_TITULAR"));
    // An idTitular that is not a number is looked up as 0.
    proc->setParam(QStringLiteral("TPT_ID"), idTitular.toInt());
    return Executa(*proc) ? proc->param(QStringLiteral("TPT_TPO_ID_R")).asInt() : 0;
}

TDataSet *TqmtTitularPlanoSaudeDAO::PreencheDataSet(int idOperadora, TDataSet *dataSet)
{
    auto consulta = NovaConsulta(QStringLiteral("SELECT * FROM CONSULT_TITULAR_POR_OPERADORA(:TPT_TPO_ID)"));
    consulta->setParam(QStringLiteral("TPT_TPO_ID"), idOperadora);
    // Without a dataset the query is not even opened and null is returned; after a failed query
    // the dataset comes back with no row added.
    if (!dataSet || !AbrirConsulta(consulta.get()))
        return dataSet;
    for (; !consulta->eof(); consulta->next()) {
        QString cpf = consulta->field(QStringLiteral("TPT_NR_PF_PJ")).asString().trimmed();
        // Appends the two check digits of the CPF: "123456789" becomes "12345678909".
        cpf += TCpf::CalculaDV(cpf);
        // Rows are added after those already there, since nothing here empties the dataset; each
        // is complete only at its Post.
        dataSet->Append();
        dataSet->FieldByName(QStringLiteral("Operadora_Id"))->SetAsInteger(idOperadora);
        dataSet->FieldByName(QStringLiteral("Id"))->SetAsInteger(consulta->field(QStringLiteral("TPT_ID")).asInt());
        dataSet->FieldByName(QStringLiteral("CPF"))->SetAsString(cpf);
        dataSet->FieldByName(QStringLiteral("Nome"))->SetAsString(consulta->field(QStringLiteral("NM_NM_EMPR")).asString());
        dataSet->FieldByName(QStringLiteral("Valor"))->SetAsScaled(consulta->field(QStringLiteral("TPT_VL_PAGO")).asMoney());
        dataSet->Post();
    }
    consulta->close();
    return dataSet;
}

/*
 * Moves accumulated-income items between TqmtRra objects and the database. Grava flattens the item
 * into the parameters of one procedure; the loads all pass through CarregaPor, which picks the
 * inputs, and CarregaSaidas, which rebuilds the item from the outputs. Both directions build the
 * names of the monthly parameters from kGrupos and kSufixos and reach the values through LeCelula
 * and GravaCelula, so these four must agree. Saving and loading end in MarcaGravado, which resets
 * the item's change marks. The remaining methods count items or look up a name.
 */
#include "database/qmtRraDAO.h"

#include <QDate>
#include <QStringList>

namespace {

// Indexed by month minus 1, so the order must stay the calendar's: month 3 takes kSufixos[2],
// "mar".
const QStringList kSufixos = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
                              QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
                              QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};

// The seven monthly groups, in the order of the procedure's parameters.
enum Grupo { Rendimento, Retido, PrevidenciaOficial, Pensao, Molestia, Custas, QuantidadeMeses };
// Indexed by Grupo, so both lists keep the same order: Retido is 1 and finds "vl_retido_". A new
// group needs an entry in each and a case in both switches below; without the case it would fall
// into default and be handled as a number of months.
const QStringList kGrupos = {QStringLiteral("vl_rendime_"), QStringLiteral("vl_retido_"), QStringLiteral("vl_deducao_po_"),
                             QStringLiteral("vl_deducao_pa_"), QStringLiteral("vl_molestia_"), QStringLiteral("vl_custas_"),
                             QStringLiteral("qtde_meses_")};

const QString kDataVazia = QStringLiteral("30/12/1899");
// Used to parse and to print, so a date survives the round trip. In Qt's formats MM is the month
// and mm the minutes.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Reads one monthly value, mes running from 1 to 12. The number of months also travels as Money,
// so that one loop can handle all seven groups; it is the default case.
Money LeCelula(TqmtRra &item, int grupo, quint8 mes)
{
    TValoresRra *v = item.Valores();
    switch (grupo) {
    case Rendimento: return v->Rendimento(mes)->GetValor();
    case Retido: return v->ImpostoRetido(mes)->GetValor();
    case PrevidenciaOficial: return v->PrevidenciaOficial(mes)->GetValor();
    case Pensao: return v->PensaoAlimenticia(mes)->GetValor();
    case Molestia: return v->MolestiaGrave(mes)->GetValor();
    case Custas: return v->GetCustas(mes)->GetValor();
    default: return v->GetQuantidadeMeses(mes)->GetQuantidade();
    }
}

// The inverse of LeCelula: each group must write the same member that LeCelula reads, or a loaded
// item would be saved back under another column.
void GravaCelula(TqmtRra &item, int grupo, quint8 mes, Money valor)
{
    TValoresRra *v = item.Valores();
    switch (grupo) {
    case Rendimento: v->Rendimento(mes)->SetValor(valor); break;
    case Retido: v->ImpostoRetido(mes)->SetValor(valor); break;
    case PrevidenciaOficial: v->PrevidenciaOficial(mes)->SetValor(valor); break;
    case Pensao: v->PensaoAlimenticia(mes)->SetValor(valor); break;
    case Molestia: v->MolestiaGrave(mes)->SetValor(valor); break;
    case Custas: v->GetCustas(mes)->SetValor(valor); break;
    default: v->GetQuantidadeMeses(mes)->SetQuantidade(valor); break;
    }
}

// Any kind other than 1 becomes "2", so the queries and procedures see just these two codes.
QString TipoRra(const TqmtRra &item)
{
    return item.Tipo() == 1 ? QStringLiteral("1") : QStringLiteral("2");
}

// Only a text of length zero becomes null; one made of spaces is sent as it is.
fb::Value TextoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? fb::Value() : fb::Value(texto);
}

// Every member is as stored: nothing modified, nothing informed.
void MarcaGravado(TqmtRra &item)
{
    item.Beneficiario()->SetAlterado(false);
    item.Natureza()->SetAlterado(false);
    item.Processo()->SetAlterado(false);
    item.Advogado()->SetAlterado(false);
    item.Molestia()->SetInformado(false);
    item.DataLaudo()->SetInformado(false);
    item.Valores()->SetAlterado(false);
}

} // namespace

TqmtRra &TqmtRraDAO::Grava(TqmtRra &item)
{
    TGravacao gravacao(*this);
    auto proc = NovaProcedure(QStringLiteral("INCLUI_ATU_RRA_ITEM"));
    // One procedure does both jobs. An item with Id 0 sends a null key and ACAO 1; an item with Id
    // 7 sends 7 and ACAO 2.
    const bool novo = item.Id() < 1;
    proc->setParam(QStringLiteral("RRA_ITEM_ID"), novo ? fb::Value() : fb::Value(item.Id()));
    proc->setParam(QStringLiteral("ACAO"), novo ? 1 : 2);
    proc->setParam(QStringLiteral("IN_TIPO_RRA"), TipoRra(item));
    // The beneficiary's kind is fixed at "1", the code the lawyer gets below for a CPF. Existe
    // sends the same constant, so the two stay comparable.
    proc->setParam(QStringLiteral("IN_PF_PJ"), QStringLiteral("1"));
    proc->setParam(QStringLiteral("NR_PF_PJ"), item.Beneficiario()->GetNiSemDV());
    proc->setParam(QStringLiteral("NM_NM_EMPR"), item.Beneficiario()->Nome().Nome());
    proc->setParam(QStringLiteral("NATUREZA"), TextoOuNulo(item.Natureza()->GetTexto()));
    proc->setParam(QStringLiteral("RRA_PROCESSO"), TextoOuNulo(item.Processo()->GetTexto()));
    const QString molestia = item.Molestia()->GetTexto();
    proc->setParam(QStringLiteral("IN_MOLESTIA"), molestia.isEmpty() ? QStringLiteral("N") : molestia);
    const QString laudo = item.DataLaudo()->GetTexto().trimmed();
    // An empty date is sent as kDataVazia, not as null. Other text must already match
    // kFormatoData, since QDate::fromString gives an invalid date when it does not.
    proc->setParam(QStringLiteral("DATA_LAUDO"), QDate::fromString(laudo.isEmpty() ? kDataVazia : laudo, kFormatoData));
    TContribuinte *advogado = item.Advogado();
    if (!advogado->GetNi().isEmpty()) {
        proc->setParam(QStringLiteral("IN_PF_PJ_ADVOGADO"),
                       advogado->Tipo() == TipoNiCpf ? QStringLiteral("1") : QStringLiteral("2"));
        proc->setParam(QStringLiteral("NR_ADVOGADO"), advogado->GetNiSemDV());
        // One number, one name: a lawyer who is the beneficiary keeps the beneficiary's name.
        if (advogado->Tipo() == item.Beneficiario()->Tipo() && advogado->GetNi() == item.Beneficiario()->GetNi())
            advogado->Nome().AtribuiNome(item.Beneficiario()->Nome().Nome());
        // Read after the assignment above, so a lawyer with the beneficiary's number is sent under
        // the beneficiary's name. That assignment also changes the item in memory.
        proc->setParam(QStringLiteral("NM_ADVOGADO"), advogado->Nome().Nome());
    } else {
        // Without a number the lawyer's kind and name are null too, even if a name was typed.
        proc->setNull(QStringLiteral("IN_PF_PJ_ADVOGADO"));
        proc->setNull(QStringLiteral("NR_ADVOGADO"));
        proc->setNull(QStringLiteral("NM_ADVOGADO"));
    }
    // Sets 7 times 12, that is 84, parameters. With g = 2 and mes = 3 the name is
    // "vl_deducao_po_mar".
    for (int g = 0; g < kGrupos.size(); ++g)
        for (quint8 mes = 1; mes <= 12; ++mes)
            proc->setParam(kGrupos[g] + kSufixos[mes - 1], fb::Value::money(LeCelula(item, g, mes)));
    if (Executa(*proc)) {
        // Only an insert takes its key from the procedure's output, which has to be read before
        // proc is released below; an update keeps the key it came with.
        if (novo)
            item.SetId(proc->param(QStringLiteral("RRA_ITEM_ID_OUT")).asInt());
        Conclui(gravacao);
    }
    proc.reset();
    MarcaGravado(item);
    return item;
}

void TqmtRraDAO::Exclui(TqmtRra &item)
{
    // A deletion is a save of its own, kept at once, whatever the DAO does next.
    TGravacao exclusao(*this);
    auto proc = NovaProcedure(QStringLiteral("EXCLUI_RRA_ITEM"));
    proc->setParam(QStringLiteral("RRA_ITEM_ID_E"), item.Id());
    if (Executa(*proc))
        Conclui(exclusao);
}

// Sends kind, number, nature, process and lawyer in the same form as Grava, with empty texts as
// null, so that they compare with what was stored. Names take no part. A failed run answers false.
bool TqmtRraDAO::Existe(TqmtRra &item)
{
    auto proc = NovaProcedure(QStringLiteral("RRA_ITEM_EXISTE"));
    proc->setParam(QStringLiteral("RRA_ITEM_ID_E"), item.Id());
    proc->setParam(QStringLiteral("IN_TIPO_RRA_E"), TipoRra(item));
    proc->setParam(QStringLiteral("IN_PF_PJ_E"), QStringLiteral("1"));
    proc->setParam(QStringLiteral("NR_PF_PJ_E"), item.Beneficiario()->GetNiSemDV());
    proc->setParam(QStringLiteral("NATUREZA_E"), TextoOuNulo(item.Natureza()->GetTexto()));
    proc->setParam(QStringLiteral("RRA_PROCESSO_E"), TextoOuNulo(item.Processo()->GetTexto()));
    TContribuinte *advogado = item.Advogado();
    if (!advogado->GetNi().isEmpty()) {
        proc->setParam(QStringLiteral("IN_PF_PJ_ADVOGADO_E"),
                       advogado->Tipo() == TipoNiCpf ? QStringLiteral("1") : QStringLiteral("2"));
        proc->setParam(QStringLiteral("NR_ADVOGADO_E"), advogado->GetNiSemDV());
    } else {
        proc->setNull(QStringLiteral("IN_PF_PJ_ADVOGADO_E"));
        proc->setNull(QStringLiteral("NR_ADVOGADO_E"));
    }
    if (!Executa(*proc))
        return false;
    return proc->param(QStringLiteral("EXISTE")).asString() != QStringLiteral("0");
}

// The common path of the five loads. comChave sends the item's key as the starting point and
// comTipo its kind; each must be set only for a procedure that has that input.
TqmtRra &TqmtRraDAO::CarregaPor(const QString &nome, TqmtRra &item, bool comChave, bool comTipo)
{
    auto proc = NovaProcedure(nome);
    if (comChave)
        proc->setParam(QStringLiteral("RRA_ITEM_ID_E"), item.Id());
    if (comTipo)
        proc->setParam(QStringLiteral("IN_RRA_ITEM_E"), TipoRra(item));
    // A successful run may still find no item. The key is tested before CarregaSaidas because that
    // method begins by clearing the item, which here must stay as it was.
    if (Executa(*proc) && proc->param(QStringLiteral("RRA_ITEM_ID")).asInt() > 0)
        CarregaSaidas(*proc, item);
    return item;
}

// Finds the item by key alone; the kind is taken from the stored row, whatever the object held.
TqmtRra &TqmtRraDAO::Carrega(TqmtRra &item)
{
    return CarregaPor(QStringLiteral("BUSCA_RRA_ITEM"), item, true, false);
}

// Needs only the kind set in the item, as does CarregaUltimo; its key is not sent.
TqmtRra &TqmtRraDAO::CarregaPrimeiro(TqmtRra &item)
{
    return CarregaPor(QStringLiteral("BUSCA_RRA_ITEM_INI"), item, false, true);
}

// Needs both key and kind, as does CarregaProximo: the key says where to start and the kind which
// items to walk through.
TqmtRra &TqmtRraDAO::CarregaAnterior(TqmtRra &item)
{
    return CarregaPor(QStringLiteral("BUSCA_RRA_ITEM_ANT"), item, true, true);
}

TqmtRra &TqmtRraDAO::CarregaProximo(TqmtRra &item)
{
    return CarregaPor(QStringLiteral("BUSCA_RRA_ITEM_PROX"), item, true, true);
}

TqmtRra &TqmtRraDAO::CarregaUltimo(TqmtRra &item)
{
    return CarregaPor(QStringLiteral("BUSCA_RRA_ITEM_FIM"), item, false, true);
}

void TqmtRraDAO::CarregaSaidas(const fb::StoredProc &proc, TqmtRra &item)
{
    const auto saida = [&proc](const char *nome) { return proc.param(QString::fromLatin1(nome)); };
    // Clears what the previous item left, since some fields below, such as the lawyer's, are
    // assigned only when the row has them.
    item.Limpa();
    item.SetId(saida("RRA_ITEM_ID").asInt());
    // Stored numbers go through the checking setter: a row that breaks their
    // rules raises the value object's error. The name is shown as stored: a
    // name kept from before a rule it breaks is still read (the entry screen
    // checks it when the clerk leaves it).
    item.Beneficiario()->SetNiSemDV(saida("NR_PF_PJ").asString().trimmed());
    item.Beneficiario()->Nome().AtribuiNome(saida("NM_NM_EMPR").asString());
    const bool declarante = saida("IN_TIPO_RRA").asString() == QStringLiteral("1");
    item.SetTipo(declarante ? 1 : 2);
    // Whether an empty process is accepted depends on the kind, so the rule is set before the
    // process text is assigned.
    item.Processo()->SetAceitaVazio(declarante);
    item.Natureza()->AtribuiTexto(saida("NATUREZA").asString());
    item.Processo()->AtribuiTexto(saida("RRA_PROCESSO").asString());
    const QString advogado = saida("NR_ADVOGADO").asString().trimmed();
    if (!advogado.isEmpty()) {
        item.Advogado()->AtribuiNiSemDV(advogado);
        item.Advogado()->Nome().AtribuiNome(saida("NM_NM_EMPR_ADVOGADO").asString());
    }
    item.Molestia()->SetTexto(saida("IN_MOLESTIA").asString());
    const fb::Value laudo = saida("DATA_LAUDO");
    // A null date becomes an empty text; 5 March 2012 becomes "05/03/2012".
    item.DataLaudo()->SetTexto(laudo.isNull() ? QString() : laudo.asDate().toString(kFormatoData));
    // Walks the same 84 names as Grava, in upper case for the outputs: g = 1 and mes = 3 read
    // "VL_RETIDO_MAR".
    for (int g = 0; g < kGrupos.size(); ++g)
        for (quint8 mes = 1; mes <= 12; ++mes)
            GravaCelula(item, g, mes, proc.param((kGrupos[g] + kSufixos[mes - 1]).toUpper()).asMoney());
    // Comes after the last setter, so that any mark raised while filling the item is cleared.
    MarcaGravado(item);
}

bool TqmtRraDAO::LeTotais(int &declarante, int &justica)
{
    auto consulta = NovaConsulta(QStringLiteral("SELECT RRADEC, RRAJUS FROM RRA_ITEM_TOTAL T"));
    // Zeroed before the query opens: Totais and TotaisImportacao ignore the result and rely on
    // zeros after a failure or an empty answer.
    declarante = justica = 0;
    if (!AbrirConsulta(consulta.get()))
        return false;
    if (!consulta->eof()) {
        declarante = consulta->field(QStringLiteral("RRADEC")).asInt();
        justica = consulta->field(QStringLiteral("RRAJUS")).asInt();
    }
    consulta->close();
    return true;
}

int TqmtRraDAO::Totais(TqmtRra &item)
{
    int declarante = 0;
    int justica = 0;
    LeTotais(declarante, justica);
    return item.Tipo() == 1 ? declarante : justica;
}

bool TqmtRraDAO::TotaisImportacao()
{
    int declarante = 0;
    int justica = 0;
    LeTotais(declarante, justica);
    return declarante + justica > 0;
}

// Counts the items of the same kind whose key is not above this one's. With keys 3, 7 and 9
// stored, the item with key 7 is at position 2. A failed query gives 0.
int TqmtRraDAO::Posicao(TqmtRra &item)
{
    auto consulta = NovaConsulta(QStringLiteral(
        "SELECT COUNT(R.RRA_ITEM_ID) AS NOATUAL FROM RRA_ITEM R WHERE R.RRA_ITEM_ID <= :RRA_ITEM_ID_E AND "
        "R.IN_TIPO_RRA = :IN_TIPO_RRA_E"));
    consulta->setParam(QStringLiteral("RRA_ITEM_ID_E"), item.Id());
    consulta->setParam(QStringLiteral("IN_TIPO_RRA_E"), TipoRra(item));
    if (!AbrirConsulta(consulta.get()))
        return 0;
    const int posicao = consulta->eof() ? 0 : consulta->field(QStringLiteral("NOATUAL")).asInt();
    consulta->close();
    return posicao;
}

// An empty result can mean no such row, a stored empty name or a failed query.
QString TqmtRraDAO::NomeBeneficiario(const QString &numero, quint8 tipo)
{
    auto consulta = NovaConsulta(QStringLiteral(
        "SELECT B.NM_NM_EMPR FROM BENEFICIARIOS B WHERE B.IN_PF_PJ = :IN_PF_PJ_E AND B.NR_PF_PJ = :NR_PF_PJ_E"));
    consulta->setParam(QStringLiteral("IN_PF_PJ_E"), tipo == 1 ? QStringLiteral("1") : QStringLiteral("2"));
    consulta->setParam(QStringLiteral("NR_PF_PJ_E"), numero);
    if (!AbrirConsulta(consulta.get()))
        return QString();
    const QString nome = consulta->eof() ? QString() : consulta->field(QStringLiteral("NM_NM_EMPR")).asString();
    consulta->close();
    return nome;
}

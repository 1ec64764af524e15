/*
 * Writes, deletes, lists and counts the TB_REMESSA rows. Both Grava and Exclui open a TGravacao
 * first and conclude it last, so a return before Conclui stores nothing. A new row is first
 * inserted with its key alone and then filled by the same procedure that updates an old one. Grava
 * also announces its steps to the observer that AposEtapaGravacao hands out. The reads open no
 * TGravacao and give an empty list, false or 0 when the query fails.
 */
#include "database/qmtRemessaDAO.h"

#include "platform/os/Etapas.h"

void TqmtRemessaDAO::Exclui(TqmtRemessa &remessa)
{
    TGravacao exclusao(*this);
    auto proc = NovaProcedure(QStringLiteral("EXCLUI_REMESSA"));
    proc->setParam(QStringLiteral("TREM_ID"), remessa.Id());
    if (Executa(*proc))
        exclusao.Conclui();
}

// Calls Grava without payment rows, so its loop is skipped and Valores is not announced. The key
// Grava returns is dropped: a caller that needs the key of a new row has to call Grava itself.
void TqmtRemessaDAO::Atualiza(TqmtRemessa &remessa)
{
    Grava(remessa);
}

std::function<void(TqmtRemessaDAO::TEtapaGravacao)> &TqmtRemessaDAO::AposEtapaGravacao()
{
    return Etapas<TEtapaGravacao>::Observador();
}

int TqmtRemessaDAO::ProximoId()
{
    return ChaveDaSequencia(QStringLiteral("GEN_TB_REMESSA"), QStringLiteral("TB_REMESSA"), QStringLiteral("TREM_ID"));
}

// Takes the rows by value, so the key written into each linha changes this copy and not the
// caller's rows.
int TqmtRemessaDAO::Grava(const TqmtRemessa &remessa, std::vector<TqmtValorRemessaDAO::TLinha> linhas)
{
    // One save: the payment's row and its values. Nothing an earlier step
    // left open is stored with it.
    TGravacao gravacao(*this);
    int id = remessa.Id();
    // A key of 0 or below is new without asking the table. A key such as 57 is counted first: a
    // count of 1 keeps 57, while a count of 0 makes the row new, stored under the key from
    // ProximoId and not under 57.
    bool nova = id <= 0;
    if (!nova) {
        auto existe = NovaConsulta(QStringLiteral("select count(*) from TB_REMESSA where TREM_ID = :TREM_ID"));
        existe->setParam(QStringLiteral("TREM_ID"), id);
        if (!AbrirConsulta(existe.get()))
            return 0;
        nova = existe->eof() || existe->field(0).asInt() == 0;
        existe->close();
    }
    if (nova) {
        // The key is the engine's, given before the row is written: the
        // payments written with it below take it, and no other save can.
        id = ProximoId();
        auto insere = NovaConsulta(QStringLiteral("insert into TB_REMESSA (TREM_ID) values (:TREM_ID)"));
        insere->setParam(QStringLiteral("TREM_ID"), id);
        if (!ExecutaConsulta(insere.get()))
            return 0;
    }
    // Runs for new and old rows alike. The insert above wrote only TREM_ID, so the data columns of
    // a new row come from this call.
    auto proc = NovaProcedure(QStringLiteral("ATUALIZAR_REMESSA"));
    proc->setParam(QStringLiteral("TREM_ID"), id);
    proc->setParam(QStringLiteral("TREM_NIF"), remessa.Nif());
    proc->setParam(QStringLiteral("TREM_CD_PAIS"), remessa.CodigoPais());
    proc->setParam(QStringLiteral("TREM_IN_TIPO_BENEFICIARIO"), remessa.TipoBeneficiario());
    proc->setParam(QStringLiteral("TREM_IN_BENEF_DISPENSA_NIF"), remessa.BeneficiarioDispensaNif());
    proc->setParam(QStringLiteral("TREM_IN_PAIS_DISPENSA_NIF"), remessa.PaisDispensaNif());
    proc->setParam(QStringLiteral("TREM_IN_PF_PJ"), QString::number(remessa.Tipo()));
    proc->setParam(QStringLiteral("TREM_NI"), remessa.GetNiSemDV());
    proc->setParam(QStringLiteral("TREM_NOME"), remessa.Nome().Nome().trimmed());
    proc->setParam(QStringLiteral("TREM_CD_REL_FONTE_BENEFICIARIO"), remessa.RelacaoFonteBeneficiario());
    proc->setParam(QStringLiteral("TREM_LOGRADOURO"), remessa.Logradouro());
    proc->setParam(QStringLiteral("TREM_NUMERO"), remessa.Numero());
    proc->setParam(QStringLiteral("TREM_COMPLEMENTO"), remessa.Complemento());
    proc->setParam(QStringLiteral("TREM_BAIRRO"), remessa.Bairro());
    proc->setParam(QStringLiteral("TREM_CX_POSTAL"), remessa.CaixaPostal());
    proc->setParam(QStringLiteral("TREM_CIDADE"), remessa.Cidade());
    proc->setParam(QStringLiteral("TREM_TELEFONE"), remessa.Telefone());
    proc->setParam(QStringLiteral("TREM_ESTADO"), remessa.Estado());
    if (!Executa(*proc))
        return 0;
    // Announced before the commit: at Remessa and Valores the save can still fail, and only
    // Confirmada means it is kept.
    Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Remessa);
    if (!linhas.empty()) {
        for (TqmtValorRemessaDAO::TLinha &linha : linhas) {
            // Replaces whatever key the row carried, and must come before PreparaLinha, which is
            // given the row to prepare the command.
            linha.idRemessa = id;
            auto comando = NovaConsulta(QString());
            TqmtValorRemessaDAO::PreparaLinha(*comando, linha);
            if (!ExecutaConsulta(comando.get()))
                return 0;
        }
        Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Valores);
    }
    // The key is returned only once the commit itself has succeeded.
    if (!gravacao.Conclui())
        return 0;
    Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Confirmada);
    return id;
}

TqmtRemessaDAO::TLista TqmtRemessaDAO::Lista()
{
    TLista lista;
    auto consulta = NovaConsulta(QStringLiteral("SELECT * FROM CONSULT_TODAS_REMESSA"));
    if (!AbrirConsulta(consulta.get()))
        return lista;
    for (; !consulta->eof(); consulta->next()) {
        // Reads a column of the current row as text; it holds consulta by reference, so each call
        // follows the cursor.
        const auto campo = [&consulta](const char *nome) {
            return consulta->field(QString::fromLatin1(nome)).asString();
        };
        auto r = std::make_unique<TqmtRemessa>();
        r->SetId(consulta->field(QStringLiteral("TREM_ID")).asInt());
        r->SetNif(campo("TREM_NIF"));
        r->SetCodigoPais(campo("TREM_CD_PAIS"));
        r->SetTipoBeneficiario(campo("TREM_IN_TIPO_BENEFICIARIO"));
        r->SetBeneficiarioDispensaNif(campo("TREM_IN_BENEF_DISPENSA_NIF"));
        r->SetPaisDispensaNif(campo("TREM_IN_PAIS_DISPENSA_NIF"));
        const QString ni = campo("TREM_NI").trimmed();
        // A blank number, such as one of only spaces, leaves the new object's Contribuinte
        // untouched instead of assigning an empty number.
        if (!ni.isEmpty())
            r->Contribuinte()->AtribuiNiSemDV(ni);
        r->Nome().AtribuiNome(campo("TREM_NOME").trimmed());
        r->SetRelacaoFonteBeneficiario(campo("TREM_CD_REL_FONTE_BENEFICIARIO"));
        r->SetLogradouro(campo("TREM_LOGRADOURO"));
        r->SetNumero(campo("TREM_NUMERO"));
        r->SetComplemento(campo("TREM_COMPLEMENTO"));
        r->SetBairro(campo("TREM_BAIRRO"));
        r->SetCaixaPostal(campo("TREM_CX_POSTAL"));
        r->SetCidade(campo("TREM_CIDADE"));
        r->SetTelefone(campo("TREM_TELEFONE"));
        r->SetEstado(campo("TREM_ESTADO"));
        lista.push_back(std::move(r));
    }
    consulta->close();
    return lista;
}

bool TqmtRemessaDAO::JaExiste(TqmtRemessa &remessa)
{
    auto proc = NovaProcedure(QStringLiteral("CONSULT_TREM_JA_EXISTE"));
    proc->setParam(QStringLiteral("TREM_NIF"), remessa.Nif());
    proc->setParam(QStringLiteral("TREM_CD_PAIS"), remessa.CodigoPais());
    proc->setParam(QStringLiteral("TREM_IN_TIPO_BENEFICIARIO"), remessa.TipoBeneficiario());
    // COUNT_O is read only after a successful run, so a failed one answers false.
    return Executa(*proc) && proc->param(QStringLiteral("COUNT_O")).asInt() > 0;
}

int TqmtRemessaDAO::Total()
{
    auto consulta = NovaConsulta(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM TB_REMESSA"));
    if (!AbrirConsulta(consulta.get()))
        return 0;
    const int total = consulta->eof() ? 0 : consulta->field(QStringLiteral("TOTAL")).asInt();
    consulta->close();
    return total;
}

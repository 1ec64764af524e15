/*
 * Checks one line of the import file as a record. Valida loads and checks the fields, then has
 * TPrimitivo run the record rules, which BuscaMetodo resolves from name to method. A rule returns
 * true when the line passes; many failing rules also leave message details in Parametros and the
 * Contexto members. Rules compare the line with run state held by the TArquivoDados and
 * TRegrasAnalisador singletons, and some write to it, so lines must be judged in file order and
 * rule order matters. TRegistroVersao adds the rules that depend on the layout version.
 */
#include "validador/Registro.h"

#include <QCollator>
#include <QLocale>

#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "validador/ArquivoDados.h"

namespace {

TArquivoDados &Dados()
{
    return TArquivoDados::Instancia();
}

TRegrasAnalisador &Analisador()
{
    return TRegrasAnalisador::Instancia();
}

bool Em(int t, std::initializer_list<int> tipos)
{
    for (int x : tipos)
        if (x == t)
            return true;
    return false;
}

// The declarant's number, punctuated.
QString NiDeclaranteFormatado(const TArquivoDados &d)
{
    QString ni = d.NiDeclaracao;
    // Only the local copy is punctuated. NiDeclaracao must stay as read, because the beneficiary
    // rules compare it directly with field text. A kind other than 1 or 2 returns the number
    // unpunctuated.
    if (d.TipoNiDeclaracao == 1)
        TCpf::FormataCpf(ni);
    else if (d.TipoNiDeclaracao == 2)
        TCnpj::FormataCnpj(ni);
    return ni;
}

// The revenue code of an IDREC for the block being read: 0 when acceptable,
// else the catalogue code of the finding. Loads the code's row into the run
// state (AtributosCodigo) for the beneficiary and value rules that follow.
quint16 ValidaCodigoImportacao(TArquivoDados &d, const QString &codigo, const QString &anexo, int fase)
{
    TCodigoRetencao c;
    const bool achou = d.Consulta().BuscaCodigo(d.AnoCalendario, codigo, anexo, quint8(d.Natureza), c);
    // The row is replaced even when the lookup fails, so the attributes of an earlier IDREC cannot
    // judge the beneficiaries and values under this one.
    d.CodigoEncontrado = achou;
    d.AtributosCodigo = achou ? c : TCodigoRetencao();
    // Blank and unknown codes get different findings: 231 for a field of nothing but spaces, 72
    // for a code the table does not hold.
    if (!achou)
        return codigo.trimmed().isEmpty() ? 231 : 72;
    // Finding a row is not enough, as it may belong to another year. AtributosCodigo has already
    // been loaded by now, so it keeps that row even though 73 is returned.
    if (c.Ano != d.AnoCalendario)
        return 73;
    const QString a = c.GetAnexo();
    const bool rra = codigo == QLatin1String("1889");
    // Process blocks want a row of annex 2, but a row of another annex also passes when its
    // CodigoAnoRecebimento is not zero. Code 1889 gets its own finding, 291, here and in the other
    // phases.
    if (fase == 1) {
        if (a != QLatin1String("2") && c.CodigoAnoRecebimento == 0)
            return rra ? 291 : 123;
        // The years are compared as text, which works for four digits. From 2006 on each process
        // kind takes a single code: kind 0 takes 5928, kind 1 takes 5936 and kind 2 takes 1895.
        // Kind 1 with 5928, for example, returns 177.
        if (d.AnoCalendario > QLatin1String("2005")) {
            if (d.TipoProcessoAnexo == 1 && codigo != QLatin1String("5936"))
                return 177;
            if (d.TipoProcessoAnexo == 0 && codigo != QLatin1String("5928"))
                return 176;
            if (d.TipoProcessoAnexo == 2 && codigo != QLatin1String("1895"))
                return 178;
        }
        // A court's code in its own process block passes whatever the
        // declarant's nature, as the entry screens and the check take it: the
        // program reads back every file it writes.
        return 0;
    } else if (fase == 0 && a != QLatin1String("0")) {
        // In the declarant's block a row of annex 2 is told apart from other wrong annexes, and
        // 183 takes precedence even over the special finding for 1889.
        if (a == QLatin1String("2"))
            return 183;
        return rra ? 291 : 18;
    } else if (fase == 2 && a != QLatin1String("1")) {
        return rra ? 291 : 17;
    }
    // Reached in phases 0 and 2 only, since phase 1 has returned above. NatDeclarante is a string
    // of accepted nature digits: nature 3 passes if the string holds a 3 anywhere.
    if (!c.NatDeclarante.contains(QString::number(d.Natureza)))
        return 69;
    return 0;
}

} // namespace

// Each name given to the base must be one that BuscaMetodo can resolve. ER_TamanhoLinha is left
// out because Valida calls it itself, and only for a line that was cut. The list of blank fields
// is optional: Valida tests the pointer before each use.
TRegistro::TRegistro(TTFlagCampo *camposBranco)
    : TPrimitivo({"ER_NumerodeCamposRegistro", "ER_FaseInf", "ER_RegistroAnterior", "ER_RegistroPai", "ER_Fases",
                  "ER_CodigoReceitaExisteAno", "ER_CodigoReceita"}),
      CamposBranco(camposBranco)
{
}

// An index outside the record, or a slot with no field, gives an empty string. Rules may therefore
// ask for a field that a shorter record lacks, but they cannot tell an absent field from a blank
// one.
QString TRegistro::Valor(int i) const
{
    return i >= 0 && i < int(Campos.size()) && Campos[size_t(i)] ? Campos[size_t(i)]->Valor : QString();
}

// Works in three stages: a cut line fails at once, then the fields are checked in order, then the
// record rules run. The first fatal field ends the method, so record rules never judge a line that
// holds one.
void TRegistro::Valida()
{
    // The list describes one line only; without this, blank fields of the previous line would be
    // counted for this one.
    if (CamposBranco)
        CamposBranco->LimpaLista();
    if (Tipo == PROC || Tipo == RRA) {
        // The lawyer's kind and number are this line's: a kind field that
        // fails its own checks must not leave the previous line's kind to
        // judge this line's number.
        TArquivoDados &d = Dados();
        d.TipoAdvogado = 0;
        d.NiAdvogado.clear();
    }
    // Built on the first call and kept, as the text depends only on the record's kind. The fields
    // are given the same string further down.
    if (contextoProprio_.isEmpty())
        contextoProprio_ = QStringLiteral(" Registro: ") + TRegrasAnalisador::NomeRegistro(Tipo);
    if (Linha && Linha->Cortada()) {
        // Only the line's beginning was kept: its fields cannot be read, and
        // a line that long holds a field beyond any field's size (or more
        // fields than any record), so the record fails as such a field
        // would make it fail, on the line's length.
        ContextoRegistro = contextoProprio_;
        ContextoCampo = QStringLiteral(" Campo: XXXXX");
        ValidaRegra(QStringLiteral("ER_TamanhoLinha"));
        Valido = false;
        ContextoRegistro = QStringLiteral(" Registro: XXXXX");
        return;
    }
    // UltimoCampo is an index, hence the added one: a record of 14 fields needs a last index of
    // 13. With any other count the field checks are skipped and ER_NumerodeCamposRegistro reports
    // the line.
    if (Linha && Linha->UltimoCampo() + 1 == NumeroCampos) {
        // All values are loaded before the first check, so the whole line can be read through
        // Valor even if an early field stops the loop.
        for (int i = 0; i < NumeroCampos; ++i)
            Campos[size_t(i)]->Valor = Linha->Campo(i);
        ContextoRegistro = contextoProprio_;
        ContextoCampo = QStringLiteral(" Campo: XXXXX");
        for (int i = 0; i < NumeroCampos; ++i) {
            TCampo *campo = Campos[size_t(i)].get();
            if (campo->ContextoRegistro != ContextoRegistro)
                campo->ContextoRegistro = ContextoRegistro;
            if (campo->NumeroCampo.isEmpty())
                campo->NumeroCampo = QString::number(i + 1);
            campo->Valida();
            if (campo->Valido)
                continue;
            // A failing field of Tipo 2 is not fatal. Its position is noted for the caller, if a
            // list was given, and the loop goes on; any other failing field rejects the record.
            if (campo->Tipo == 2) {
                if (CamposBranco)
                    CamposBranco->AdicionaCampo(i);
                continue;
            }
            Valido = false;
            return;
        }
    }
    TPrimitivo::Valida();
    // A failing rule may have written its own record and field names here. They go back to the
    // placeholders so that they do not linger after this line.
    if (!Valido) {
        ContextoRegistro = QStringLiteral(" Registro: XXXXX");
        ContextoCampo = QStringLiteral(" Campo: XXXXX");
    }
}

// The table is built on the first call and shared by all records. A new rule method must be
// entered here as well, or its name will not be found. Names missing from the table are passed on
// to TPrimitivo.
TMetodoRegra TRegistro::BuscaMetodo(const QString &nome) const
{
    static const QHash<QString, TMetodoRegra> metodos = {
        ZORV_REGRA(TRegistro, ER_TamanhoLinha),
        ZORV_REGRA(TRegistro, ER_NumerodeCamposRegistro),
        ZORV_REGRA(TRegistro, ER_FaseInf),
        ZORV_REGRA(TRegistro, ER_RegistroAnterior),
        ZORV_REGRA(TRegistro, ER_RegistroPai),
        ZORV_REGRA(TRegistro, ER_Fases),
        ZORV_REGRA(TRegistro, ER_CodigoReceitaExisteAno),
        ZORV_REGRA(TRegistro, ER_CodigoReceita),
        ZORV_REGRA(TRegistro, RN_Registro_Unico),
        ZORV_REGRA(TRegistro, RN_Registro_Unico_Por_Pai),
        ZORV_REGRA(TRegistro, RN_Tipo_Evento_Valido),
        ZORV_REGRA(TRegistro, RN_Socio_ostensivo_valido),
        ZORV_REGRA(TRegistro, RN_Natureza_de_Declarante_de_Depositario_de_Credito_Valida),
        ZORV_REGRA(TRegistro, RN_Natureza_de_Declarante_de_Fundo_ou_Clube_de_Investimento_Valida),
        ZORV_REGRA(TRegistro, RN_Pagamento_a_nao_Residentes_ou_Domiciliados_no_Exterior_Valido),
        ZORV_REGRA(TRegistro, RN_Declaracao_Extincao_Valido),
        ZORV_REGRA(TRegistro, ER_OrdemCodRet),
        ZORV_REGRA(TRegistro, ER_MemoriaRegistro),
        ZORV_REGRA(TRegistro, RN_Beneficiario_Pessoa_Fisica_Valido),
        ZORV_REGRA(TRegistro, RN_Beneficiario_Pessoa_Juridica_Valido),
        ZORV_REGRA(TRegistro, ER_CodretPF),
        ZORV_REGRA(TRegistro, ER_CodretPJ),
        ZORV_REGRA(TRegistro, ER_OrdemBenefDec),
        ZORV_REGRA(TRegistro, RN_Fundo_ou_clube_de_investimento_valido),
        ZORV_REGRA(TRegistro, RN_FCI_Diferente_Declarante),
        ZORV_REGRA(TRegistro, ER_OrdemFCI),
        ZORV_REGRA(TRegistro, ER_Declarante_flag_fc),
        ZORV_REGRA(TRegistro, ER_OrdemBenefFci),
        ZORV_REGRA(TRegistro, RN_Beneficiario_FCI_Diferente_FC),
        ZORV_REGRA(TRegistro, ER_OrdemProc),
        ZORV_REGRA(TRegistro, ER_TamanhoNiAdvogado),
        ZORV_REGRA(TRegistro, ER_Declarante_flag_processo),
        ZORV_REGRA(TRegistro, ER_TamanhoNomeAdvogado),
        ZORV_REGRA(TRegistro, ER_OrdemBenefProc),
        ZORV_REGRA(TRegistro, ER_CodretValores),
        ZORV_REGRA(TRegistro, ER_CodretValores13),
        ZORV_REGRA(TRegistro, ER_ValoresNaoNulosMensais),
        ZORV_REGRA(TRegistro, RN_Beneficiario_Juridico_13_Valido),
        ZORV_REGRA(TRegistro, RN_Valor_apos_encerramento),
        ZORV_REGRA(TRegistro, RN_Declarante_PJ),
        ZORV_REGRA(TRegistro, ER_Declarante_flag_pse),
        ZORV_REGRA(TRegistro, ER_OrdemOPSE),
        ZORV_REGRA(TRegistro, ER_OrdemTPSE),
        ZORV_REGRA(TRegistro, ER_JaExisteTitular),
        ZORV_REGRA(TRegistro, ER_OrdemDTPSE),
        ZORV_REGRA(TRegistro, RN_CPF_nao_informado_dependente),
        ZORV_REGRA(TRegistro, ER_Declarante_flag_nao_Residentes),
        ZORV_REGRA(TRegistro, ER_OrdemRemessa),
        ZORV_REGRA(TRegistro, RN_Relacao_Tabela_PJPJ),
        ZORV_REGRA(TRegistro, ER_OrdemValorRemessa),
        ZORV_REGRA(TRegistro, RN_Forma_de_tributacao_valido),
        ZORV_REGRA(TRegistro, RN_Registro_INF_Valido),
        ZORV_REGRA(TRegistro, RN_Ordem_benificiario_INF_valida),
        ZORV_REGRA(TRegistro, RN_Benificiario_INF_nao_duplicado),
        ZORV_REGRA(TRegistro, RN_FIMZORV),
    };
    if (TMetodoRegra m = metodos.value(nome, nullptr))
        return m;
    return TPrimitivo::BuscaMetodo(nome);
}

// --- rules of every record ------------------------------------------------------------------------

bool TRegistro::ER_TamanhoLinha()
{
    if (!Linha || !Linha->Cortada())
        return true;
    // The message takes two numbers joined by a semicolon, the line's length in the file and the
    // limit. Both are grouped the Brazilian way, so 70000 is written 70.000.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    Parametros = brasil.toString(Linha->NoArquivo()) + QLatin1Char(';')
        + brasil.toString(qint64(TLeitorLinhas::kMaxLinha));
    return false;
}

bool TRegistro::ER_NumerodeCamposRegistro()
{
    // The record name is taken from the line itself, because with a wrong field count Valida has
    // not loaded the fields. It is cut to 16 characters so that a line without separators cannot
    // fill the message.
    ContextoRegistro = QStringLiteral(" Registro: ") + (Linha ? Linha->Campo(0).left(16) : QString());
    ContextoCampo = QStringLiteral(" Campo: XXXXX");
    return Linha && Linha->UltimoCampo() + 1 == NumeroCampos;
}

// Once the INF phase has begun only INF records and the trailer may follow. Any other kind does
// more than fail: it aborts the processing of the whole file.
bool TRegistro::ER_FaseInf()
{
    TArquivoDados &d = Dados();
    if (!d.FaseInf || Tipo == FIMZORV || Tipo == INF)
        return true;
    d.AbortaProcessamento();
    return false;
}

// Checks the line against the three levels open above it. Nivel1 is compared with block kinds such
// as DECPJ or PROC, Nivel2 with kinds such as IDREC or OPSE, and Nivel3 with beneficiaries or plan
// holders. An RTRT, for example, needs a beneficiary at Nivel3.
bool TRegistro::ER_RegistroAnterior()
{
    TArquivoDados &d = Dados();
    const int n1 = d.Nivel1, n2 = d.Nivel2, n3 = d.Nivel3;
    const int t = Tipo;
    // Writes the list of accepted parents only on failure, so a line that passes leaves Parametros
    // alone.
    auto pede = [this](const char *tipos, bool ok) {
        if (!ok)
            Parametros = QString::fromLatin1(tipos);
        return ok;
    };
    switch (t) {
    case IDREC:
        return pede("DECPF, DECPJ, FCI, PROC, RRA", Em(n1, {DECPF, DECPJ, FCI, PROC, RRA}));
    case BPFDEC:
    case BPFPROC:
    case BPFRRA:
        // Set before the parent is checked, so it holds even if this line fails.
        // RN_Registro_INF_Valido later reads it to decide whether INF records may appear at all.
        Analisador().InfComPessoaFisica = true;
        return pede("IDREC", n2 == IDREC);
    case BPJDEC:
    case BPFFCI:
    case BPJFCI:
    case BPJPROC:
        return pede("IDREC", n2 == IDREC);
    case RTRT:
    case RTPO:
    case RTPA:
    case RTIRF:
    case DAJUD:
    case QTMESES:
        return pede("BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, BPFRRA",
                    Em(n3, {BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, BPFRRA}));
    case RIMOG:
        return pede("BPFDEC, BPFFCI, BPFPROC, BPFRRA", Em(n3, {BPFDEC, BPFFCI, BPFPROC, BPFRRA}));
    case FCI:
    case PROC:
        // The message names DECPJ, but only DECPF is refused. A second PROC, which finds the first
        // one at Nivel1, must pass as well.
        return pede("DECPJ", n1 != DECPF);
    default:
        break;
    }
    // Depends on the order of the record constants. A kind placed between RTPP and RIVC gets this
    // parent list, which has no BPFRRA, unless it has its own case above, as RIMOG does.
    if (t >= RTPP && t <= RIVC)
        return pede("BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC",
                    Em(n3, {BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC}));
    // From RIL96 down, the parameter is set whatever the outcome.
    const char *esperado = nullptr;
    bool ok = true;
    switch (t) {
    case RIL96:
    case RIPTS:
    case RIO:
        esperado = "BPFDEC, BPFFCI";
        ok = n3 == BPFDEC || n3 == BPFFCI;
        break;
    case OPSE:
        esperado = "PSE";
        ok = n1 == PSE;
        break;
    case TPSE:
        esperado = "OPSE";
        ok = n2 == OPSE;
        break;
    case DTPSE:
        esperado = "TPSE";
        ok = n3 == TPSE;
        break;
    case BRPDE:
        esperado = "RPDE";
        ok = n2 == RPDE;
        break;
    case VRPDE:
        esperado = "BRPDE";
        ok = n3 == BRPDE;
        break;
    default:
        return true;
    }
    Parametros = QString::fromLatin1(esperado);
    return ok;
}

bool TRegistro::ER_RegistroPai()
{
    return RegistroPai(true, false);
}

// Checks that the records this one hangs from have been seen in the current block, using the
// Presenca flags. With versaoAnterior the tests for RRA beneficiaries, DAJUD, QTMESES and values
// in an RRA block are waived; with semRibmrRivc, RIBMR and RIVC pass without a parent.
bool TRegistro::RegistroPai(bool versaoAnterior, bool semRibmrRivc)
{
    TArquivoDados &d = Dados();
    const TRegrasAnalisador &a = Analisador();
    const bool *p = a.Presenca;
    // True when the record that opens the current block was itself seen. Almost every branch below
    // needs it besides the direct parent.
    const bool abertura = p[a.BlocoCorrente];
    const int t = Tipo;
    bool ok = true;
    if (t == IDREC) {
        ok = abertura;
    } else if (EhBeneficiario(t)) {
        // Another range over the record constants, from RTRT to RIO. A value record needs its
        // block's opening record and at least one beneficiary of that same block, so a BPFDEC does
        // not serve values inside a PROC block.
        ok = (versaoAnterior && t == BPFRRA) || (p[IDREC] && abertura);
    } else if (t >= RTRT && t <= RIO) {
        if (versaoAnterior && (t == DAJUD || t == QTMESES))
            ok = true;
        else if (semRibmrRivc && (t == RIBMR || t == RIVC))
            ok = true;
        else {
            switch (a.BlocoCorrente) {
            case RZORV:
                ok = p[RZORV] && (p[BPFDEC] || p[BPJDEC]);
                break;
            case FCI:
                ok = p[FCI] && (p[BPFFCI] || p[BPJFCI]);
                break;
            case PROC:
                ok = p[PROC] && (p[BPFPROC] || p[BPJPROC]);
                break;
            case RRA:
                ok = versaoAnterior || (p[RRA] && p[BPFRRA]);
                break;
            case RPDE:
                ok = p[RPDE] && p[BRPDE];
                break;
            default:
                ok = true;
            }
        }
    } else if (t == OPSE) {
        ok = p[PSE] && abertura;
    } else if (t == TPSE) {
        ok = p[OPSE] && abertura;
    } else if (t == DTPSE) {
        ok = p[TPSE] && abertura;
    } else if (t == BRPDE) {
        ok = p[RPDE] && abertura;
    } else if (t == VRPDE) {
        ok = p[BRPDE] && abertura;
    }
    // The message points to the line kept in LinhaErroBloco, not to the line being judged.
    if (!ok)
        Parametros = QString::number(d.LinhaErroBloco);
    return ok;
}

// Ties each record to its block. Records inside a block need Fase to hold the block's number: 0
// declarant, 1 process, 2 fund, 3 payments abroad, 4 health plan, 5 RRA. Opening records test
// flags instead, and a declarant passes only while none has been created.
bool TRegistro::ER_Fases()
{
    const TArquivoDados &d = Dados();
    const char *bloco = nullptr;
    bool ok = true;
    switch (Tipo) {
    case DECPF:
    case DECPJ:
        ok = !d.DeclaranteCriado;
        bloco = "Declarante";
        break;
    case BPFDEC:
    case BPJDEC:
        ok = d.Fase == 0;
        bloco = "Beneficiário de Declarante";
        break;
    case PROC:
        ok = d.FaseIniciada[0];
        bloco = "Processo";
        break;
    case BPFPROC:
    case BPJPROC:
        ok = d.Fase == 1;
        bloco = "beneficiário de Processo";
        break;
    case BPFRRA:
        ok = d.Fase == 5;
        bloco = "beneficiário de RRA";
        break;
    case FCI:
        ok = d.FaseIniciada[2];
        bloco = "Fundo ou Clube";
        break;
    case BPFFCI:
    case BPJFCI:
        ok = d.Fase == 2;
        bloco = "beneficiário de Fundo ou Clube";
        break;
    case RPDE:
        ok = d.FaseIniciada[3];
        bloco = "Remessa ao Exterior";
        break;
    case BRPDE:
    case VRPDE:
        ok = d.Fase == 3;
        bloco = "beneficiário e valores de Remessa ao Exeterior";
        break;
    case PSE:
        ok = d.FaseIniciada[4];
        bloco = "Plano Privado de Assistência a Saúde";
        break;
    case OPSE:
    case TPSE:
    case DTPSE:
        ok = d.Fase == 4;
        bloco = "operadora, titular e dependente de Plano Privado de Assistência a Saúde";
        break;
    default:
        return true;
    }
    if (!ok)
        Parametros = QString::fromUtf8(bloco);
    return ok;
}

bool TRegistro::ER_CodigoReceitaExisteAno()
{
    if (Tipo != IDREC)
        return true;
    TArquivoDados &d = Dados();
    // Stored before any verdict, since RN_Beneficiario_Pessoa_Juridica_Valido and the value rules
    // read the current code from here, whether or not this line passes.
    d.CodigoItem = Valor(1);
    // Indexed by Fase: phase 1 looks in annex 2, phase 2 in annex 1, phase 5 in annex 3 and the
    // others in annex 0. The index is capped at 5 to stay within the table.
    static const char *const kAnexos[] = {"0", "2", "1", "0", "0", "3"};
    TCodigoRetencao c;
    const bool achou =
        d.Consulta().BuscaCodigo(d.AnoCalendario, d.CodigoItem, QLatin1String(kAnexos[std::min<int>(d.Fase, 5)]),
                                quint8(d.Natureza), c);
    // A code that is not found passes here, because ER_CodigoReceita reports it. This rule fails
    // only when the row found belongs to another year.
    if (!achou || c.Ano == d.AnoCalendario)
        return true;
    ContextoValor = Valor(1);
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

// Picks the annex by phase and loads AtributosCodigo, which the beneficiary and value rules need,
// so it has to run before the lines under this IDREC are judged. Only zero or not zero matters in
// the result; the finding's number is not passed on. Parametros is set even when the code passes.
bool TRegistro::ER_CodigoReceita()
{
    if (Tipo != IDREC)
        return true;
    TArquivoDados &d = Dados();
    const QString codigo = Valor(1);
    quint16 resultado = 0;
    switch (d.Fase) {
    case 0:
        Parametros = QStringLiteral("beneficiários do declarante");
        resultado = ValidaCodigoImportacao(d, codigo, QStringLiteral("0"), 0);
        break;
    case 1:
        Parametros = QStringLiteral("justiça do trabalho/federal/estadual e do Distrito Federal");
        resultado = ValidaCodigoImportacao(d, codigo, QStringLiteral("2"), 1);
        break;
    case 2:
        Parametros = QStringLiteral("fundo ou clube de investimentos");
        resultado = ValidaCodigoImportacao(d, codigo, QStringLiteral("1"), 2);
        break;
    case 5: {
        Parametros = QStringLiteral("rendimentos recebidos acumuladamente");
        TCodigoRetencao c;
        // The row is loaded even if the code is then refused. An RRA block accepts 1889 and
        // nothing else, whatever the lookup says.
        d.CodigoEncontrado = d.Consulta().BuscaCodigo(d.AnoCalendario, codigo, QStringLiteral("3"), quint8(d.Natureza), c);
        d.AtributosCodigo = d.CodigoEncontrado ? c : TCodigoRetencao();
        resultado = codigo == QLatin1String("1889") ? 0 : 1;
        break;
    }
    default:
        return true;
    }
    if (resultado == 0)
        return true;
    ContextoValor = codigo;
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

bool TRegistro::PrimeiraOcorrencia(qint64 &primeira)
{
    const qint64 atual = Dados().LinhaAtual();
    if (primeira == 0) {
        primeira = atual;
        return true;
    }
    if (primeira == atual)
        return true;
    ContextoValor = QStringLiteral(" Linha ") + QString::number(primeira);
    ContextoCampo = QStringLiteral(" Campo: 1");
    return false;
}

bool TRegistro::RN_Registro_Unico()
{
    if (!Unico)
        return true;
    return PrimeiraOcorrencia(Analisador().LinhaUnico[Tipo]);
}

// Nothing here sets the slots back to zero. The rule holds per parent only if they are cleared
// whenever a new parent begins.
bool TRegistro::RN_Registro_Unico_Por_Pai()
{
    return PrimeiraOcorrencia(Analisador().LinhaUnicoPorPai[Tipo]);
}

// --- header and declarant ------------------------------------------------------------------------------

bool TRegistro::RN_Tipo_Evento_Valido()
{
    // The event kind matters only when the flag is S, in either case. It must then be exactly 1 or
    // 2, so a blank fails.
    if (Valor(6).toUpper() != QLatin1String("S"))
        return true;
    return Valor(8) == QLatin1String("1") || Valor(8) == QLatin1String("2");
}

bool TRegistro::RN_Socio_ostensivo_valido()
{
    const QString natureza = Valor(3);
    if (Valor(5).toUpper() != QLatin1String("S") || natureza == QLatin1String("0") || natureza == QLatin1String("8"))
        return true;
    ContextoValor = Valor(5);
    // Messages count fields from one while Valor counts from zero, so Valor(5) is reported as
    // field 6. The same shift applies to the other rules.
    ContextoCampo = QStringLiteral(" Campo: 6");
    return false;
}

namespace {
bool NaturezaEm(const QString &natureza, const char *lista)
{
    // The length test is needed because contains looks for a substring: an empty nature would
    // match any list, and 34 would be found inside 0348.
    return natureza.size() == 1 && QLatin1String(lista).contains(natureza);
}
} // namespace

bool TRegistro::RN_Natureza_de_Declarante_de_Depositario_de_Credito_Valida()
{
    if (Valor(6).toUpper() != QLatin1String("S") || NaturezaEm(Valor(3), "0348"))
        return true;
    ContextoValor = Valor(6);
    ContextoCampo = QStringLiteral(" Campo: 7");
    return false;
}

bool TRegistro::RN_Natureza_de_Declarante_de_Fundo_ou_Clube_de_Investimento_Valida()
{
    if (Valor(7).toUpper() != QLatin1String("S") || NaturezaEm(Valor(3), "0348"))
        return true;
    ContextoValor = Valor(7);
    ContextoCampo = QStringLiteral(" Campo: 8");
    return false;
}

bool TRegistro::RN_Pagamento_a_nao_Residentes_ou_Domiciliados_no_Exterior_Valido()
{
    // Payments abroad accept natures 1 and 2 as well, which the credit depositary and fund flags
    // refuse.
    return Valor(8).toUpper() != QLatin1String("S") || NaturezaEm(Valor(3), "012348");
}

bool TRegistro::VoluntarioCopa()
{
    if (Valor(10).toUpper() != QLatin1String("S") || NaturezaEm(Valor(3), "08"))
        return true;
    ContextoValor = Valor(10);
    ContextoCampo = QStringLiteral(" Campo:11");
    return false;
}

bool TRegistro::DataSituacaoEspecial()
{
    // The indicator sits in a different column in DECPJ than in other records, but the date always
    // follows it. A date beside the indicator N is refused: in a DECPJ the indicator is Valor(11),
    // and a filled Valor(12) is reported as field 13.
    const int indicador = Tipo == DECPJ ? 11 : 6;
    const int data = indicador + 1;
    if (Valor(indicador) != QLatin1String("N") || Valor(data).isEmpty())
        return true;
    ContextoValor = Valor(data);
    ContextoCampo = QStringLiteral(" Campo:") + QString::number(data + 1);
    return false;
}

// --- revenue code and beneficiaries ------------------------------------------------------------------------

bool TRegistro::ER_OrdemCodRet()
{
    const TArquivoDados &d = Dados();
    // Codes must rise strictly, so a repeated code fails like one out of order: after 1708, both
    // 1708 and 0561 are refused. RRA blocks are exempt, as each of their IDRECs carries the same
    // code, 1889.
    if (d.Fase == 5 || Valor(1) > d.CodigoReceita)
        return true;
    Parametros = Valor(1);
    return false;
}

bool TRegistro::ER_MemoriaRegistro()
{
    const TArquivoDados &d = Dados();
    // Fails when the record just before was an IDREC, which means its code received nothing. The
    // message names the stored code, not a field of this line.
    if (d.UltimoRegistro != QLatin1String("IDREC"))
        return true;
    Parametros = d.CodigoReceita;
    return false;
}

bool TRegistro::RN_Beneficiario_Pessoa_Fisica_Valido()
{
    const TArquivoDados &d = Dados();
    if (d.TipoNiDeclaracao != 1 || Valor(1) != d.NiDeclaracao)
        return true;
    Parametros = NiDeclaranteFormatado(d);
    return false;
}

bool TRegistro::RN_Beneficiario_Pessoa_Juridica_Valido()
{
    const TArquivoDados &d = Dados();
    // Under codes 1708 and 3426, or when the declarant is an ostensible partner, a company may be
    // its own beneficiary. CodigoItem must already hold the code of the IDREC above.
    if (d.CodigoItem == QLatin1String("1708") || d.CodigoItem == QLatin1String("3426") || d.IndSocioOstensivo)
        return true;
    if (d.TipoNiDeclaracao != 2 || Valor(1) != d.NiDeclaracao)
        return true;
    ContextoValor = NiDeclaranteFormatado(d);
    ContextoCampo = QStringLiteral(" Campo: 2");
    Parametros = ContextoValor;
    return false;
}

bool TRegistro::ER_CodretPF()
{
    const TArquivoDados &d = Dados();
    // Only a row marked J, for companies alone, is refused; any other mark passes. ER_CodretPJ is
    // the mirror case with F.
    if (d.AtributosCodigo.GetPfPjAmbos() != QLatin1String("J"))
        return true;
    ContextoValor = d.CodigoItem;
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

bool TRegistro::ER_CodretPJ()
{
    const TArquivoDados &d = Dados();
    if (d.AtributosCodigo.GetPfPjAmbos() != QLatin1String("F"))
        return true;
    ContextoValor = d.CodigoItem;
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

bool TRegistro::ER_OrdemBenefDec()
{
    const TArquivoDados &d = Dados();
    const QString v = Valor(1);
    // The leading letter puts individuals before companies whatever their numbers, because F sorts
    // before J. An 11-character number counts as an individual and any other length as a company.
    const QString chave = (v.size() == 11 ? QStringLiteral("F") : QStringLiteral("J")) + CompletaZeros(v, 14);
    if (chave > d.ChaveBenefDeclarante)
        return true;
    // Duplicate and out of order share one rule name, so the text is chosen on each failure and
    // one left by an earlier line is not reused.
    TListaValidadores::AlteraMensagem(QStringLiteral("ER_OrdemBenefDec"),
                                      chave == d.ChaveBenefDeclarante
                                          ? QStringLiteral("Registro duplicado para o beneficiário do declarante")
                                          : QStringLiteral("Registro fora de ordem para beneficiário do declarante"));
    return false;
}

// --- funds and processes -------------------------------------------------------------------------------------

bool TRegistro::RN_Fundo_ou_clube_de_investimento_valido()
{
    const QString v = Valor(1);
    // Characters 9 to 12 of a CNPJ number the establishment. Only 0001, the head office, is
    // accepted, so a valid CNPJ of a branch still fails.
    return TCnpj::ValidaCnpj(v, true, false) == 0 && v.mid(8, 4) == QLatin1String("0001");
}

bool TRegistro::RN_FCI_Diferente_Declarante()
{
    return Valor(1) != Dados().NiDeclaracao;
}

bool TRegistro::ER_OrdemFCI()
{
    if (Valor(1) > Dados().ChaveFundo)
        return true;
    Parametros = Valor(1);
    return false;
}

bool TRegistro::ER_Declarante_flag_fc()
{
    return Dados().IndAdministradorFundo;
}

bool TRegistro::ER_OrdemBenefFci()
{
    // The record name leads the key, so all BPFFCI lines must come before the BPJFCI lines of the
    // same fund, and numbers rise within each kind. Equal keys fail, which also catches
    // duplicates.
    if (Valor(0) + Valor(1) > Dados().ChaveBenefFundo)
        return true;
    Parametros = Valor(1);
    return false;
}

bool TRegistro::RN_Beneficiario_FCI_Diferente_FC()
{
    if (Valor(1) != Dados().CnpjFundo)
        return true;
    Parametros = Valor(1);
    return false;
}

bool TRegistro::ER_OrdemProc()
{
    if (Valor(1) + Valor(2) > Dados().ChaveProcesso)
        return true;
    Parametros = Valor(1) + QLatin1Char(' ') + Valor(2);
    return false;
}

bool TRegistro::ER_TamanhoNiAdvogado()
{
    const QString tipo = Valor(3);
    const qsizetype n = Valor(4).size();
    // Only too long a number is refused here: more than 11 characters for kind 1, more than 14 for
    // kind 2. Shorter numbers and other kinds pass.
    return !((tipo == QLatin1String("1") && n > 11) || (tipo == QLatin1String("2") && n > 14));
}

bool TRegistro::ER_Declarante_flag_processo()
{
    return Dados().IndDepositario;
}

bool TRegistro::ER_OrdemBenefProc()
{
    if (Valor(0) + Valor(1) > Dados().ChaveBenefProcesso)
        return true;
    Parametros = Valor(1);
    return false;
}

// --- accumulated income -------------------------------------------------------------------------------------------

bool TRegistro::OrdemRra()
{
    // Unlike most order rules this one accepts an equal key, so the same kind and process may come
    // twice in a row. Only a step backwards fails.
    if (!(Valor(1) + Valor(2) < Dados().ChaveRra))
        return true;
    Parametros = Valor(1) + QLatin1Char(' ') + Valor(2);
    return false;
}

// The lawyer of an RRA may not be the declarant. Kind and number must both match for a failure,
// and the message then receives CPF or CNPJ as its parameter.
bool TRegistro::ValidaAdvogadoRraDeclarante()
{
    const TArquivoDados &d = Dados();
    QString tipo;
    if (d.TipoNiDeclaracao == 1 && Valor(3) == QLatin1String("1") && Valor(4) == d.NiDeclaracao)
        tipo = QStringLiteral("CPF");
    else if (d.TipoNiDeclaracao == 2 && Valor(3) == QLatin1String("2") && Valor(4) == d.NiDeclaracao)
        tipo = QStringLiteral("CNPJ");
    else
        return true;
    Parametros = tipo;
    ContextoRegistro = QStringLiteral(" Registro: ") + Valor(0);
    ContextoCampo = QStringLiteral(" Campo:4");
    ContextoValor = Valor(4);
    return false;
}

bool TRegistro::NumeroProcessoObrigatorio()
{
    // Kind 2 needs a process number, and one made only of spaces counts as missing. Other kinds
    // are not tested.
    if (Valor(1) != QLatin1String("2") || !Valor(2).trimmed().isEmpty())
        return true;
    ContextoRegistro = QStringLiteral(" Registro: ") + Valor(0);
    ContextoCampo = QStringLiteral(" Campo:     2");
    ContextoValor = Valor(1);
    return false;
}

bool TRegistro::OrdemBenefRra()
{
    if (Valor(0) + Valor(1) + Valor(3) > Dados().ChaveBenefRra)
        return true;
    Parametros = Valor(1) + QLatin1Char(' ') + Valor(3);
    return false;
}

bool TRegistro::JaExisteRra()
{
    TArquivoDados &d = Dados();
    QString cpf = Valor(1);
    // Only the first nine digits identify the person, as the last two of a CPF are check digits.
    // The other parts of the search come from the RRA record that is open, so they must already be
    // stored.
    return !d.Consulta().RraExiste(d.TipoRra, d.ProcessoRra, d.TipoAdvogado, d.NiAdvogado, cpf.left(9));
}

// --- value records ---------------------------------------------------------------------------------------------

bool TRegistro::ER_CodretValores()
{
    const TArquivoDados &d = Dados();
    if (d.Fase == 5)
        return true;
    const TCodigoRetencao &c = d.AtributosCodigo;
    const bool pf = !d.BeneficiarioPJ;
    const bool sj = c.SubJudice;
    bool ok = true;
    switch (Tipo) {
    case RTRT:
    case RTIRF:
    case DAJUD:
    case QTMESES:
        ok = true;
        break;
    case RTPO:
        ok = c.GetDeducaoRTPO() && pf;
        break;
    case RTPP:
        ok = c.GetDeducaoRTPP();
        break;
    case RTDP:
        ok = c.GetDeducaoRTDP() && pf;
        break;
    case RTPA:
        ok = c.GetDeducaoRTPA() && pf;
        break;
    case CJAA:
    case CJAC:
    case ESRT:
    case ESIR:
    case ESDJ:
        ok = sj && pf;
        break;
    case ESPO:
        ok = c.GetDeducaoRTPO() && sj && pf;
        break;
    case ESPP:
        ok = c.GetDeducaoRTPP() && sj && pf;
        break;
    case ESDP:
        ok = c.GetDeducaoRTDP() && sj && pf;
        break;
    case ESPA:
        ok = c.GetDeducaoRTPA() && sj && pf;
        break;
    case RIP65:
        ok = c.GetIsentoRIP65();
        break;
    case RIBMR:
        ok = c.GetIsentoRIBMR();
        break;
    case RIDAC:
        ok = c.GetIsentoRIDAC();
        break;
    case RIIRP:
        ok = c.GetIsentoRIIRP();
        break;
    case RIAP:
        ok = c.GetIsentoRIAP();
        break;
    case RIVC:
        ok = c.GetIsentoRIVC();
        break;
    case RIMOG:
        ok = c.GetIsentoRIMOG();
        break;
    case RIO:
        ok = c.GetIsentoRIO();
        break;
    // RIPTS has no attribute of its own and follows the one for RIL96.
    case RIL96:
    case RIPTS:
        ok = c.GetIsentoRIL96();
        break;
    default:
        ok = true;
    }
    if (!ok)
        ContextoValor = d.CodigoItem;
    return ok;
}

bool TRegistro::ER_CodretValores13()
{
    const TArquivoDados &d = Dados();
    // Values fill positions 1 to 12 for the months and 13 for the thirteenth salary. Any text
    // there counts as given, even a zero, so only an empty field skips the tests below.
    if (Valor(13).isEmpty())
        return true;
    if (!d.AtributosCodigo.GetDecimoTerceiro()) {
        Parametros = d.CodigoItem;
        return false;
    }
    // These kinds never take a thirteenth value, even under a code that allows one in general.
    if (Em(Tipo, {RIDAC, RIIRP, RIAP, RIVC})) {
        Parametros = d.CodigoItem + QStringLiteral(" registro ") + Valor(0);
        return false;
    }
    if (d.Fase == 5) {
        // The code is written out because 1889 is the only one an RRA block accepts.
        Parametros = QStringLiteral("1889 registro ") + Valor(0);
        return false;
    }
    return true;
}

bool TRegistro::ER_ValoresNaoNulosMensais()
{
    if (!Linha)
        return true;
    // With the separators removed, a line without values is just its record name: RTRT||| becomes
    // RTRT and fails. A zero counts as a value, so RTRT|0|| leaves RTRT0 and passes.
    QString texto = Linha->Texto();
    texto.remove(QLatin1Char('|'));
    return texto.trimmed() != Valor(0);
}

bool TRegistro::RN_Beneficiario_Juridico_13_Valido()
{
    if (!Dados().BeneficiarioPJ)
        return true;
    const QString v = Valor(13).trimmed();
    bool ok = false;
    // The conversion has to come before the test of ok, which it sets. Blank and any form of zero,
    // such as 000, pass; text that is not a number fails even though it converts to zero.
    if (v.isEmpty() || (v.toLongLong(&ok) == 0 && ok))
        return true;
    ContextoValor = v;
    ContextoCampo = QStringLiteral(" Campo: 14");
    return false;
}

bool TRegistro::RN_Valor_apos_encerramento()
{
    const TArquivoDados &d = Dados();
    const int m = d.MesEvento;
    // 99 stands for no closing event, so there is no month to compare with.
    if (m == 99)
        return true;
    if (Tipo == VRPDE) {
        bool ok = false;
        // The month is taken from the fifth and sixth characters of the date: 20100815 gives 8,
        // which fails if the event was in month 6. A month that cannot be read is not judged here.
        const int mes = Valor(1).mid(4, 2).toInt(&ok);
        if (!ok || mes <= m)
            return true;
        ContextoValor = Valor(1);
        ContextoCampo = QStringLiteral(" Campo: 2");
        return false;
    }
    // A month's number is also its field index. With an event in month 6, fields 7 to 12 must be
    // empty, and even a zero fails. The thirteenth value lies outside the loop.
    for (int i = m + 1; i <= 12; ++i) {
        if (i >= NumeroCampos)
            break;
        if (!Valor(i).isEmpty()) {
            ContextoValor = Valor(i);
            ContextoCampo = QStringLiteral(" Campo: ") + QString::number(i + 1);
            return false;
        }
    }
    return true;
}

bool TRegistro::RN_Declarante_PJ()
{
    return Dados().TipoNiDeclaracao != 1;
}

bool TRegistro::BolsaMedico()
{
    return Dados().AtributosCodigo.GetIsentoRIBMR();
}

bool TRegistro::DeclaranteFlagCopa()
{
    return Dados().IndCopa;
}

// --- health plans ------------------------------------------------------------------------------------------------

bool TRegistro::ER_Declarante_flag_pse()
{
    return Dados().IndPlanoSaude;
}

bool TRegistro::ER_OrdemOPSE()
{
    TArquivoDados &d = Dados();
    if (Valor(1) > d.ChaveOperadora)
        return true;
    ContextoValor = Valor(1);
    ContextoCampo = QStringLiteral(" Campo: 2");
    // The keys below a refused operator are emptied, so that its holders and dependents are not
    // compared with those of the operator before it.
    d.ChaveTitular.clear();
    d.ChaveDependente.clear();
    return false;
}

bool TRegistro::ER_OrdemTPSE()
{
    if (Valor(1) > Dados().ChaveTitular)
        return true;
    ContextoValor = Valor(1);
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

bool TRegistro::ER_JaExisteTitular()
{
    TArquivoDados &d = Dados();
    // Keeps a memory of the file: once one holder is found to exist, the flag stays true, while
    // TitularExiste speaks only for the present one.
    if (!d.PlanoSaudeJaExiste)
        d.PlanoSaudeJaExiste = d.TitularExiste;
    if (!d.TitularExiste)
        return true;
    Parametros = d.ChaveOperadora;
    return false;
}

bool TRegistro::ER_OrdemDTPSE()
{
    const TArquivoDados &d = Dados();
    if (!Valor(1).isEmpty()) {
        // With a CPF the key must rise strictly, so the same pair given twice is refused.
        if (Valor(1) + Valor(2) > d.ChaveDependente)
            return true;
        ContextoValor = Valor(1);
    } else {
        // Eleven zeros stand in for a missing CPF, which places these dependents before those that
        // have one. An equal key passes here, because without a CPF two lines cannot be shown to
        // be the same person.
        if (!(QStringLiteral("00000000000") + Valor(2) < d.ChaveDependente))
            return true;
        ContextoValor = Valor(2);
    }
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

bool TRegistro::RN_CPF_nao_informado_dependente()
{
    return !(Valor(1).trimmed() + Valor(2)).isEmpty();
}

// --- payments abroad --------------------------------------------------------------------------------------------------

bool TRegistro::ER_Declarante_flag_nao_Residentes()
{
    return Dados().IndNaoResidentes;
}

bool TRegistro::ER_OrdemRemessa()
{
    const TArquivoDados &d = Dados();
    QString pais = Valor(2);
    // Two-digit country codes get a leading zero so that all compare at the same width: 63 becomes
    // 063 and sorts before 105.
    if (pais.size() == 2)
        pais.prepend(QLatin1Char('0'));
    // With field 3 filled the full key must rise strictly. Without it only the beneficiary's first
    // two parts are compared, and an equal key passes.
    if (!Valor(3).isEmpty())
        return Valor(1) + pais + Valor(3) > d.ChaveRemessa;
    return !(Valor(1) + pais < d.ChaveRemessaPais);
}

bool TRegistro::RN_Relacao_Tabela_PJPJ()
{
    // The relation itself is checked against its table by the field's rule;
    // this check of the beneficiary abroad finds nothing more to report.
    return true;
}

bool TRegistro::NifDispensa()
{
    // A filled field 3 contradicts an S in either of the two fields after it, so the pair is
    // refused. A blank field 3 always passes here.
    return !(!Valor(3).isEmpty() && (Valor(4) == QLatin1String("S") || Valor(5) == QLatin1String("S")));
}

bool TRegistro::JustificativaDuplaNif()
{
    return !(Valor(4) == QLatin1String("S") && Valor(5) == QLatin1String("S"));
}

bool TRegistro::ER_OrdemValorRemessa()
{
    // Equal keys pass, so two values may share both fields; only going back is refused.
    if (!(Valor(1) + Valor(2) < Dados().ChaveValorRemessa))
        return true;
    Parametros = Valor(1) + QLatin1Char(' ') + Valor(2);
    return false;
}

bool TRegistro::RN_Forma_de_tributacao_valido()
{
    TArquivoDados &d = Dados();
    const QString forma = Valor(6);
    if (forma.isEmpty())
        return true;
    // A form that is not made only of digits is not judged here. The lookup below receives digits
    // only.
    for (QChar c : forma)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return true;
    // An absent withheld tax reads as zero.
    bool lido = true;
    const qint64 imposto = Valor(5).isEmpty() ? 0 : Valor(5).toLongLong(&lido);
    if (lido && d.Consulta().FormaTributacaoValida(forma, imposto))
        return true;
    // Message 215 is for a form refused with no tax withheld, 216 for one refused with tax. A tax
    // that cannot be read skips the lookup and also gives 216.
    const quint16 erro = lido && imposto == 0 ? 215 : 216;
    TListaValidadores::AlteraMensagem(QStringLiteral("RN_Forma_de_tributacao_valido"), TErro::TextoMensagem(erro));
    return false;
}

// --- complementary information and trailer -------------------------------------------------------------------------

bool TRegistro::RN_Registro_INF_Valido()
{
    return Analisador().InfComPessoaFisica;
}

// Compares with the last INF beneficiary accepted as new, which RN_Benificiario_INF_nao_duplicado
// stores. This rule must run before that one on each line; afterwards a new number would be
// compared with itself and pass. Equal numbers pass, as duplicates are the other rule's concern.
bool TRegistro::RN_Ordem_benificiario_INF_valida()
{
    const TRegrasAnalisador &a = Analisador();
    if (a.BenefInf.isEmpty())
        return true;
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    if (collator.compare(a.UltimoBenefInf, Valor(1)) <= 0)
        return true;
    ContextoValor = Valor(1);
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

// Keeps the line on which each number was first met. The same line may be judged twice without
// counting as its own duplicate, while the number on a later line fails.
bool TRegistro::RN_Benificiario_INF_nao_duplicado()
{
    TRegrasAnalisador &a = Analisador();
    const qint64 atual = Dados().LinhaAtual();
    const auto achado = a.BenefInf.constFind(Valor(1));
    if (achado == a.BenefInf.constEnd()) {
        a.BenefInf.insert(Valor(1), atual);
        a.UltimoBenefInf = Valor(1);
        return true;
    }
    if (achado.value() == atual)
        return true;
    ContextoValor = Valor(1);
    ContextoCampo = QStringLiteral(" Campo: 2");
    return false;
}

bool TRegistro::RN_FIMZORV()
{
    // The trailer's name is accepted in any mix of cases.
    if (Valor(0).toUpper() == QLatin1String("FIMZORV"))
        return true;
    ContextoRegistro = QStringLiteral(" Registro: FimZorv");
    ContextoCampo = QStringLiteral(" Campo: 1");
    return false;
}

// --- layout classes --------------------------------------------------------------------------------------------------

void TRegistroVersao::AdicionaCampo(int indice, const QString &nome, quint8 formato, bool variavel, quint8 tamanho,
                                    const QString &conteudo, bool opcional, quint8 tipo, const QStringList &regras)
{
    // An index outside the record is ignored without notice, so Campos must have its size before
    // fields are added. Every slot up to NumeroCampos has to be filled before Valida, which uses
    // them without a null test.
    if (indice < 0 || indice >= int(Campos.size()))
        return;
    // Campos owns the field, and adding at an index already in use destroys the earlier one.
    Campos[size_t(indice)] =
        std::make_unique<TCampoVersao>(Versao, nome, formato, variavel, tamanho, conteudo, opcional, tipo, regras);
}

TMetodoRegra TRegistroVersao::BuscaMetodo(const QString &nome) const
{
    // Each layout publishes the rules it has; later layouts add to earlier ones.
    static const QHash<QString, TMetodoRegra> v1 = {
        ZORV_REGRA(TRegistroVersao, RN_Relacao_Tabela_PJPJ),
    };
    // The first entry is written by hand because its key differs from the method's name: from
    // layout 2 on, the parent rule leads to ER_RegistroPaiVersao instead of the inherited
    // ER_RegistroPai.
    static const QHash<QString, TMetodoRegra> v2 = {
        {QStringLiteral("er_registropai"), [](TRegras &o) { return static_cast<TRegistroVersao &>(o).ER_RegistroPaiVersao(); }},
        ZORV_REGRA(TRegistroVersao, ER_OrdemBenefRRA),
        ZORV_REGRA(TRegistroVersao, ER_OrdemRra),
        ZORV_REGRA(TRegistroVersao, RN_JaExisteRra),
        ZORV_REGRA(TRegistroVersao, RN_Valida_AdvogadoRRA_Declarante),
        ZORV_REGRA(TRegistroVersao, RN_NumeroProcessoObrigatorio),
        ZORV_REGRA(TRegistroVersao, RN_NIF_Dispensa),
        ZORV_REGRA(TRegistroVersao, RN_Justificativa_Dupla_NIF_Invalida),
    };
    static const QHash<QString, TMetodoRegra> v3 = {
        ZORV_REGRA(TRegistroVersao, RN_Voluntario_Copa_Valido),
        ZORV_REGRA(TRegistroVersao, ER_Declarante_flag_Copa),
        ZORV_REGRA(TRegistroVersao, ER_Bolsa_Medico_Valido),
    };
    static const QHash<QString, TMetodoRegra> v4 = {
        ZORV_REGRA(TRegistroVersao, RN_Data_Declaracao_situacao_especial_valida),
    };
    // Searched from the newest layout down to TRegistro, so the latest entry for a name wins.
    // Layout 3 looks in v3, v2 and v1, and never sees the rules of v4.
    if (Versao >= 4)
        if (TMetodoRegra m = v4.value(nome, nullptr))
            return m;
    if (Versao >= 3)
        if (TMetodoRegra m = v3.value(nome, nullptr))
            return m;
    if (Versao >= 2)
        if (TMetodoRegra m = v2.value(nome, nullptr))
            return m;
    if (TMetodoRegra m = v1.value(nome, nullptr))
        return m;
    return TRegistro::BuscaMetodo(nome);
}

const char *TRegistroVersao::NomeClasse() const
{
    // Any version outside 1 to 3 gets the last name, not only 4.
    switch (Versao) {
    case 1:
        return "TRegistroAnterior";
    case 2:
        return "TRegistroAtual";
    case 3:
        return "TRegistro7C2DE7J";
    default:
        return "TRegistroF8UCL6S";
    }
}

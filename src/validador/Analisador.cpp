/*
 * Checks a declaration file in two passes over one open file: a header pass up to the declarant's
 * record, then a pass over the lines after it. A line is validated by itself first and then as a
 * record from the declaration's pool. Accepted records leave keys and nesting levels in the shared
 * TArquivoDados instance for later rules; rejected ones can reset part of the state kept there and
 * in TRegrasAnalisador. AnalisaArquivoCompleto ties the steps together: layout version, opening,
 * header, body, closing.
 */
#include "validador/Analisador.h"

#include "validador/ArquivoDados.h"

namespace {

TArquivoDados &Dados()
{
    return TArquivoDados::Instancia();
}

TRegrasAnalisador &Regras()
{
    return TRegrasAnalisador::Instancia();
}

bool Sim(const QString &s)
{
    return s.toUpper() == QLatin1String("S");
}

// Text that is no integer gives 0, which callers cannot tell from a typed zero.
int Inteiro(const QString &s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Takes year, month and day from exactly eight characters after leading spaces are dropped:
// "20130615" gives 15 June 2013. Trailing spaces count towards the length, so they make the date
// null; an impossible day such as "20130231" gives an invalid QDate.
QDate DataEvento(const QString &s)
{
    QString t = s;
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    if (t.isEmpty() || t.size() != 8)
        return QDate();
    bool okA = false, okM = false, okD = false;
    const int a = t.left(4).toInt(&okA), m = t.mid(4, 2).toInt(&okM), d = t.mid(6, 2).toInt(&okD);
    if (!okA || !okM || !okD || a < 1)
        return QDate();
    return QDate(a, m, d);
}

// The declarant's data taken from its line.
void LeDeclarante(TArquivoDados &d, const TLinha &l, int tipo)
{
    // Needs AnoCalendario, which the header record has set before this runs.
    d.ChaveDeclaracao = l.Campo(1) + d.AnoCalendario;
    d.NomeDeclarante = l.Campo(2);
    d.NiDeclarante = l.Campo(1);
    // From version 3 on, the legal-entity line has one more flag at field 10, which moves the
    // special situation from field 10 to 11 and the event date from 11 to 12.
    const bool recente = d.Versao >= 3;
    if (tipo == DECPF) {
        d.TipoDeclarante = 1;
        d.Natureza = 9;
        d.IndSocioOstensivo = d.IndDepositario = d.IndAdministradorFundo = false;
        d.IndNaoResidentes = Sim(l.Campo(3));
        d.IndTitularCartorio = Sim(l.Campo(4));
        d.IndPlanoSaude = Sim(l.Campo(5));
        d.IndSituacaoEspecial = Sim(l.Campo(6));
        d.DefineDataEvento(DataEvento(l.Campo(7)));
        // The field is checked as digits, but only as a warning: anything else
        // is no event type.
        d.TipoEvento = Inteiro(l.Campo(8));
    } else {
        d.TipoDeclarante = 2;
        d.Natureza = Inteiro(l.Campo(3));
        d.IndSocioOstensivo = Sim(l.Campo(5));
        d.IndDepositario = Sim(l.Campo(6));
        d.IndAdministradorFundo = Sim(l.Campo(7));
        d.IndNaoResidentes = Sim(l.Campo(8));
        d.IndPlanoSaude = Sim(l.Campo(9));
        if (recente)
            d.IndCopa = Sim(l.Campo(10));
        d.IndSituacaoEspecial = Sim(l.Campo(recente ? 11 : 10));
        d.DefineDataEvento(DataEvento(l.Campo(recente ? 12 : 11)));
    }
}

// Forgets the code data of the previous item; a process record sets TipoProcessoAnexo again after
// this call.
void NovoItem(TArquivoDados &d)
{
    d.CodigoItem.clear();
    d.AtributosCodigo = TCodigoRetencao();
    d.CodigoEncontrado = false;
    d.TipoProcessoAnexo = -1;
}

// The step of an accepted record: keys and domain objects later rules compare with.
void TrataRegistro(TArquivoDados &d, TRegistro &r, const TLinha &l)
{
    // The TPSE and BRPDE cases run one more rule and can still turn the record invalid, so the
    // caller must test Valido again afterwards.
    const int t = r.TipoRegistro();
    auto item = [&l](int i) { return l.Campo(i); };
    switch (t) {
    case DECPF:
    case DECPJ:
        d.DeclaranteCriado = true;
        d.TipoNiDeclaracao = t == DECPF ? 1 : 2;
        // Copies what LeDeclarante stored, so that function has to run first.
        d.NiDeclaracao = d.NiDeclarante;
        NovoItem(d);
        d.Nivel2 = d.Nivel3 = 0;
        if (t == DECPJ) {
            d.AdministradorFundoDeclaracao = Sim(item(7));
            d.CopaDeclaracao = d.Versao >= 3 && Sim(item(10));
        }
        break;
    case IDREC:
        // Under a new code the beneficiary keys start empty, so that the next beneficiary is not
        // compared with one of the previous code.
        d.ChaveBenefDeclarante.clear();
        d.ChaveBenefProcesso.clear();
        d.ChaveBenefFundo.clear();
        d.ChaveBenefRra.clear();
        d.Nivel3 = 0;
        break;
    case BPFDEC:
        // The prefixes keep the two kinds of beneficiary apart in one key. They also even out the
        // length: "F000" with an 11-character number and "J" with a 14-character one both give 15.
        d.ChaveBenefDeclarante = QStringLiteral("F000") + item(1);
        d.BeneficiarioPJ = false;
        break;
    case BPJDEC:
        d.ChaveBenefDeclarante = QStringLiteral("J") + item(1);
        d.BeneficiarioPJ = true;
        break;
    case FCI:
        d.ChaveFundo = item(1);
        d.ChaveBenefFundo.clear();
        d.CodigoReceita.clear();
        d.Nivel2 = d.Nivel3 = 0;
        NovoItem(d);
        break;
    case BPFFCI:
    case BPJFCI:
        // Field 0, the record's own name, is the prefix here and separates the two kinds of
        // beneficiary.
        d.ChaveBenefFundo = item(0) + item(1);
        d.BeneficiarioPJ = t == BPJFCI;
        break;
    case PROC:
        d.ChaveProcesso = item(1) + item(2);
        d.ChaveBenefProcesso.clear();
        d.CodigoReceita.clear();
        d.Nivel2 = d.Nivel3 = 0;
        NovoItem(d);
        // Must follow NovoItem, which sets -1. Field 1 "1" gives 0, "2" gives 1 and other text 2.
        d.TipoProcessoAnexo = item(1) == QLatin1String("1") ? 0 : item(1) == QLatin1String("2") ? 1 : 2;
        break;
    case BPFPROC:
    case BPJPROC:
        d.ChaveBenefProcesso = item(0) + item(1);
        d.BeneficiarioPJ = t == BPJPROC;
        break;
    case RRA:
        d.ChaveRra = item(1) + item(2);
        d.TipoRra = item(1) == QLatin1String("1") ? 1 : 2;
        d.ProcessoRra = item(2);
        d.Nivel2 = d.Nivel3 = 0;
        d.ArquivoComRra = true;
        break;
    case BPFRRA:
        d.ChaveBenefRra = item(0) + item(1) + item(3);
        d.NiBeneficiarioRra = item(1);
        d.BeneficiarioPJ = false;
        break;
    case OPSE:
        d.ChaveOperadora = item(1);
        d.ChaveTitular.clear();
        d.ChaveDependente.clear();
        // Stays 0 when the declaration is not stored yet; the holder records below then skip their
        // lookup of existing holders.
        d.ChaveOperadoraBanco = d.DeclaracaoExistente ? d.Consulta().ConsultaOperadora(item(1).left(12)) : 0;
        break;
    case TPSE:
        d.TitularExiste = false;
        if (d.ChaveOperadoraBanco != 0) {
            d.TitularExiste = d.Consulta().TitularExiste(d.ChaveOperadoraBanco, item(1).left(9));
            r.ValidaRegra(QStringLiteral("ER_JaExisteTitular"));
        }
        // A holder refused by the rule above neither replaces the current keys nor counts as
        // accepted.
        if (r.Valido) {
            d.ChaveTitular = item(1);
            d.ChaveDependente.clear();
            d.IncrementaTitulares();
        }
        break;
    case DTPSE:
        // Eleven zeros stand in for an empty field 1, so the key keeps its layout and such
        // dependants are told apart by field 2.
        d.ChaveDependente = item(1).isEmpty() ? QStringLiteral("00000000000") + item(2) : item(1) + item(2);
        break;
    case BRPDE:
        if (d.DeclaracaoExistente) {
            d.RemessaExiste = d.Consulta().ConsultaRemessa(item(1), item(3), Inteiro(item(2))) != 0;
            r.ContextoValor = item(3);
            // The label counts fields from 1, while item() counts from 0 with the record name
            // first: item(3) is field 4.
            r.ContextoCampo = QStringLiteral(" Campo: 4");
            r.ValidaRegra(QStringLiteral("ER_ExisteRemessa"));
        }
        if (r.Valido) {
            d.ChaveValorRemessa.clear();
            // Pads a two-character field 2 to three, so that "49" and "049" lead to the same key.
            const QString zero = item(2).size() == 2 ? QStringLiteral("0") : QString();
            d.ChaveRemessa = item(1) + zero + item(2) + item(3);
            d.ChaveRemessaPais = item(1) + zero + item(2);
        }
        break;
    case VRPDE:
        d.ChaveValorRemessa = item(1) + item(2);
        break;
    case INF:
        d.FaseInf = true;
        break;
    default:
        break;
    }
}

bool EhAbertura(int t)
{
    // Records that open a block. Accepted or rejected, one of these becomes BlocoCorrente in the
    // body pass.
    return t == RZORV || t == FCI || t == PROC || t == RRA || t == PSE || t == OPSE || t == RPDE;
}

// Levels and flags after an accepted record.
void AtualizaNiveis(TArquivoDados &d, int t, const TLinha &l)
{
    // Runs after TrataRegistro, which has already zeroed the lower levels where needed. BlocoLido
    // uses the same positions as FaseIniciada in AbreFase: 0 PROC, 1 RRA, 2 FCI, 3 RPDE, 4 PSE.
    TRegrasAnalisador &a = Regras();
    switch (t) {
    case DECPF:
    case DECPJ:
        d.Nivel1 = t;
        break;
    case IDREC:
        d.Nivel2 = t;
        break;
    case FCI:
        d.Nivel1 = t;
        d.BlocoLido[2] = true;
        d.CnpjFundo = l.Campo(1);
        break;
    case PROC:
        d.Nivel1 = t;
        d.BlocoLido[0] = true;
        break;
    case RRA:
        d.Nivel1 = t;
        d.BlocoLido[1] = true;
        a.LimpaUnicoPorPai();
        break;
    case PSE:
        d.Nivel1 = t;
        d.BlocoLido[4] = true;
        break;
    case OPSE:
        d.Nivel2 = t;
        d.Nivel3 = 0;
        break;
    case TPSE:
        d.Nivel3 = t;
        break;
    case RPDE:
        d.Nivel2 = t;
        d.BlocoLido[3] = true;
        break;
    default:
        // Beneficiaries and BRPDE become the innermost parent, so the uniqueness state kept per
        // parent starts afresh. Other types leave the levels as they are.
        if (EhBeneficiario(t) || t == BRPDE) {
            d.Nivel3 = t;
            a.LimpaUnicoPorPai();
        }
    }
}

// Resets after a rejected record.
void ReiniciaRejeitado(TArquivoDados &d, int t)
{
    TRegrasAnalisador &a = Regras();
    const bool beneficiario = EhBeneficiario(t);
    // Other record types, such as value lines, leave the context untouched when rejected; the
    // caller still counts the line.
    if (!(EhAbertura(t) || t == IDREC || t == TPSE || t == DTPSE || t == BRPDE || beneficiario))
        return;
    if (EhAbertura(t)) {
        a.LimpaAberturas();
        a.LimpaBeneficiarios();
        // The rejected opener still becomes the current block, so the lines after it are not taken
        // as part of the block before.
        a.BlocoCorrente = quint8(t);
    } else if (t == TPSE) {
        a.LimpaTitular();
    } else if (beneficiario || t == DTPSE) {
        a.LimpaBeneficiarios();
    }
    // A second round on top of the first: a rejected FCI, for example, clears the openers and
    // beneficiaries above and then the block level here.
    if (t == FCI || t == PROC || t == RRA || t == OPSE) {
        a.ReiniciaNivelBloco();
    } else if (t == IDREC || t == PSE || t == RPDE) {
        a.LimpaCodigoReceita();
    } else if (beneficiario || t == BRPDE) {
        a.LimpaBeneficiarios();
        d.IncrementaBeneficiariosRejeitados();
    } else if (t == TPSE) {
        a.LimpaTitular();
        d.IncrementaTitularesRejeitados();
    } else if (t == DTPSE) {
        d.IncrementaDependentesRejeitados();
    }
    d.LinhaErroBloco = d.LinhaAtual();
}

// Opens the phase of a block the first time its opener appears.
void AbreFase(TArquivoDados &d, int t)
{
    // Called before the record is validated, so even an opener that is then rejected starts its
    // phase. The phase number and the array position are separate numberings: PROC is phase 1 at
    // position 0.
    int fase = -1, indice = -1;
    switch (t) {
    case FCI:
        fase = 2;
        indice = 2;
        break;
    case PROC:
        fase = 1;
        indice = 0;
        break;
    case RRA:
        fase = 5;
        indice = 1;
        break;
    case PSE:
        fase = 4;
        indice = 4;
        break;
    case RPDE:
        fase = 3;
        indice = 3;
        break;
    default:
        return;
    }
    // Only the first opener of a kind moves Fase: after PROC, FCI, PROC it stays at 2.
    if (d.FaseIniciada[indice])
        return;
    d.FaseIniciada[indice] = true;
    d.Fase = quint8(fase);
    if (t == RRA)
        d.TipoAdvogado = 0;
    if (t == PSE) {
        d.ChaveOperadora.clear();
        d.ChaveTitular.clear();
        d.ChaveDependente.clear();
    }
    d.CodigoReceita.clear();
}

} // namespace

// Gives 4, 3 or 2 for the years 2014, 2013 and 2012 when the matching code is also in the line,
// and 0 for an unknown layout, which AnalisaArquivoCompleto refuses.
quint8 VersaoDoLeiaute(const QString &primeiraLinha)
{
    // Both texts of a rule anywhere in the upper-cased line; the first match wins.
    const QString linha = primeiraLinha.toUpper();
    auto tem = [&linha](const char *a, const char *b) {
        return linha.contains(QLatin1String(a)) && linha.contains(QLatin1String(b));
    };
    if (tem("F8UCL6S", "ZORV|2014|"))
        return 4;
    if (tem("7C2DE7J", "ZORV|2013|"))
        return 3;
    if (tem("1A4MA1R", "ZORV|2012|"))
        return 2;
    return 0;
}

// Reads the header and the lines up to the declarant, leaving the file placed just after them for
// AnalisaArquivo.
void AnalisaCabecalhoArquivo(TFachadaAnalise &fachada)
{
    TArquivoDados &d = Dados();
    TArquivoA &arquivo = fachada.Arquivo();
    TDeclaracao &declaracao = fachada.Declaracao();
    TLinha &linha = arquivo.Linha();
    d.LimpaMotivoParada();
    const QString anoPadrao = QStringLiteral("2013");
    d.PreparaAnalise(d.TamanhoArquivo());

    bool cabecalho = false;
    if (arquivo.LeProximaLinha()) {
        linha.Valida();
        if (linha.Valido) {
            arquivo.Valida();
            if (arquivo.Valido) {
                TRegistro *r = declaracao.Pool().Registro(RZORV);
                declaracao.RegistroCorrente = r;
                r->DefineLinha(&linha);
                r->Valida();
                if (r->Valido) {
                    cabecalho = true;
                    const QString ano = linha.Campo(2);
                    // Compared as text, which works for four-digit years: "2014" is kept, while
                    // "2012" or an empty field becomes "2013".
                    d.AnoCalendario = ano > anoPadrao ? ano : anoPadrao;
                    // Provisional key; LeDeclarante puts the declarant's number in front of the
                    // year.
                    d.ChaveDeclaracao = d.AnoCalendario;
                    d.Retificadora = linha.Campo(3) == QLatin1String("S");
                }
            }
        }
    }
    if (!cabecalho) {
        d.IncrementaRejeitados();
        d.AbortaProcessamento();
        return;
    }
    d.MarcaLinhaImportavel(d.LinhaAtual(), true);
    bool declarante = false;
    while (!declarante) {
        if (!arquivo.LeProximaLinha())
            break;
        // Relies on the numeric order of the record types: a type above DECPJ means the
        // declarant's place has passed.
        if (linha.TipoLinha > DECPJ)
            break;
        linha.Valida();
        // A malformed line is counted and skipped, whereas a well-formed record that breaks its
        // rules ends the loop below.
        if (!linha.Valido) {
            d.IncrementaRejeitados();
            continue;
        }
        const int t = linha.TipoLinha;
        TRegistro *r = declaracao.Pool().Registro(t);
        declaracao.RegistroCorrente = r;
        r->DefineLinha(&linha);
        r->Valida();
        if (!r->Valido)
            break;
        if (t == DECPF || t == DECPJ)
            d.Nivel1 = t;
        declaracao.MarcaRegistroInicial(t);
        if (t == DECPF || t == DECPJ) {
            // Before TrataRegistro, which copies NiDeclarante into the declaration's data.
            LeDeclarante(d, linha, t);
            declarante = true;
        }
        d.MarcaLinhaImportavel(d.LinhaAtual(), true);
        d.CodigoReceita.clear();
        if (t == RZORV || t == DECPF || t == DECPJ)
            TrataRegistro(d, *r, linha);
    }
    declaracao.Valida();
    // RegistroCorrente is the last record tried, so one that ended the loop by being invalid fails
    // the header here.
    const bool ok = declaracao.RegistroCorrente && declaracao.RegistroCorrente->Valido && arquivo.Valido &&
                    declaracao.Valido;
    if (!ok) {
        d.AbortaProcessamento();
        d.CancelaProcessamento();
    }
}

// Goes on from the current file position, so the header pass must have run on the same fachada.
// The optional aoLer gets the line number before the line is validated.
void AnalisaArquivo(TFachadaAnalise &fachada, const std::function<void(qint64)> &aoLer)
{
    TArquivoDados &d = Dados();
    TRegrasAnalisador &a = Regras();
    TArquivoA &arquivo = fachada.Arquivo();
    TDeclaracao &declaracao = fachada.Declaracao();
    TLinha &linha = arquivo.Linha();
    a.Reinicia();
    d.RraJaExiste = d.Consulta().ExistemRra();

    while (!d.Abortado && !d.Parado && !declaracao.FimEncontrado && arquivo.LeProximaLinha()) {
        const qint64 numero = d.LinhaAtual();
        if (aoLer)
            aoLer(numero);
        declaracao.DefineValido();
        // Checked before every line: once the limit on messages is passed, processing is
        // cancelled.
        declaracao.ValidaRegra(QStringLiteral("Max_Erros_Avisos"));
        if (!declaracao.Valido)
            d.CancelaProcessamento();
        if (d.Parado)
            break;

        linha.Valida();
        if (!linha.Valido) {
            a.ReiniciaNivelBloco();
            d.LinhaErroBloco = numero;
            d.MarcaLinhaImportavel(numero, false);
            d.IncrementaRejeitados();
            // A malformed line gives no usable record type, so the levels fall back to the phase:
            // phase 3 returns to RPDE at level 2, phase 4 to PSE at level 1, and the others keep
            // level 1 alone.
            if (d.Fase == 3) {
                d.Nivel2 = RPDE;
            } else {
                d.Nivel2 = 0;
                if (d.Fase == 4)
                    d.Nivel1 = PSE;
            }
            d.Nivel3 = 0;
        } else {
            const int t = linha.TipoLinha;
            TRegistro *r = declaracao.Pool().Registro(t);
            declaracao.RegistroCorrente = r;
            r->DefineLinha(&linha);
            // Comes before Valida so that the record's rules already see the new phase and its
            // cleared keys.
            AbreFase(d, t);
            r->Valida();
            if (r->Valido)
                TrataRegistro(d, *r, linha);
            // Tested again because TrataRegistro may have rejected the record.
            if (r->Valido) {
                if (EhAbertura(t))
                    a.BlocoCorrente = quint8(t);
                if (t == IDREC)
                    d.CodigoReceita = linha.Campo(1);
                if (t == FIMZORV)
                    declaracao.FimEncontrado = true;
                AtualizaNiveis(d, t, linha);
                d.UltimoRegistro = linha.Campo(0);
                a.Presenca[t] = true;
                d.MarcaLinhaImportavel(numero, true);
            } else {
                ReiniciaRejeitado(d, t);
                d.MarcaLinhaImportavel(numero, false);
                d.IncrementaRejeitados();
            }
        }
        // An invalid record costs just its own line; a fault of the declaration or the file ends
        // the pass.
        if (!declaracao.Valido || !arquivo.Valido) {
            d.AbortaProcessamento();
            break;
        }
        d.ProcessaMensagens();
    }
    // After a stop or abort the closing checks are skipped, since the rest of the file was not
    // read.
    if (!d.Parado && !d.Abortado) {
        if (!declaracao.FimEncontrado) {
            declaracao.ValidaRegra(QStringLiteral("ER_FimDeclaracaoValido"));
            if (!declaracao.Valido)
                d.AbortaProcessamento();
        }
        if (!d.Abortado) {
            declaracao.ValidaBlocosDeclarados();
            d.CompletaProgresso();
        }
    }
}

// A versao of 0 asks for detection from the first line. True means that the file was opened and
// processed, not that it is valid: a failed header also returns true, and the outcome is read from
// TArquivoDados.
bool AnalisaArquivoCompleto(const QString &nome, quint8 versao)
{
    TArquivoDados &d = Dados();
    if (versao == 0)
        versao = VersaoDoLeiaute(TArquivoA::LePrimeiraLinha(nome));
    // Set before the header pass, because LeDeclarante picks field positions by it.
    d.Versao = versao;
    if (versao == 0)
        return false;
    TFachadaAnalise fachada;
    if (!fachada.Arquivo().Abre(nome))
        return false;
    d.Flags.Reinicia();
    AnalisaCabecalhoArquivo(fachada);
    if (!d.Abortado && !d.Parado)
        AnalisaArquivo(fachada);
    fachada.Arquivo().Fecha();
    return true;
}

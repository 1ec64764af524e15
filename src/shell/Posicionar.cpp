/*
 * Turns a location code and two record keys into an ordered series of calls on the declaration
 * frame. Localizacao answers the table row that Monta builds for the code, and ExecutaPosicionar
 * settles the page from it, shows the page, positions the record, lets pending messages run and
 * then focuses the control. Nothing is remembered here between calls; the state lives behind
 * TQuadroDeclaracao. The order matters, because the focus step looks at the page that is active by
 * then and needs the record and the tab already in place.
 */
#include "shell/Posicionar.h"

#include <stdexcept>

#include "model/Erros.h"

namespace {

using R = TLocalizacao;

// A row made here is valid by definition; a default TLocalizacao is not, which is how codes
// without a row are told apart. Both names are kept as bare pointers, so pass string literals or
// other static text.
TLocalizacao Linha(TPagina pagina, R::Registro registro, const char *foco = nullptr, const char *aba = nullptr)
{
    TLocalizacao l;
    l.valido = true;
    l.pagina = pagina;
    l.registro = registro;
    l.foco = foco;
    l.aba = aba;
    return l;
}

// The item's tabs and their grids, by the offset of the code in its run
// (taxable income, compensation, suspended tax).
struct AbaGrade {
    const char *aba;
    const char *grade;
};
// The order follows the codes, since ItemDaSequencia uses the offset minus 3 as index: in the run
// 22 to 27, code 25 takes the first entry and code 27 the last.
constexpr AbaGrade kAbas[] = {{"TSRendimentosTrib", "DgrRendimentosDeducoes"},
                              {"TSCompensacao", "DgcCompensacao"},
                              {"TSSubJudice", "DgsSubJudiceDeducoes"}};
constexpr const char *kIsentos = "TsRendimentosIsentos";

// The item's controls of a run of six codes: code, number, name, then the three tabs.
TLocalizacao ItemDaSequencia(TPagina pagina, R::Registro registro, int deslocamento)
{
    static const char *const campos[] = {"DblcCodRet", "DeCpfCnpjBenef", "DeNomeBenef"};
    // The offset must be 0 to 5, which the range tests in Monta ensure. Code 23 gives 1, so
    // DeCpfCnpjBenef with no tab; code 26 gives 4, so kAbas[1], the compensation grid with its
    // tab.
    if (deslocamento < 3)
        return Linha(pagina, registro, campos[deslocamento]);
    return Linha(pagina, registro, kAbas[deslocamento - 3].grade, kAbas[deslocamento - 3].aba);
}

// The declarant page's controls by code (11 and 14 name none).
const char *CampoDeclarante(int codigo)
{
    switch (codigo) {
    case 9: return "DeCpfCnpj";
    case 10: return "DeNome";
    case 12: return "DeRespNoCnpj";
    case 13: return "RbSimRetificadora";
    case 15: return "DblcResponsavel";
    case 16: return "DeNomeResp";
    case 17: return "DeDDD";
    case 18: return "DeTelefone";
    case 19: return "DeRamal";
    case 20: return "DeFax";
    case 21: return "DeEmail";
    case 46: return "EdDataEvento";
    // A null name still leaves a valid row: the page is shown and the positioning ends before the
    // focus.
    default: return nullptr;
    }
}

// Single codes have their own case and the runs of consecutive codes are matched under default.
// Codes 1, 45 and 47 to 49 match neither, so their row stays invalid.
TLocalizacao Monta(int codigo)
{
    TLocalizacao l;
    switch (codigo) {
    case 0:
    case 3: l = Linha(TPagina::Nenhuma, R::Comprovante); break;
    case 44: l = Linha(TPagina::Comprovante, R::Comprovante); break;
    case 2: l = Linha(TPagina::BeneficiariosZorv, R::ItemDeclarante); break;
    // Fundos is only the starting value in a porTipo row; ExecutaPosicionar changes it to Advogado
    // when the attachment is of kind 1.
    case 4: l = Linha(TPagina::Fundos, R::SemRegistro); l.porTipo = true; break;
    case 5: l = Linha(TPagina::Advogado, R::SemRegistro); break;
    case 28: l = Linha(TPagina::Fundos, R::AnexoSegunda, "DeCnpjFundo"); l.porTipo = true; break;
    case 29: l = Linha(TPagina::Fundos, R::AnexoSegunda, "DeNomeFundo"); l.porTipo = true; break;
    case 36: l = Linha(TPagina::Advogado, R::ProcessoForcado, "DeCpfCnpjAdvogado"); break;
    case 37: l = Linha(TPagina::Advogado, R::ProcessoForcado, "DeNomeAdvogado"); break;
    case 6:
    case 7:
    case 8: l = Linha(TPagina::Remessa, R::Remessa); break;
    case 53:
    case 54:
    case 55:
    case 56: l = Linha(TPagina::PlanoSaude, R::PlanoSaude); break;
    case 57: l = Linha(TPagina::RraDeclarante, R::Rra); break;
    case 58: l = Linha(TPagina::RraJustica, R::Rra); break;
    case 50: l = Linha(TPagina::BeneficiariosZorv, R::ItemDeclarante, "DgsRendimentosIsentos", kIsentos); break;
    case 51:
    case 52:
        l = Linha(TPagina::BeneficiariosZorv, R::ItemDeclarante, codigo == 51 ? "edtAnualOutros" : "edtAnualEspecificarOutros",
                  kIsentos);
        l.reentra = true;
        break;
    case 59:
    case 60:
        l = Linha(TPagina::Fundos, R::AnexoItem, codigo == 59 ? "edtAnualOutros" : "edtAnualEspecificarOutros", kIsentos);
        l.porTipo = true;
        l.refazTela = true;
        break;
    default:
        if (codigo >= 22 && codigo <= 27)
            l = ItemDaSequencia(TPagina::BeneficiariosZorv, R::ItemDeclarante, codigo - 22);
        else if (codigo >= 30 && codigo <= 35) {
            l = ItemDaSequencia(TPagina::Fundos, R::AnexoItem, codigo - 30);
            l.porTipo = true;
        } else if (codigo >= 38 && codigo <= 43)
            l = ItemDaSequencia(TPagina::Advogado, R::ProcessoItem, codigo - 38);
        else if ((codigo >= 9 && codigo <= 21) || codigo == 46)
            l = Linha(TPagina::Informacoes, R::SemRegistro, CampoDeclarante(codigo));
        break;
    }
    // Valid rows left out of this condition (6 to 21, 46 and 53 to 58) go on without running the
    // pending messages.
    l.processa = l.valido && (codigo <= 5 || (codigo >= 22 && codigo <= 44) || (codigo >= 50 && codigo <= 52) || codigo == 59
                              || codigo == 60);
    return l;
}

// Codes that must pass the income statement's leaving check before another page replaces it.
// Others, such as 9 or 57, change the page without asking.
bool MudaDePagina(int codigo)
{
    return codigo == 2 || (codigo >= 22 && codigo <= 43) || (codigo >= 50 && codigo <= 52) || codigo == 4 || codigo == 5
        || codigo == 59 || codigo == 60;
}

// Codes whose first key is read as an attachment number to learn its kind, even where the second
// key locates the record, as with 28 and 29.
bool DeAnexo(int codigo)
{
    return codigo == 4 || codigo == 5 || (codigo >= 28 && codigo <= 43) || codigo == 59 || codigo == 60;
}

// Blanks around the number are accepted, so " 12 " gives 12. Empty text, other characters or a
// value beyond 32 bits throw std::invalid_argument.
qint32 Inteiro(const QString &texto)
{
    bool ok = false;
    const qint32 valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
    return valor;
}

} // namespace

TLocalizacao Localizacao(int codigo)
{
    if (codigo < 0 || codigo > 60)
        return {};
    return Monta(codigo);
}

// A TErro is caught only for code 5 on the income statement. From the other attachment codes it
// reaches the caller, possibly with the new page already shown.
void ExecutaPosicionar(TQuadroDeclaracao &quadro, const QString &chave1, const QString &chave2, int codigo, int periodo)
{
    const TLocalizacao l = Localizacao(codigo);
    if (!l.valido)
        return;
    TPagina pagina = l.pagina;
    int tipo = 0;
    if (DeAnexo(codigo)) {
        // Without an attachment collection there is nothing to go to.
        if (!quadro.TemColecaoAnexo())
            return;
        // Done before any page is shown, so a first key that is not a number throws while the user
        // is still on the same page.
        tipo = quadro.TipoFonte(Inteiro(chave1));
        if (l.registro == R::ProcessoForcado)
            tipo = 1;
        // With code 28, kind 1 leads to Advogado and any other value, 0 included, to Fundos.
        if (l.porTipo)
            pagina = tipo == 1 ? TPagina::Advogado : TPagina::Fundos;
    }
    // The frame that holds the record: the page's own.
    const TPagina quadroDoRegistro = pagina;
    if (pagina != TPagina::Nenhuma && !quadro.TemPagina(pagina))
        return; // a page this program does not have yet
    // Read before the page can change. The later tests ask PaginaAtiva again because they need the
    // page shown by then.
    const bool noComprovante = quadro.PaginaAtiva() == TPagina::Comprovante;

    // On the income statement, code 2 positions the declarant's item and code
    // 5 the process and its item without leaving the page.
    if (noComprovante && codigo == 2) {
        quadro.PosicionaZorvItem(TPagina::BeneficiariosZorv, chave2);
        quadro.ProcessaMensagens();
        return;
    }
    if (noComprovante && codigo == 5) {
        try {
            quadro.PosicionaAnexo(TPagina::Advogado, chave1, tipo);
            quadro.PosicionaZorvItem(TPagina::Advogado, chave2);
        } catch (const TErro &) {
            // Reached when the process or its item raises TErro: the processes page is shown
            // instead of staying on the statement.
            quadro.MostraPagina(TPagina::Advogado);
        }
        quadro.ProcessaMensagens();
        return;
    }
    if (pagina != TPagina::Nenhuma && quadro.PaginaAtiva() != pagina) {
        // The leaving check runs only when the statement is active and the code is one of
        // MudaDePagina. If it refuses, the page stays and the record is still positioned in its
        // frame, but the focus test further down ends the call.
        if (!(noComprovante && MudaDePagina(codigo)) || quadro.PodeSairComprovante())
            quadro.MostraPagina(pagina);
    }

    switch (l.registro) {
    case R::SemRegistro: break;
    case R::Comprovante:
        quadro.PosicionaBeneficiarioComprovante(chave2);
        // From another page, codes 0 and 3 only position the beneficiary; the reload needs the
        // statement on screen.
        if (quadro.PaginaAtiva() == TPagina::Comprovante && quadro.PodeRecarregarComprovante())
            quadro.CarregaComprovante();
        break;
    case R::ItemDeclarante: quadro.PosicionaZorvItem(TPagina::BeneficiariosZorv, chave2); break;
    case R::AnexoSegunda: quadro.PosicionaAnexo(quadroDoRegistro, chave2, tipo); break;
    case R::AnexoItem:
        quadro.PosicionaAnexo(quadroDoRegistro, chave1, tipo);
        if (chave2 != QLatin1String("0"))
            quadro.PosicionaZorvItem(quadroDoRegistro, chave2);
        break;
    case R::ProcessoForcado: quadro.PosicionaAnexo(TPagina::Advogado, chave1, 1); break;
    case R::ProcessoItem:
        quadro.PosicionaAnexo(TPagina::Advogado, chave1, tipo);
        quadro.PosicionaZorvItem(TPagina::Advogado, chave2);
        break;
    case R::Remessa: quadro.PosicionaRemessa(chave1, QString::number(codigo), chave2); break;
    case R::PlanoSaude: quadro.PosicionaPlanoSaude(chave1, QString::number(codigo), chave2); break;
    case R::Rra: quadro.PosicionaRra(chave1, chave2, static_cast<quint8>(codigo)); break;
    }
    // Comes before the focus test, so that test sees the page as the messages left it.
    if (l.processa)
        quadro.ProcessaMensagens();

    // The focus only on the page the code names, once it is the one shown.
    if (!l.foco || quadro.PaginaAtiva() != pagina)
        return;
    if (l.reentra)
        quadro.FrameEnter(quadroDoRegistro);
    if (l.refazTela)
        quadro.RefazTelaDependeCodigo(quadroDoRegistro);
    // The tab has to come up before the focus, as a control on a hidden tab cannot take it.
    if (l.aba)
        quadro.EscolheAba(quadroDoRegistro, QString::fromLatin1(l.aba));
    quadro.Foca(quadroDoRegistro, QString::fromLatin1(l.foco), periodo);
}

/*
 * Builds the list of pending problems for a set of declarations and lets the user jump from a row
 * to the place it refers to. VerificaDeclaracoes resets the state, opens each declaration, writes
 * its title row and passes the error list and this object to VerificaPendencias. TransfereErros
 * turns collected errors into rows, and AdicionaLinha is where every row enters the in-memory
 * dataset. The counters and the stop flag are shared by the whole run, so limits apply across
 * declarations. The page is reached through optional callbacks, and Posiciona works only after the
 * run is marked concluded.
 */
#include "delivery/ZorvVerifica.h"
#include "platform/ui/TrabalhoProprio.h"

#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"

namespace {
const QString CampoDescricao = QStringLiteral("DESCRICAO");
const QString CampoAQuemPertence = QStringLiteral("A_QUEM_PERTENCE");
const QString CampoQuemEh = QStringLiteral("QUEM_EH");
const QString CampoGravidade = QStringLiteral("GRAVIDADE");
const QString CampoObjeto = QStringLiteral("OBJETO");
const QString CampoPeriodo = QStringLiteral("PERIODO");
// The two digits that titles and errors carry in front count towards these 300 characters, which
// leaves 298 for the text itself.
constexpr int TamanhoDescricao = 300;
constexpr int TamanhoChave = 12;
const QString Cinco = QStringLiteral("     ");
} // namespace

// Only the columns are defined here. The dataset is opened later by IniciaVerificacao, or by
// AdicionaLinha when a row arrives first.
TFrZorvVerifica::TFrZorvVerifica()
{
    cdsVerifica_.AddFieldDef(CampoDescricao, ftString, TamanhoDescricao);
    cdsVerifica_.AddFieldDef(CampoAQuemPertence, ftString, TamanhoChave);
    cdsVerifica_.AddFieldDef(CampoQuemEh, ftString, TamanhoChave);
    cdsVerifica_.AddFieldDef(CampoGravidade, ftSmallint);
    cdsVerifica_.AddFieldDef(CampoObjeto, ftSmallint);
    cdsVerifica_.AddFieldDef(CampoPeriodo, ftSmallint);
}

TFrZorvVerifica::~TFrZorvVerifica()
{
    // IncluiTituloDeclaracao raises this flag; it is lowered here and not at the end of
    // VerificaDeclaracoes.
    VerificacaoPendenciasAtiva = false;
}

// Closing and recreating the dataset discards the rows of an earlier run. The pointer is kept but
// not owned, so the list must outlive its use or erros_ must be cleared first.
void TFrZorvVerifica::IniciaVerificacao(TErros *erros)
{
    if (cdsVerifica_.Active())
        cdsVerifica_.Close();
    cdsVerifica_.CreateDataSet();
    erros_ = erros;
    numErros_ = 0;
    numAvisos_ = 0;
    verificados_ = 0;
    interrompida_ = false;
    concluida_ = false;
    limiteAvisosIncluido_ = false;
    // SetInterrompida writes its default text only when this is empty, so a reason left from an
    // earlier run would be shown again.
    textoInterrupcao_.clear();
    Atualiza();
}

// A caller with its own reason must set textoInterrupcao_ before calling, as TransfereErros does;
// otherwise the stop is reported as the user's. Passing false leaves the text in place.
void TFrZorvVerifica::SetInterrompida(bool interrompida)
{
    interrompida_ = interrompida;
    if (interrompida && textoInterrupcao_.isEmpty())
        textoInterrupcao_ = QStringLiteral("Verificação de pendências interrompida pelo usuário! ");
    Atualiza();
}

// Longer values are cut to the column sizes without notice. Append also makes the new row the
// current one, which is the row LinhaPosicionavel and Posiciona read.
void TFrZorvVerifica::AdicionaLinha(const QString &descricao, const QString &aQuemPertence, const QString &quemEh,
                                    int objeto, int gravidade, int periodo)
{
    if (!cdsVerifica_.Active())
        cdsVerifica_.CreateDataSet();
    cdsVerifica_.Append();
    cdsVerifica_.FieldByName(CampoDescricao)->SetAsString(descricao.left(TamanhoDescricao));
    cdsVerifica_.FieldByName(CampoAQuemPertence)->SetAsString(aQuemPertence.left(TamanhoChave));
    cdsVerifica_.FieldByName(CampoQuemEh)->SetAsString(quemEh.left(TamanhoChave));
    cdsVerifica_.FieldByName(CampoGravidade)->SetAsInteger(gravidade);
    cdsVerifica_.FieldByName(CampoObjeto)->SetAsInteger(objeto);
    cdsVerifica_.FieldByName(CampoPeriodo)->SetAsInteger(periodo);
    cdsVerifica_.Post();
}

bool TFrZorvVerifica::TransfereErros()
{
    return erros_ ? TransfereErros(*erros_) : false;
}

// Walks the list from its first item and does not empty it, so handing over the same items twice
// counts and lists them twice. The result is true only for the call that added the warning-limit
// row.
bool TFrZorvVerifica::TransfereErros(TErros &erros)
{
    bool limiteAvisos = false;
    for (int i = 0; i < erros.Quantidade(); ++i) {
        const TErro *erro = erros.Item(i);
        if (erro->Gravidade() == TErro::Erro) {
            ++numErros_;
            // With a limit of 50, for example, 49 errors are listed and the 50th stops the run;
            // the items after it are neither counted nor listed.
            if (numErros_ >= TErros::LimiteErros()) {
                // The error that reaches the limit is counted, not listed.
                textoInterrupcao_ = QStringLiteral("Verificação interrompida! Limite de ") +
                                    QString::number(TErros::LimiteErros()) +
                                    QStringLiteral(" erros para uma declaração");
                SetInterrompida(true);
                return limiteAvisos;
            }
        } else if (erro->Gravidade() == TErro::Aviso) {
            ++numAvisos_;
        }
        // Hidden warnings are still counted above, so the warning limit can be reached without any
        // of them being listed.
        if (erro->Gravidade() != TErro::Aviso || mostraAvisos_) {
            // The responsible person's fields belong to the declaration as a whole.
            const QString dono =
                (erro->Objeto() >= 15 && erro->Objeto() <= 21) ? QStringLiteral("1") : erro->AQuemPertence();
            // The severity becomes a two-digit prefix: a value of 7 would give "07" followed by
            // the message.
            AdicionaLinha(QStringLiteral("%1").arg(erro->Gravidade(), 2, 10, QLatin1Char('0')) + erro->Mensagem(),
                          dono, erro->QuemEh(), erro->Objeto(), erro->Gravidade(), erro->Periodo());
        }
        // The count stays at the limit while errors keep coming, so the flag is what keeps the
        // notice from being added again for each of them.
        if (numAvisos_ == TErros::LimiteAvisos() && !limiteAvisosIncluido_) {
            if (AoCursor)
                AoCursor(true);
            AdicionaLinha(QStringLiteral("08ATINGIDOS ") + QString::number(TErros::LimiteAvisos()) +
                              QStringLiteral(" AVISOS! AGORA SOMENTE ERROS SERÃO MOSTRADOS."),
                          QString(), QString(), SemGravidade, SemGravidade);
            limiteAvisosIncluido_ = true;
            if (AoCursor)
                AoCursor(false);
            limiteAvisos = true;
        }
    }
    Atualiza();
    return limiteAvisos;
}

void TFrZorvVerifica::IncluiLinha(const QString &texto)
{
    // A separator row therefore needs at least one blank, since truly empty text adds nothing.
    if (texto.isEmpty())
        return;
    AdicionaLinha(texto, QString(), QString(), SemGravidade, SemGravidade);
}

void TFrZorvVerifica::SetVerificados(int verificados)
{
    verificados_ = verificados;
    Atualiza();
}

// The cursor callback receives false whichever value is passed, which ends the hourglass set by
// CursorAmpulheta.
void TFrZorvVerifica::SetConcluida(bool concluida)
{
    concluida_ = concluida;
    if (AoCursor)
        AoCursor(false);
    Atualiza();
}

void TFrZorvVerifica::IncluiTituloDeclaracao(const QString &ni, const QString &nome, const QString &ano)
{
    IncluiLinha(QStringLiteral("08") + ni + Cinco + nome + Cinco + QStringLiteral("Ano-calendário: ") + ano);
    VerificacaoPendenciasAtiva = true;
}

void TFrZorvVerifica::IncluiTituloRemessa()
{
    IncluiLinha(QStringLiteral("09Rendimentos pagos a residentes ou domiciliados no exterior"));
}

void TFrZorvVerifica::IncluiTituloBeneficiario(const QString &texto)
{
    IncluiLinha(QStringLiteral("10Beneficiário - ") + texto);
}

void TFrZorvVerifica::IncluiTituloPlanoSaude(const QString &texto)
{
    IncluiLinha(QStringLiteral("30") + texto + QStringLiteral("  Plano privado de assistência à saúde - coletivo empresarial"));
}

void TFrZorvVerifica::IncluiTituloRra(const QString &dono)
{
    IncluiLinha(QStringLiteral("11Rendimentos recebidos acumuladamente - ") + dono);
}

void TFrZorvVerifica::IncluiTituloBeneficiarioRra(const QString &texto)
{
    IncluiLinha(QStringLiteral("13") + texto);
}

void TFrZorvVerifica::IncluiTituloFundo(const QString &ni, const QString &nome)
{
    IncluiLinha(QStringLiteral("09") + ni + Cinco + nome + Cinco + QStringLiteral("Fundos ou clubes de investimentos"));
}

void TFrZorvVerifica::IncluiTituloProcesso(const QString &numero, const QString &vara, bool)
{
    // Calls AdicionaLinha directly because this title carries owner keys, which IncluiLinha would
    // leave empty.
    AdicionaLinha(QStringLiteral("11") + numero + Cinco + QStringLiteral("Processo ") + vara, QStringLiteral("1"),
                  QStringLiteral("2"), SemGravidade, SemGravidade);
}

void TFrZorvVerifica::ProcessaMensagens()
{
    // A check with its stop button keeps it pressable: the window's keys and
    // clicks are its own. One run inside a step without it reads no key: the
    // keys typed meanwhile wait, in order, for the page the step leads to.
    // Once stopped (the button, or its window closed) nothing typed is the
    // check's any more: the keys wait for the window that takes them next.
    if (PodeParar && !interrompida_ && JanelaParar)
        TrabalhoProprio::Processa(JanelaParar);
    else
        TrabalhoProprio::Processa();
}

void TFrZorvVerifica::CursorAmpulheta()
{
    if (AoCursor)
        AoCursor(true);
}

void TFrZorvVerifica::Atualiza()
{
    if (AoAtualizar)
        AoAtualizar();
}

void TFrZorvVerifica::VerificaDeclaracoes(int &verificados)
{
    verificados = 0;
    TErros erros(true);
    IniciaVerificacao(&erros);
    // The list is kept in the data folder while it lives; a folder that cannot
    // take it leaves the list in memory only.
    try {
        const QString arquivo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("Verifica.xml"));
        cdsVerifica_.SaveToFile(arquivo);
        // Set only after the save succeeded: if SaveToFile throws, the dataset is not tied to a
        // file that could not be written.
        cdsVerifica_.SetFileName(arquivo);
    } catch (...) {
    }
    ProcessaMensagens();
    CursorAmpulheta();

    // Shared ending of the normal and the failing path. An interrupted run keeps the previous
    // indicadorOstensivo_.
    auto fim = [&](TZorv *zorv) {
        if (zorv && !interrompida_)
            indicadorOstensivo_ = zorv->IndicadorOstensivo();
        // The error list is local to this method, so the pointer must be dropped before it goes
        // out of scope.
        erros_ = nullptr;
        SetConcluida(true);
        // The last declaration's separator row closes nothing.
        if (cdsVerifica_.Active() && cdsVerifica_.RecordCount() > 0) {
            cdsVerifica_.Last();
            if (cdsVerifica_.FieldByName(QStringLiteral("DESCRICAO"))->AsString().trimmed().isEmpty())
                cdsVerifica_.Delete();
        }
    };

    // Declared outside the try block so that the closing step can still read it after an
    // exception.
    TZorv zorv;
    try {
        TColecaoZorv colecao;
        bool naturezaVista = false;
        int natureza = -1;
        for (const QString &entrada : Declaracoes) {
            // A stop takes effect here between declarations; the one in progress first returns
            // from VerificaPendencias.
            if (interrompida_)
                break;
            // The list and the declaration object are reused on each pass, so both are emptied or
            // the previous declaration's data would carry over.
            erros.Limpa();
            zorv.Limpa();
            // An entry holds the year in its first 4 characters and the number without check
            // digits in the next 12: "2013123456780001" gives 2013 and 123456780001.
            zorv.ValidaESetAnoCalendario(entrada.left(4));
            zorv.GetContribuinte()->SetNiSemDV(entrada.mid(4, 12));
            // A declaration that does not open is skipped before its title, so it leaves no row
            // and does not set the reference nature.
            if (!colecao.AbrirDeclaracao(zorv))
                continue;
            SetConcluida(false);
            const QString ni = zorv.GetContribuinte()->GetNiFormatado();
            IncluiTituloDeclaracao(ni, zorv.GetContribuinte()->Nome().Nome(), zorv.GetAnoCalendario());
            // Establishments of one company must share the legal nature of the first.
            if (!naturezaVista) {
                natureza = zorv.GetCodigoNatureza();
                naturezaVista = true;
            } else if (zorv.GetCodigoNatureza() != natureza) {
                // The comparison is with the first opened declaration, not the previous one: codes
                // 1, 2, 2 give a problem on both the second and the third.
                erros.Adiciona(TErro::CreatePendencia(94, QString(), TErro::Erro, TErro::BotaoOk, 0,
                                                      zorv.GetChaveFonte(), ni, 11));
            }
            zorv.VerificaPendencias(&erros, this, verificados);
        }
    } catch (...) {
        // Closes the list first, so the rows found so far stay usable while the caller still
        // receives the exception.
        fim(&zorv);
        throw;
    }
    fim(&zorv);
}

bool TFrZorvVerifica::LeMostraAvisos()
{
    // Only a stored "0" hides the warnings; a missing entry or any other text shows them.
    return TArquivoIni::LeValor(QStringLiteral("Verificacao de Pendencia"), QStringLiteral("exibirAvisos"),
                                QStringLiteral("1")) != QStringLiteral("0");
}

void TFrZorvVerifica::GravaMostraAvisos(bool mostra)
{
    TArquivoIni::GravaValor(QStringLiteral("Verificacao de Pendencia"), QStringLiteral("exibirAvisos"),
                            mostra ? QStringLiteral("1") : QStringLiteral("0"));
}

// Judges the dataset's current row. Titles and notices are refused because only errors and
// warnings with a description qualify.
bool TFrZorvVerifica::LinhaPosicionavel() const
{
    // Reading the count does not change the list.
    auto &c = const_cast<TClientDataSet &>(cdsVerifica_);
    if (!c.Active() || c.RecordCount() == 0)
        return false;
    const int gravidade = c.FieldByName(CampoGravidade)->AsInteger();
    return (gravidade == TErro::Erro || gravidade == TErro::Aviso) &&
           !c.FieldByName(CampoDescricao)->AsString().isEmpty();
}

bool TFrZorvVerifica::Posiciona(const std::function<void()> &antes)
{
    if (SemPosicionamento || !concluida_ || !PodePosicionar || !AoPosicionar || !LinhaPosicionavel())
        return false;
    // The keys are copied before the callback and the message processing, since either could move
    // the current row or change the list.
    const QString dono = cdsVerifica_.FieldByName(CampoAQuemPertence)->AsString();
    const QString quem = cdsVerifica_.FieldByName(CampoQuemEh)->AsString();
    const int objeto = cdsVerifica_.FieldByName(CampoObjeto)->AsInteger();
    const int periodo = cdsVerifica_.FieldByName(CampoPeriodo)->AsInteger();
    if (antes)
        antes();
    ProcessaMensagens();
    AoPosicionar(dono, quem, objeto, periodo);
    // True means the request was passed to AoPosicionar, not that the target was found.
    return true;
}

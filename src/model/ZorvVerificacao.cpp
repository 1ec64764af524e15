// The declaration's pending-error check: the declarant and the people who
// answer for the declaration, then every section the file holds (items,
// accumulated income, health plans, funds and clubs, judicial processes,
// payments abroad), each handed to the verification frame as it is done.
// What is stored is read through the readers the database layer installs
// (TVerificacaoColecoes); without them a section has nothing to check.
#include "model/Zorv.h"

#include <type_traits>

#include "model/AnexoFC.h"
#include "model/RegistroAns.h"
#include "model/ZorvVerificaItf.h"
#include "model/qmtDependentePlanoSaude.h"
#include "model/qmtRra.h"

// One shared set of readers, created on first use. Callers get a reference, so a reader installed
// once serves every later check; each entry may be empty and is tested before use.
TVerificacaoColecoes &VerificacaoColecoes()
{
    static TVerificacaoColecoes colecoes;
    return colecoes;
}

namespace {

// Put behind a two-character prefix wherever it is shown: "10" heads a section with findings, "20"
// states that a section has none.
const QString SecaoBeneficiarios = QStringLiteral("Beneficiários");
// Highest amount the program accepts in a health-plan cell: 9.999.999,9999.
constexpr qint64 ValorMaximoPlano = Q_INT64_C(99999999999);

// What the newer business objects read from the declaration under check.
class TDeclaracaoVerificada : public IqmtDeclaracao {
public:
    // Keeps a borrowed pointer and reads through it on each call, so the answers follow the
    // declaration's current state. The adapter must not outlive the TZorv; the checks create it as
    // a local for that reason.
    explicit TDeclaracaoVerificada(TZorv *zorv) : zorv_(zorv) {}
    TContribuinte *GetContribuinte() const override { return zorv_->GetContribuinte(); }
    int GetCodigoNatureza() const override { return zorv_->GetCodigoNatureza(); }
    QString GetAnoCalendario() const override { return zorv_->GetAnoCalendario(); }
    bool AdministradorFC() const override { return zorv_->AdministradorFC(); }
    bool GetIndicadorCopa() const override { return zorv_->GetIndicadorCopa(); }
    bool EmVerificacao() const override { return zorv_->EmVerificacao(); }
    // A fixed answer meaning no finding, so objects checked through this adapter never receive a
    // complaint about a fund's root.
    QString NomesFundoRaiz(const QString &) override { return QStringLiteral("SemErro"); }

private:
    TZorv *zorv_;
};

// dono and quem identify the record and, in several sections, the field that the finding belongs
// to; objeto tells the kind of place. The severity sits between the message arguments and these
// keys, so take care with the order when adding calls.
void Pendencia(TErros *erros, quint16 codigo, const QString &argumentos, quint8 gravidade, const QString &dono,
               const QString &quem, quint8 objeto, qint32 contextoAjuda = 0)
{
    erros->Adiciona(
        TErro::CreatePendencia(codigo, argumentos, gravidade, TErro::BotaoOk, contextoAjuda, dono, quem, objeto));
}

// Hands the list to the frame and empties it.
void Transfere(TErros *erros, IZorvVerifica *frame)
{
    // Emptying matters as much as the hand-over: the sections decide whether a record has findings
    // by asking if the list is longer than zero, and leftovers would blame the next record.
    frame->TransfereErros();
    erros->Limpa();
}

// The number stored without check digits, with them, formatted ("" when empty).
QString NiFormatado(const QString &tipo, const QString &semDv)
{
    // Stored numbers lack their two check digits. Type "1" gets the CPF digits and any other type
    // the CNPJ digits, so nine stored digits become eleven and twelve become fourteen. The
    // formatting works in place, on a copy.
    if (semDv.trimmed().isEmpty())
        return QString();
    const QString ni = semDv.trimmed() + (tipo == QLatin1String("1") ? TCpf::CalculaDV(semDv.trimmed())
                                                                     : TCnpj::CalculaDV(semDv.trimmed()));
    QString texto = ni;
    TNiContribuinte::FormataNi(texto);
    return texto;
}

// What a count of the file answers; nothing without its reader.
template <class... Argumentos>
int Conta(const std::function<int(TZorv *, Argumentos...)> &conta, TZorv *zorv,
          std::type_identity_t<Argumentos>... argumentos)
{
    // The type_identity_t parameters take no part in deduction, so the argument types come from
    // the reader alone and a narrower integer is converted instead of causing a conflict. A
    // missing reader counts as 0, which callers cannot tell from an empty file.
    return conta ? conta(zorv, argumentos...) : 0;
}

// Type 0 counts the funds and clubs, type 1 the judicial processes.
int ContaFontes(TZorv *zorv, qint16 tipo)
{
    return Conta(VerificacaoColecoes().ContaFontes, zorv, tipo);
}

} // namespace

// Despite its name it answers a count, not a yes or no. Type 1 is the declarant's accumulated
// income and type 2 the court's.
int TZorv::ExisteRRA(quint8 tipo)
{
    return Conta(VerificacaoColecoes().ContaRra, this, tipo);
}

// Only adds to the list; it shows nothing. The caller appends the indicator warnings to the same
// list and then hands everything over under one heading.
void TZorv::VerificaDadosDeclarante(TErros *erros)
{
    TContribuinte *declarante = GetContribuinte();
    const QString dono = GetChaveFonte();
    const QString quem = declarante->GetNiFormatado();
    declarante->VerificaNi(erros, dono, quem, 9);
    declarante->VerificaNome(erros, dono, quem, 10);
    declarante->VerificaEvento(erros, dono, quem, 46, GetDataEvento(), TipoEvento(), GetSituacaoEspecial(),
                               GetAnoCalendario());
    // Drops the 0 that means no finding, so the answer of each validation can be passed straight
    // in.
    auto codigo = [&](quint16 c, quint8 objeto, const QString &argumento) {
        if (c != 0)
            Pendencia(erros, c, argumento, TErro::Erro, dono, quem, objeto);
    };
    codigo(ValidaNatureza(GetNatureza(), false), 11, QString());
    codigo(ValidaAnoCalendario(GetAnoCalendario(), false), 10, GetAnoCalendario());
    // A declaration without an event keeps an empty date: nothing to check.
    if (!GetDataEvento().trimmed().isEmpty())
        codigo(ValidaDataEvento(GetDataEvento()), 10, GetDataEvento());
    codigo(ValidaTipoDeclaracao(GetTipoDeclaracao()), 13, QString());
    codigo(ValidaSituacaoEspecial(GetSituacaoEspecial(), GetAnoCalendario()), 14, QString());
}

// Runs the sections in a fixed order, and each leaves the list empty for the next. A stop request
// skips the remaining records and sections but not the closing steps, which always end the
// verification state. contador belongs to the caller and keeps growing through all sections.
bool TZorv::VerificaPendencias(TErros *erros, IZorvVerifica *frame, int &contador)
{
    // 1. State of the run.
    SetEmVerificacao(true);
    // These marks are members and keep their value between runs. Each starts as valid, a finding
    // in its section turns it off, and the line stating that the section has no findings depends
    // on it.
    RraDeclaranteValido = true;
    RraJusticaValido = true;
    PlanoSaudeValido = true;
    SetAnexosFCValidos(true);
    SetAnexosProcessoValidos(true);
    RemessasValidas = true;
    SetTipoAnexo(0);
    // Kept for the SCP-ostensive rule: nothing sets it yet.
    bool semRendimentoOstensivo = false;
    const QString dono = GetChaveFonte();
    const QString niDeclarante = GetContribuinte()->GetNiFormatado();

    // 2. The declarant.
    VerificaDadosDeclarante(erros);

    // 3. What the declaration holds.
    const bool original = GetTipoDeclaracao() == TipoOriginal;
    std::unique_ptr<TVerificacaoColecoes::ILeitorItens> itens;
    if (VerificacaoColecoes().AbreItens)
        itens = VerificacaoColecoes().AbreItens(this);
    // Places the reader on its first item and remembers whether there is one. The loop over the
    // items starts from this position, so nothing may move the reader in between. Without a reader
    // haItem stays false and the reader is not touched.
    bool haItem = itens && itens->Primeiro();
    // Accumulated income counts as an item here: a declaration that holds nothing else still names
    // a beneficiary.
    const bool temItens = haItem || ExisteRRA(1) > 0;
    const int fundos = ContaFontes(this, 0);
    const bool temFundos = fundos > 0;
    const int processos = ContaFontes(this, 1);
    const bool temProcessos = processos > 0 || ExisteRRA(2) > 0;
    const int remessas = Conta(VerificacaoColecoes().ContaRemessas, this);
    const int operadoras = Conta(VerificacaoColecoes().ContaOperadoras, this);
    // True only with both the indicator and the records. With the indicator off and three payments
    // stored this is false, while the raw count still leads to the mismatch warning below.
    const bool temRemessas = IndicadorRemessa() && remessas > 0;
    const bool temPlanos = GetIndicadorPlanoSaude() && operadoras > 0;

    // 4. Indicators against what was entered.
    if (GetIndicadorPlanoSaude() && operadoras == 0) {
        Pendencia(erros, 263, QString(), TErro::Aviso, QStringLiteral("0"), QStringLiteral("cnpj"), 53);
        // Marked invalid although no plan was examined, because an indicator without any operator
        // is itself the finding.
        PlanoSaudeValido = false;
    } else if (!GetIndicadorPlanoSaude() && operadoras > 0) {
        Pendencia(erros, 274, QString(), TErro::Aviso, QString(), QString(), 0);
    }
    if (AdministradorFC() && !temFundos) {
        // The indicator and the data are compared in both directions. An indicator without data
        // has a message of its own and invalidates the section; data without the indicator gets
        // the common 274 and leaves the mark alone.
        Pendencia(erros, 32, QString(), TErro::Aviso, dono, QString(), 4);
        SetAnexosFCValidos(false);
    } else if (!AdministradorFC() && temFundos) {
        Pendencia(erros, 274, QString(), TErro::Aviso, QString(), QString(), 0);
    }
    if (Advogado() && !temProcessos) {
        Pendencia(erros, 169, QString(), TErro::Aviso, dono, niDeclarante, 5);
        SetAnexosProcessoValidos(false);
    } else if (!Advogado() && processos > 0) {
        // Uses the number of process pages and not temProcessos, so accumulated income of the
        // court alone does not cause this warning.
        Pendencia(erros, 274, QString(), TErro::Aviso, QString(), QString(), 0);
    }
    if (IndicadorRemessa() && remessas == 0) {
        Pendencia(erros, 222, QString(), TErro::Aviso, QStringLiteral("0"), QStringLiteral("0"), 6);
        RemessasValidas = false;
    } else if (!IndicadorRemessa() && remessas > 0) {
        Pendencia(erros, 274, QString(), TErro::Aviso, QString(), QString(), 0);
    }

    // 5. Identification of the declarant.
    if (erros->Quantidade() > 0) {
        // The heading goes in before the hand-over so that the rows appear below it. The indicator
        // warnings are still in the list and come out under this heading too.
        frame->IncluiLinha(QStringLiteral("10Identificação do declarante"));
        frame->TransfereErros();
    } else {
        frame->IncluiLinha(QStringLiteral("20Identificação do declarante"));
    }
    erros->Limpa();

    // 6. The person who filled in the declaration.
    GetResponsavel()->Verifica(erros);
    if (erros->Quantidade() > 0) {
        frame->IncluiLinha(QStringLiteral("10Responsável pelo preenchimento da declaração"));
        frame->TransfereErros();
    } else {
        frame->IncluiLinha(QStringLiteral("20Responsável pelo preenchimento da declaração"));
    }
    erros->Limpa();

    // 7. The person responsible before the CNPJ.
    if (GetContribuinte()->Tipo() == TipoNiCnpj) {
        // Asked of CNPJ declarants only. Any answer other than 0 means that the CPF is not
        // acceptable, and the finding shows that person's number while pointing to the declarant.
        if (TCpf::ValidaCpf(GetRespCnpj()->GetNi(), false) != 0) {
            Pendencia(erros, 232, GetRespCnpj()->GetNiFormatado(), TErro::Erro, dono, niDeclarante, 12);
            frame->IncluiLinha(QStringLiteral("10Responsável perante o CNPJ"));
            Transfere(erros, frame);
        } else {
            frame->IncluiLinha(QStringLiteral("20Responsável perante o CNPJ"));
        }
    }

    // 8. The declarant's items.
    bool tituloBeneficiarios = false;
    // The stop flag is read before each item, and haItem carries the reader's position from one
    // turn to the next.
    while (haItem && !frame->Interrompida()) {
        ++contador;
        // Every hundredth item also renews the wait cursor and lets pending window messages
        // through before the check starts.
        if (contador % 100 == 0) {
            frame->CursorAmpulheta();
            frame->SetVerificados(contador);
            frame->ProcessaMensagens();
        }
        erros->Limpa();
        itens->Verifica(erros);
        if (semRendimentoOstensivo && erros->ContemCodigo(179)) {
            erros->RemoveCodigo(179);
            semRendimentoOstensivo = false;
            SetIndicadorOstensivo(true);
        }
        if (erros->Quantidade() > 0 || frame->Interrompida()) {
            // The section heading is written once, with the first item that needs it. Items
            // without findings add no line, so a long list of correct ones leaves only the count
            // changed.
            if (!tituloBeneficiarios) {
                frame->IncluiLinha(QStringLiteral("10") + SecaoBeneficiarios);
                frame->TransfereErros();
                tituloBeneficiarios = true;
            } else if (!frame->Interrompida()) {
                frame->TransfereErros();
            }
        }
        frame->SetVerificados(contador);
        erros->Limpa();
        // Advances only after the current item's findings were handed over, and processes messages
        // afterwards so that a stop request is seen by the loop condition.
        haItem = itens->Proximo();
        frame->ProcessaMensagens();
    }

    // 9. Whether the declaration names any beneficiary at all.
    erros->Limpa();
    // Findings about the declaration as a whole: they name the declarant's key but no item.
    auto existencia = [&](quint16 codigo, quint8 gravidade) {
        Pendencia(erros, codigo, QString(), gravidade, dono, QString(), 22);
    };
    // An original declaration must name a beneficiary. Funds or payments abroad soften the absence
    // to warning 275; anything else leaves error 89. An original with only health plans or only
    // judicial processes therefore gets the error.
    if (original) {
        if (!temItens) {
            if ((temFundos && AdministradorFC()) || (temRemessas && IndicadorRemessa()))
                existencia(275, TErro::Aviso);
            else
                existencia(89, TErro::Erro);
        }
    } else if (!temItens && !temFundos && !temProcessos && !temRemessas && !temPlanos) {
        // For declarations that are not original the order of the tests decides the message. The
        // wholly empty one comes first; otherwise it would fall into one of the later tests, which
        // assume that something was entered.
        existencia(91, TErro::Aviso);
    } else if (GetIndicadorPlanoSaude() && temPlanos && !temItens && !temFundos && !temProcessos && !temRemessas) {
        // Health plans alone are the one case in this chain that is an error and not a warning.
        existencia(90, TErro::Erro);
    } else if (!temItens && !temFundos && AdministradorFC()) {
        existencia(90, TErro::Aviso);
    } else if (!temItens && temFundos && AdministradorFC()) {
        existencia(275, TErro::Aviso);
    } else if (!temItens && temRemessas && IndicadorRemessa()) {
        existencia(275, TErro::Aviso);
    } else if (!temItens) {
        existencia(90, TErro::Aviso);
    }
    if (erros->Quantidade() > 0) {
        // This cannot repeat the heading written by the item loop: a finding here requires that
        // there are no items, and then the loop did not run.
        frame->IncluiLinha(QStringLiteral("10") + SecaoBeneficiarios);
        tituloBeneficiarios = true;
        if (!frame->Interrompida())
            frame->TransfereErros();
    }
    erros->Limpa();
    if (!tituloBeneficiarios && !frame->Interrompida())
        frame->IncluiLinha(QStringLiteral("20") + SecaoBeneficiarios);
    // Releases the item reader before the following sections open their own.
    itens.reset();

    // 10. The declarant's accumulated income.
    if (!frame->Interrompida()) {
        VerificaRRA(erros, frame, contador, QStringLiteral("RraDec"));
        // The line is shown only if the declaration has items or accumulated income of its own.
        // VerificaRRA() has by now turned the mark off if it found anything.
        if (RraDeclaranteValido && !frame->Interrompida() && temItens)
            frame->IncluiLinha(QStringLiteral("20Rendimentos recebidos acumuladamente - Declarante"));
    }

    // 11. Collective health plans.
    if (GetIndicadorPlanoSaude() && operadoras > 0 && !frame->Interrompida()) {
        // Works from the operators down to the holders and their dependants. Any finding at any of
        // the three levels clears PlanoSaudeValido, so the line below speaks for all of them.
        VerificaPlanosSaude(erros, frame, contador);
        if (PlanoSaudeValido && !frame->Interrompida())
            frame->IncluiLinha(QStringLiteral("20Plano privado de assistência à saúde - coletivo empresarial"));
    }

    // 12. Funds and clubs.
    if (AdministradorFC()) {
        std::unique_ptr<TVerificacaoColecoes::ILeitorFundos> leitor;
        if (VerificacaoColecoes().AbreFundos)
            leitor = VerificacaoColecoes().AbreFundos(this);
        TAnexoFC anexo(this, AnexoFundoClube);
        // One object serves all the funds. The stop flag is tested before Proximo(), so no further
        // fund is loaded after a stop, and Limpa() at the end keeps the data of one fund from
        // reaching the next.
        while (leitor && !frame->Interrompida() && leitor->Proximo(anexo)) {
            erros->Limpa();
            anexo.Verifica(*erros, *frame, contador);
            anexo.Limpa();
        }
        erros->Limpa();
        // With no fund entered the mark was already cleared in step 4, so an empty section is not
        // announced as complete.
        if (AnexosFCValidos() && !frame->Interrompida())
            frame->IncluiLinha(QStringLiteral("20Fundo ou clube de investimento"));
    }

    // 13. The next attachment collection serves judicial processes.
    LiberaColecaoAnexo();
    SetTipoAnexo(1);

    // 14. Judicial processes and the court's accumulated income.
    if (Advogado() && !frame->Interrompida()) {
        TAnexoFC anexo(this, AnexoProcesso);
        // Unlike the funds, the processes are walked inside the annex object, in a single call.
        anexo.VerificaProcessos(*erros, *frame, contador);
        erros->Limpa();
        if (AnexosProcessoValidos() && !frame->Interrompida())
            frame->IncluiLinha(QStringLiteral("20Justiça do trabalho/federal/estadual/Distrito Federal"));
        if (RraJusticaValido && !frame->Interrompida()) {
            // Uses the same routine as the declarant's accumulated income; the text passed selects
            // the court's records and the court's validity mark.
            VerificaRRA(erros, frame, contador, QStringLiteral("RraJus"));
            if (RraJusticaValido && !frame->Interrompida() && temProcessos)
                frame->IncluiLinha(QStringLiteral("20Rendimentos recebidos acumuladamente - Justiça"));
        }
    }
    if (semRendimentoOstensivo) {
        erros->Limpa();
        Pendencia(erros, 182, QString(), TErro::Aviso, dono, QString(), 22);
        Transfere(erros, frame);
    }

    // 15.
    LiberaColecaoAnexo();

    // 16. Payments abroad.
    if (IndicadorRemessa() && !frame->Interrompida()) {
        VerificaRemessas(erros, frame, contador);
        if (RemessasValidas && !frame->Interrompida())
            frame->IncluiLinha(QStringLiteral("20Rendimentos pagos a residentes ou domiciliados no exterior"));
    }

    // 17. Separator between declarations.
    frame->IncluiLinha(QString(18, QLatin1Char(' ')));
    // Set even after a stop: it closes the run and does not mean that every record was read. The
    // result depends on the number of errors counted by the frame.
    frame->SetConcluida(true);
    SetEmVerificacao(false);
    return frame->NumErros() < 1;
}

// Expects an empty list on entry, since the number of entries after each item decides whether that
// item has findings. Without a reader it returns early and the validity mark stays as it was.
void TZorv::VerificaRRA(TErros *erros, IZorvVerifica *frame, int &contador, const QString &tipoTexto)
{
    // Only the exact text "RraDec" selects the declarant; any other text means the court.
    const quint8 tipo = tipoTexto == QLatin1String("RraDec") ? 1 : 2;
    // The keys first: the items are loaded one by one afterwards.
    std::unique_ptr<TVerificacaoColecoes::ILeitorRra> leitor;
    if (VerificacaoColecoes().AbreRra)
        leitor = VerificacaoColecoes().AbreRra(this, tipo);
    if (!leitor)
        return;
    TDeclaracaoVerificada declaracao(this);
    bool tituloIncluido = false;
    for (qint32 chave : leitor->Chaves()) {
        if (frame->Interrompida())
            break;
        // A fresh object for each key, so no field of the previous record can survive into this
        // one. The key is set before loading because the reader has only the object to tell it
        // which record is wanted.
        TqmtRra item(&declaracao, tipo);
        item.SetId(chave);
        leitor->Carrega(item);
        item.Valida(erros);
        item.ValidaDatas(erros);
        if (erros->Quantidade() > 0) {
            // Two levels of heading: the section's once per call, the beneficiary's for each item
            // with findings. Both go in before the hand-over below, which puts the rows under
            // them.
            if (!tituloIncluido) {
                frame->IncluiTituloRra(tipo == 1 ? QStringLiteral("Declarante") : QStringLiteral("Justiça"));
                tituloIncluido = true;
            }
            frame->IncluiTituloBeneficiarioRra(item.Beneficiario()->GetNiFormatado() + QStringLiteral(" - ") +
                                               item.Beneficiario()->Nome().Nome());
            if (tipo == 1)
                RraDeclaranteValido = false;
            else
                RraJusticaValido = false;
        }
        ++contador;
        frame->SetVerificados(contador);
        Transfere(erros, frame);
        frame->ProcessaMensagens();
    }
}

// TituloOperadoraIncluido is shared with the checks of holders and dependants. It is reset for
// each operator, and whichever level finds something first writes the operator's heading, so it
// appears once and only when needed.
void TZorv::VerificaPlanosSaude(TErros *erros, IZorvVerifica *frame, int &contador)
{
    std::vector<TVerificacaoColecoes::TOperadora> operadoras;
    if (VerificacaoColecoes().Operadoras)
        operadoras = VerificacaoColecoes().Operadoras(this);
    for (const TVerificacaoColecoes::TOperadora &op : operadoras) {
        if (frame->Interrompida())
            break;
        TituloOperadoraIncluido = false;
        const QString dono = QString::number(op.Id);
        // An operator without a stored type is treated as a CNPJ.
        const QString ni = NiFormatado(op.Tipo.isEmpty() ? QStringLiteral("2") : op.Tipo, op.Numero);
        if (op.Numero.isEmpty())
            Pendencia(erros, 39, QString(), TErro::Erro, dono, QStringLiteral("cnpj"), 54);
        // A missing registration number and an invalid one give different messages; a number made
        // only of blanks counts as missing.
        if (!op.RegistroAns.trimmed().isEmpty()) {
            if (const quint16 c = TRegistroAns::Valida(op.RegistroAns))
                Pendencia(erros, c, QString(), TErro::Erro, dono, QStringLiteral("ans"), 54);
        } else {
            Pendencia(erros, 245, QString(), TErro::Erro, dono, QStringLiteral("ans"), 54);
        }
        if (!op.Nome.isEmpty()) {
            // Validated on a copy because the record is read-only here; the stored name is not
            // touched.
            QString nome = op.Nome;
            if (const quint16 c = TNomeContribuinte::ValidaNome(nome, TipoNiCnpj, false))
                Pendencia(erros, c, QString(), TErro::Erro, dono, QStringLiteral("nome"), 54);
        } else {
            Pendencia(erros, 191, QString(), TErro::Erro, dono, QStringLiteral("nome"), 54);
        }
        if (erros->Quantidade() > 0) {
            PlanoSaudeValido = false;
            if (!TituloOperadoraIncluido) {
                frame->IncluiTituloPlanoSaude(ni);
                TituloOperadoraIncluido = true;
            }
        }
        ++contador;
        frame->SetVerificados(contador);
        // Must come before the holders are checked. Their findings would otherwise mix with the
        // operator's and appear at the wrong level.
        Transfere(erros, frame);
        VerificaTitulares(erros, frame, contador, op.Id, ni);
        frame->ProcessaMensagens();
    }
}

// Each holder is reported first and then its dependants, so that the rows keep the order of the
// family. The holder's line is prepared even without findings, because a dependant may need it
// later.
void TZorv::VerificaTitulares(TErros *erros, IZorvVerifica *frame, int &contador, qint32 operadora,
                              const QString &niOperadora)
{
    std::vector<TVerificacaoColecoes::TTitular> titulares;
    if (VerificacaoColecoes().Titulares)
        titulares = VerificacaoColecoes().Titulares(this, operadora);
    auto tituloOperadora = [&] {
        if (!TituloOperadoraIncluido) {
            frame->IncluiTituloPlanoSaude(niOperadora);
            TituloOperadoraIncluido = true;
        }
    };
    // An operator without holders is an error of the operator: the finding carries its key and the
    // operator's object code, and there is nothing further down to check.
    if (titulares.empty()) {
        PlanoSaudeValido = false;
        tituloOperadora();
        Pendencia(erros, 262, QString(), TErro::Erro, QString::number(operadora), QStringLiteral("cnpj"), 54);
        Transfere(erros, frame);
        return;
    }
    for (const TVerificacaoColecoes::TTitular &t : titulares) {
        if (frame->Interrompida())
            break;
        const QString dono = QString::number(t.Id);
        const QString ni = NiFormatado(t.Tipo.isEmpty() ? QStringLiteral("1") : t.Tipo, t.Numero);
        if (t.Numero.isEmpty())
            Pendencia(erros, 38, QString(), TErro::Erro, dono, QStringLiteral("cpf"), 55);
        if (!t.Nome.isEmpty()) {
            QString nome = t.Nome;
            if (const quint16 c = TNomeContribuinte::ValidaNome(nome, TipoNiCpf, false))
                Pendencia(erros, c, QString(), TErro::Erro, dono, QStringLiteral("nome"), 55);
        } else {
            Pendencia(erros, 191, QString(), TErro::Erro, dono, QStringLiteral("nome"), 55);
        }
        // Zero only warns, because the amounts may all lie with the dependants;
        // VerificaDependentes() turns it into an error when there are none. The upper limit is
        // inclusive: 9.999.999,9999 passes and 10.000.000,0000 gives 307.
        if (t.ValorPago < 0)
            Pendencia(erros, 70, QString(), TErro::Erro, dono, QStringLiteral("valor"), 55);
        else if (t.ValorPago == 0)
            Pendencia(erros, 266, QString(), TErro::Aviso, dono, QStringLiteral("valor"), 55);
        else if (t.ValorPago > ValorMaximoPlano)
            Pendencia(erros, 307, QString(), TErro::Erro, dono, QStringLiteral("valor"), 55);
        const QString linhaTitular = QStringLiteral("10Titular - ") + ni + QStringLiteral(" - ") + t.Nome;
        // Starts anew for each holder and is passed on, which tells the dependants' check whether
        // the holder's line is already on the screen.
        bool linhaIncluida = false;
        if (erros->Quantidade() > 0) {
            PlanoSaudeValido = false;
            tituloOperadora();
            frame->IncluiLinha(linhaTitular);
            linhaIncluida = true;
        }
        ++contador;
        frame->SetVerificados(contador);
        Transfere(erros, frame);
        // The stored number goes along without check digits, because the dependants' numbers are
        // compared in that form.
        VerificaDependentes(erros, frame, contador, operadora, niOperadora, t.Id, t.Numero, linhaTitular,
                            t.ValorPago, linhaIncluida);
    }
}

void TZorv::VerificaDependentes(TErros *erros, IZorvVerifica *frame, int &contador, qint32, const QString &niOperadora,
                                qint32 titular, const QString &nrTitular, const QString &linhaTitular,
                                qint64 valorTitular, bool linhaTitularIncluida)
{
    std::vector<TVerificacaoColecoes::TDependente> dependentes;
    if (VerificacaoColecoes().Dependentes)
        dependentes = VerificacaoColecoes().Dependentes(this, titular);
    // Writes whatever headings are still missing from the top down: operator first, then holder.
    // The flag for the holder's line is this call's own copy, so it is written once for all the
    // dependants.
    auto titulos = [&] {
        PlanoSaudeValido = false;
        if (!TituloOperadoraIncluido) {
            frame->IncluiTituloPlanoSaude(niOperadora);
            TituloOperadoraIncluido = true;
        }
        if (!linhaTitularIncluida) {
            frame->IncluiLinha(linhaTitular);
            linhaTitularIncluida = true;
        }
    };
    if (dependentes.empty()) {
        // A holder without dependants and without an amount has no value anywhere in the plan. The
        // finding is placed on the holder's amount field.
        if (valorTitular == 0) {
            Pendencia(erros, 267, QString(), TErro::Erro, QString::number(titular), QStringLiteral("valor"), 55, 3);
            titulos();
            ++contador;
            frame->SetVerificados(contador);
            Transfere(erros, frame);
        }
        return;
    }
    for (const TVerificacaoColecoes::TDependente &d : dependentes) {
        if (frame->Interrompida())
            break;
        const QString dono = QString::number(d.Id);
        // A record with type, number and birth date all unset only warns. Otherwise its number may
        // not equal the first nine digits of the holder's; the test for an empty number keeps two
        // blank numbers from counting as a match.
        if (d.TipoNulo && d.NumeroNulo && d.NascimentoNulo)
            Pendencia(erros, 273, QString(), TErro::Aviso, dono, QStringLiteral("cpf"), 56);
        else if (d.Numero == nrTitular.left(9) && !d.Numero.isEmpty())
            Pendencia(erros, 252, QString(), TErro::Erro, dono, QStringLiteral("cpf"), 56);
        // A dependant without type and number is known only by the name in its own record; with
        // either of them set, the beneficiary's name is used.
        const QString nome = (d.TipoNulo && d.NumeroNulo) ? d.Nome : d.NomeBeneficiario;
        if (!nome.isEmpty()) {
            QString normalizado = nome;
            if (const quint16 c = TNomeContribuinte::ValidaNome(normalizado, TipoNiCpf, false))
                Pendencia(erros, c, QString(), TErro::Erro, dono, QStringLiteral("nome"), 56);
        } else {
            Pendencia(erros, 247, QString(), TErro::Erro, dono, QStringLiteral("nome"), 56);
        }
        if (!d.NascimentoNulo && !d.Nascimento.trimmed().isEmpty()) {
            // The birth date is stored "yyyymmdd"; the date check reads the
            // typed form "ddmmyyyy".
            const QString digitado = TqmtDependentePlanoSaude::AnoMesDiaParaData(d.Nascimento.trimmed());
            // The answer decides severity and text: 264 and 251 are errors that quote the date,
            // 265 and 271 are warnings, and any other code is an error without the date. A stored
            // 19800215 becomes 15021980 for the check and is quoted with slashes.
            const quint16 c = TqmtDependentePlanoSaude::ValidaDataNascimento(
                digitado, GetAnoCalendario().toInt(), GetDataEvento(), GetSituacaoEspecial());
            // The date in the messages that name it, as the screen shows it.
            if (c == 264 || c == 251)
                Pendencia(erros, c, TqmtDependentePlanoSaude::AplicaBarras(digitado), TErro::Erro, dono,
                          QStringLiteral("dt_nascimento"), 56);
            else if (c == 265 || c == 271)
                Pendencia(erros, c, QString(), TErro::Aviso, dono, QStringLiteral("dt_nascimento"), 56);
            else if (c != 0)
                Pendencia(erros, c, QString(), TErro::Erro, dono, QStringLiteral("dt_nascimento"), 56);
        }
        // Unlike the holder, a dependant with zero is an error, since no one below it could carry
        // the amount.
        if (d.ValorPago == 0)
            Pendencia(erros, 256, QString(), TErro::Erro, dono, QStringLiteral("valor"), 56);
        else if (d.ValorPago < 0)
            Pendencia(erros, 70, QString(), TErro::Erro, dono, QStringLiteral("valor"), 56);
        else if (d.ValorPago > ValorMaximoPlano)
            Pendencia(erros, 307, QString(), TErro::Erro, dono, QStringLiteral("valor"), 56);
        if (erros->Quantidade() > 0) {
            // The missing operator and holder headings must precede the dependant's line, and the
            // findings themselves follow last.
            titulos();
            frame->IncluiLinha(QStringLiteral("10         Dependente - ") + nome);
        }
        ++contador;
        frame->SetVerificados(contador);
        Transfere(erros, frame);
        frame->ProcessaMensagens();
    }
}

// Two flags shared with VerificaValoresRemessa() control the headings: one reset here for the
// whole section, one reset for each beneficiary. Either method can be the first to find something
// and write them.
void TZorv::VerificaRemessas(TErros *erros, IZorvVerifica *frame, int &contador)
{
    erros->Limpa();
    TituloExteriorIncluido = false;
    TDeclaracaoVerificada declaracao(this);
    std::unique_ptr<TVerificacaoColecoes::ILeitorRemessas> beneficiario;
    if (VerificacaoColecoes().AbreRemessas)
        beneficiario = VerificacaoColecoes().AbreRemessas(this);
    while (beneficiario && !frame->Interrompida() && beneficiario->Proximo()) {
        TituloBeneficiarioExteriorIncluido = false;
        // Findings on the beneficiary's own data are handed over one at a time, after the
        // headings. Each one is an error, and the field number serves as the key within the
        // record.
        for (const TqmtErro &e : beneficiario->Verifica(&declaracao)) {
            RemessasValidas = false;
            if (!TituloExteriorIncluido) {
                frame->IncluiTituloRemessa();
                TituloExteriorIncluido = true;
            }
            if (!TituloBeneficiarioExteriorIncluido) {
                frame->IncluiTituloBeneficiario(beneficiario->Nome());
                TituloBeneficiarioExteriorIncluido = true;
            }
            Pendencia(erros, e.Codigo(), e.Argumento(), TErro::Erro, QString::number(beneficiario->Id()),
                      QString::number(e.Campo()), 7);
            Transfere(erros, frame);
        }
        // Runs even if the beneficiary's own data had findings, so a single run shows both. The
        // payments add to the same counter: a beneficiary with three payments raises it by four.
        VerificaValoresRemessa(erros, frame, contador, *beneficiario);
        erros->Limpa();
        ++contador;
        frame->SetVerificados(contador);
    }
}

void TZorv::VerificaValoresRemessa(TErros *erros, IZorvVerifica *frame, int &contador,
                                   TVerificacaoColecoes::ILeitorRemessas &beneficiario)
{
    // Clears the validity mark and supplies the headings that the check of the beneficiary did not
    // already write.
    auto titulos = [&] {
        RemessasValidas = false;
        if (!TituloExteriorIncluido) {
            frame->IncluiTituloRemessa();
            TituloExteriorIncluido = true;
        }
        if (!TituloBeneficiarioExteriorIncluido) {
            frame->IncluiTituloBeneficiario(beneficiario.Nome());
            TituloBeneficiarioExteriorIncluido = true;
        }
    };
    // Must come first: it loads the payments that the calls by index below refer to. The indexes
    // run from 0 to the count minus one.
    const int pagamentos = beneficiario.CarregaPagamentos();
    const QString dono = QString::number(beneficiario.Id());
    // A beneficiary without payments is an error and ends the check. The payment object code is
    // used, with "0" in place of a field.
    if (pagamentos == 0) {
        titulos();
        Pendencia(erros, 219, QString(), TErro::Erro, dono, QStringLiteral("0"), 8);
        Transfere(erros, frame);
        return;
    }
    for (int i = 0; i < pagamentos; ++i) {
        if (frame->Interrompida())
            break;
        // The findings are collected before anything is written, so a payment without findings
        // leaves no date line behind.
        const std::vector<TqmtErro> achados = beneficiario.VerificaPagamento(i);
        if (!achados.empty()) {
            titulos();
            // The date line separates the payments of one beneficiary. All findings of the payment
            // then go out together beneath it.
            frame->IncluiLinha(QStringLiteral("10         Data - ") + beneficiario.DataPagamento(i));
            for (const TqmtErro &e : achados)
                Pendencia(erros, e.Codigo(), e.Argumento(), TErro::Erro, dono, QString::number(e.Campo()), 8);
            Transfere(erros, frame);
        }
        ++contador;
        frame->SetVerificados(contador);
    }
}


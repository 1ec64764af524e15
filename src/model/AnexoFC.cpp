/*
 * Enforces the number rules for an attachment's owner and lawyer, and runs the checks that report
 * on funds and judicial processes. SetNi and ValidaESetNi refuse a number by throwing, while
 * AtribuiNi stores it and adds the finding to a list. Verifica and VerificaProcessos fill one
 * TErros list per stage or record, hand it to the frame, empty it, and mark the declaration's
 * attachments as not valid when something was found. Their records come through the hooks of
 * AcessoVerificacao, so these have to be in place before a check runs.
 */
#include "model/AnexoFC.h"

#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

// The declarant's number when the declaration has one.
TContribuinte *Declarante(TZorv *declaracao)
{
    if (!declaracao || !declaracao->GetContribuinte())
        return nullptr;
    TContribuinte *d = declaracao->GetContribuinte();
    // An empty number counts as no declarant; otherwise a still empty owner number would compare
    // equal to it and be refused as the declarant's own.
    return d->GetNi().isEmpty() ? nullptr : d;
}

TCriacaoNi CriacaoTitular(qint16 tipo)
{
    // Any kind other than AnexoProcesso falls into the head-office CNPJ rule, so a new kind needs
    // its own case here.
    return tipo == AnexoProcesso ? TCriacaoNi::Create : TCriacaoNi::CreateCnpjMatriz;
}

} // namespace

TAcessoVerificacao &AcessoVerificacao()
{
    // One set of hooks for the whole program, built on the first call; the reference lets callers
    // fill it in, and a hook may still be empty when it is read.
    static TAcessoVerificacao acesso;
    return acesso;
}

// --- TDeclaranteAnexo ------------------------------------------------------------

TDeclaranteAnexo::TDeclaranteAnexo(TZorv *declaracao) : TDeclaranteAnexo(declaracao, AnexoFundoClube) {}

TDeclaranteAnexo::TDeclaranteAnexo(TZorv *declaracao, qint16 tipo)
    : TContribuinte(CriacaoTitular(tipo)), declaracao_(declaracao)
{
    SetCodigoTipo(static_cast<quint16>(tipo));
}

void TDeclaranteAnexo::SetNi(const QString &texto)
{
    // The base check runs first, so the comparisons below work on the number as the base stored
    // it. A refusal thrown below does not restore the previous number.
    TContribuinte::SetNi(texto);
    TContribuinte *declarante = Declarante(declaracao_);
    if (!declarante)
        return;
    const QString formatado = GetNiFormatado();
    if (formatado == declarante->GetNiFormatado())
        throw EAnexoInvalido::Create(CodigoTipo() == 0 ? 16 : 137, formatado);
    // Reached only when the whole numbers differ, so 137 wins over 138. For a process, with
    // declarant 12.345.678/0001 and owner 12.345.678/0002, both roots are 12345678 and 138 is
    // raised; a fund may share the root.
    if (CodigoTipo() == 1 && GetNi().left(8) == declarante->GetNi().left(8) && Tipo() == declarante->Tipo())
        throw EAnexoInvalido::Create(138, formatado);
}

void TDeclaranteAnexo::AtribuiNi(const QString &texto)
{
    TContribuinte::AtribuiNi(texto);
    TContribuinte *declarante = Declarante(declaracao_);
    if (!declarante || GetNiFormatado() != declarante->GetNiFormatado())
        return;
    // Nothing is thrown, so loading can go on with the number stored. Without a list the match
    // goes unreported, and the shared root that SetNi refuses with 138 is not looked at here.
    if (Erros())
        Erros()->Adiciona(EAnexoInvalido::Create(CodigoTipo() != 0 ? 137 : 16, GetNiFormatado()));
}

// --- TAdvogadoAnexo ----------------------------------------------------------------

TAdvogadoAnexo::TAdvogadoAnexo(TZorv *declaracao) : TBeneficiarioZorv(declaracao) {}

void TAdvogadoAnexo::ValidaESetNi(const QString &texto, TZorv *declaracao)
{
    TContribuinte::SetNi(texto);
    TContribuinte *declarante = Declarante(declaracao);
    // Only a CNPJ is compared by its first eight digits; for other kinds of number these digits
    // are no company root.
    if (declarante && Tipo() == TipoNiCnpj && GetNi().left(8) == declarante->GetNi().left(8))
        throw EAnexoInvalido::Create(137, GetNiFormatado());
    // The name is expected before the number: with none present the number is already stored, but
    // the lawyer is marked as not filled in and 172 is raised.
    if (Nome().Nome().isEmpty()) {
        preenchido_ = false;
        throw EAnexoInvalido::Create(172, GetNiFormatado());
    }
    preenchido_ = true;
}

void TAdvogadoAnexo::SetNi(const QString &texto)
{
    TContribuinte::SetNi(texto);
    // The flag is derived from the name after the base call, so it follows whatever name the
    // object holds once the number is set.
    preenchido_ = !Nome().Nome().isEmpty();
}

void TAdvogadoAnexo::AtribuiNi(const QString &texto)
{
    TContribuinte::AtribuiNi(texto);
    preenchido_ = !Nome().Nome().isEmpty();
}

void TAdvogadoAnexo::Limpa()
{
    TContribuinte::Limpa();
    preenchido_ = false;
}

// --- TAnexoFC -------------------------------------------------------------------------

TAnexoFC::TAnexoFC(TZorv *declaracao)
    : TZorvAnexo(std::make_unique<TDeclaranteAnexo>(declaracao)), declaracao_(declaracao)
{
    Inicia(AnexoFundoClube);
}

TAnexoFC::TAnexoFC(TZorv *declaracao, qint16 tipoAnexo)
    : TZorvAnexo(std::make_unique<TDeclaranteAnexo>(declaracao, tipoAnexo)), declaracao_(declaracao)
{
    Inicia(tipoAnexo);
}

void TAnexoFC::Inicia(qint16 tipoAnexo)
{
    tipoAnexo_ = tipoAnexo;
    advogado_ = std::make_unique<TAdvogadoAnexo>(declaracao_);
    // SetErros reaches into contribuinte_, which the base constructor has already received, so it
    // may be called this early.
    if (declaracao_ && declaracao_->Erros())
        SetErros(declaracao_->Erros());
    SetDeducoesDetalhadas(true);
}

TAnexoFC::~TAnexoFC()
{
    // The item collection works on this source: it goes first.
    LiberaColecoes();
    LiberaColecaoCodigoRetencao();
}

TColecaoZorvItem *TAnexoFC::GetColecaoItens()
{
    // Created on first use and kept. Without a factory the result is null, and a later call tries
    // again, so callers have to allow for null.
    if (!colecaoItens_ && FabricasColecoes().ColecaoItens)
        colecaoItens_ = FabricasColecoes().ColecaoItens(declaracao_, this);
    return colecaoItens_.get();
}

void TAnexoFC::SetErros(TErros *erros)
{
    erros_ = erros;
    // The owner gets the declaration's list and not the argument, so the two may differ after a
    // call with another list.
    if (declaracao_)
        contribuinte_->SetErros(declaracao_->Erros());
}

void TAnexoFC::Limpa()
{
    TZorvAnexo::Limpa();
    advogado_->Limpa();
    // After Inicia this is the declaration's own list, so clearing the attachment also drops
    // findings gathered there; take them out first.
    if (erros_)
        erros_->Limpa();
    SetTipoProcesso(ProcessoNenhum);
}

void TAnexoFC::CopiaPara(TZorvAnexo &outro) const
{
    TZorvAnexo::CopiaPara(outro);
    outro.SetTipoProcesso(TipoProcesso());
    // The lawyer is copied only into another TAnexoFC; a plain source has nowhere to keep one.
    if (auto *alvo = dynamic_cast<TAnexoFC *>(&outro))
        advogado_->CopiaPara(*alvo->advogado_);
}

QString TAnexoFC::NomeVara(quint8 tipoProcesso)
{
    switch (tipoProcesso) {
    case ProcessoFederal:
        return QStringLiteral("Justiça federal");
    case ProcessoTrabalhista:
        return QStringLiteral("Justiça do trabalho");
    case ProcessoEstadual:
        return QStringLiteral("Justiça estadual e do Distrito Federal");
    default:
        return QString();
    }
}

// --- the check ---------------------------------------------------------------------------

void TAnexoFC::VerificaTitular(TErros &erros)
{
    TDeclaranteAnexo *titular = Titular();
    const QString formatado = titular->GetNiFormatado();
    titular->VerificaNi(&erros, GetChaveFonte(), formatado, 28);
    titular->VerificaNome(&erros, GetChaveFonte(), formatado, 29);
    TContribuinte *declarante = Declarante(declaracao_);
    // The empty test keeps a missing number out of this finding; VerificaNi above deals with it.
    if (declarante && !formatado.isEmpty() && formatado == declarante->GetNiFormatado())
        erros.Adiciona(EAnexoInvalido::CreatePendencia(16, formatado, TErro::Erro, TErro::BotaoOk, 0,
                                                       GetChaveFonte(), formatado, 28));
}

namespace {

// Every 100 records: the hourglass, the count and the window messages.
void Conta(IVerificaFrame &frame, int &contador)
{
    ++contador;
    // With 250 records the frame is refreshed at 100 and 200 only; the caller's last
    // SetVerificados brings the count to 250.
    if (contador % 100 == 0) {
        frame.CursorAmpulheta();
        frame.SetVerificados(contador);
        frame.ProcessaMensagens();
    }
}

} // namespace

void TAnexoFC::Verifica(TErros &erros, IVerificaFrame &frame, int &contador)
{
    const QString chave = GetChaveFonte();
    TDeclaranteAnexo *titular = Titular();
    bool tituloIncluido = false;
    // The title goes in just before the first finding to be shown, and once per fund, whichever
    // stage asks for it first.
    auto titulo = [&] {
        if (!tituloIncluido)
            frame.IncluiTituloFundo(titular->GetNiFormatado(), titular->Nome().Nome());
        tituloIncluido = true;
    };
    auto invalido = [&] {
        if (declaracao_)
            declaracao_->SetAnexosFCValidos(false);
    };
    // The list is emptied after the transfer so that the next stage does not deliver the same
    // findings again.
    auto entrega = [&] {
        frame.TransfereErros(erros);
        erros.Limpa();
    };

    std::unique_ptr<ICursorItens> itens;
    if (AcessoVerificacao().ItensAnexo)
        itens = AcessoVerificacao().ItensAnexo(*this);
    erros.Limpa();

    VerificaTitular(erros);
    if (erros.Quantidade() > 0) {
        invalido();
        const QString secao = QStringLiteral("10Identificação do fundo ou clube de investimento");
        if (!erros.SemErros() || frame.MostraAvisos()) {
            titulo();
            frame.IncluiLinha(secao);
            entrega();
        } else {
            entrega();
            frame.IncluiLinha(secao);
        }
    }
    erros.Limpa();

    if (declaracao_ && AcessoVerificacao().OperadoraExiste &&
        AcessoVerificacao().OperadoraExiste(*declaracao_, titular->GetNiSemDV())) {
        // The finding carries the source key in its second key and "0" in the first, the reverse
        // of the item findings below.
        erros.Adiciona(EZorvError::CreatePendencia(268, titular->GetNiFormatado(), TErro::Erro, TErro::BotaoOk, 0,
                                                   QStringLiteral("0"), chave, 28));
        invalido();
        titulo();
        entrega();
    }

    bool algumItem = false;
    bool secaoIncluida = false;
    if (itens) {
        // One item object serves the whole run; the cursor refills it for each record, so nothing
        // may keep a reference to its contents.
        TZorvItem item(declaracao_, this);
        item.SetTipoAnexoItem(0);
        while (!frame.Interrompida() && itens->Proximo(item)) {
            algumItem = true;
            Conta(frame, contador);
            item.Verifica(erros);
            TBeneficiarioZorv &b = item.Beneficiario();
            // A company of the fund's own group cannot be its beneficiary: fund 12345678000195 and
            // beneficiary 12345678000276 share the root 12345678 and give 133.
            if (b.Nome().Tipo() == TipoNiCnpj && b.GetNi().left(8) == titular->GetNi().left(8))
                erros.Adiciona(EZorvItemError::CreatePendencia(133, b.GetNiFormatado(), TErro::Erro, TErro::BotaoOk,
                                                               0, chave, QStringLiteral("0"), 31));
            // An interruption during the record's check is treated like a finding, because a check
            // cut short cannot vouch for the fund.
            if (erros.Quantidade() > 0 || frame.Interrompida()) {
                invalido();
                if (!erros.SemErros() || frame.MostraAvisos()) {
                    titulo();
                    if (!secaoIncluida)
                        frame.IncluiLinha(QStringLiteral("10Beneficiários do fundo ou clube de investimento"));
                    secaoIncluida = true;
                }
                entrega();
                frame.SetVerificados(contador);
            }
            erros.Limpa();
        }
    }
    // A fund needs at least one beneficiary; algumItem stays false when no record was read, and 88
    // is then reported under its own heading.
    if (!algumItem) {
        invalido();
        titulo();
        erros.Adiciona(EZorvError::CreatePendencia(88, QString(), TErro::Erro, TErro::BotaoOk, 0, chave, QString(), 30));
        frame.IncluiLinha(QStringLiteral("10Beneficiários"));
        entrega();
    }
    frame.SetVerificados(contador);
}

void TAnexoFC::VerificaProcessos(TErros &erros, IVerificaFrame &frame, int &contador)
{
    if (!declaracao_ || !AcessoVerificacao().LinhasProcesso)
        return;
    std::unique_ptr<ILinhasProcesso> linhas = AcessoVerificacao().LinhasProcesso(*declaracao_);
    if (!linhas)
        return;
    TZorvItem item(declaracao_, this);
    QString fonteAtual;
    QString vara;
    bool tituloIncluido = false;
    bool secaoIncluida = false;
    auto titulo = [&] {
        if (!tituloIncluido)
            frame.IncluiTituloProcesso(Titular()->GetNi(), vara, false);
        tituloIncluido = true;
    };
    auto entrega = [&] {
        frame.TransfereErros(erros);
        erros.Limpa();
    };
    // The source key is read at the moment of the call, so each finding points to the source
    // loaded last into this object.
    auto erroItem = [&](quint16 codigo, const QString &argumento, quint8 gravidade, const QString &quemEh,
                        quint8 objeto) {
        erros.Adiciona(EZorvItemError::CreatePendencia(codigo, argumento, gravidade, TErro::BotaoOk, 0,
                                                       GetChaveFonte(), quemEh, objeto));
    };

    while (!frame.Interrompida() && linhas->Proxima()) {
        // Rows have to come grouped by source: the source is reloaded and its lawyer and number
        // checked at each key change, so a key that came back later would be reported twice.
        if (linhas->FonteDk() != fonteAtual) {
            fonteAtual = linhas->FonteDk();
            linhas->CarregaFonte(*this);
            erros.Limpa();
            Titular()->SetCodigoTipo(1);
            const QString tipo = linhas->TipoProcesso().trimmed();
            vara = tipo == QLatin1String("1")   ? NomeVara(ProcessoFederal)
                   : tipo == QLatin1String("2") ? NomeVara(ProcessoTrabalhista)
                   : tipo == QLatin1String("3") ? NomeVara(ProcessoEstadual)
                                                : QString();
            // A new source starts without title or section, so its findings are not listed under
            // the previous process.
            tituloIncluido = false;
            secaoIncluida = false;

            // The lawyer.
            TAdvogadoAnexo *adv = Advogado();
            // The branches exclude each other: a missing number is only a warning, a number
            // without a name is an error, and the fund and declarant comparisons apply to a CNPJ
            // alone.
            if (adv->GetNi().isEmpty()) {
                erroItem(172, QString(), TErro::Aviso, QStringLiteral("0"), 36);
            } else if (adv->Nome().Nome().isEmpty()) {
                erroItem(230, QString(), TErro::Erro, QStringLiteral("0"), 37);
            } else if (adv->Tipo() == TipoNiCnpj) {
                // Ten characters of the masked number are the root with its dots, as in 12.345.678
                // from 12.345.678/0001-95.
                if (linhas->AdvogadoEhFundo())
                    erroItem(134, adv->GetNiFormatado().left(10), TErro::Erro, QStringLiteral("0"), 36);
                TContribuinte *declarante = Declarante(declaracao_);
                if (declarante && adv->GetNiFormatado() == declarante->GetNiFormatado())
                    erroItem(137, adv->GetNiFormatado(), TErro::Erro, QStringLiteral("0"), 36);
            }
            // The process number.
            const QString numero = Titular()->GetNi();
            int letras = 0;
            int digitos = 0;
            // Only unaccented letters and the digits 0 to 9 are accepted; each other character
            // adds its own 173.
            for (const QChar c : numero) {
                const ushort u = c.unicode();
                if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
                    ++letras;
                else if (u >= '0' && u <= '9')
                    ++digitos;
                else
                    erroItem(173, QString(), TErro::Erro, QStringLiteral("0"), 31);
            }
            // Letters may equal the digits but not outnumber them: AB12 passes with two of each,
            // ABC12 gives 174.
            if (letras > digitos)
                erroItem(174, QString(), TErro::Erro, QStringLiteral("0"), 31);
            if (erros.Quantidade() > 0) {
                // Even findings that are not shown, such as a lone warning with warnings turned
                // off, mark the processes as not valid.
                declaracao_->SetAnexosProcessoValidos(false);
                if (!erros.SemErros() || frame.MostraAvisos())
                    titulo();
            }
            entrega();
        }

        // A source without beneficiaries still comes as a row, with a blank item key; it is
        // reported with 167 and no item is loaded.
        if (linhas->ItemDk().trimmed().isEmpty()) {
            declaracao_->SetAnexosProcessoValidos(false);
            titulo();
            erros.Adiciona(EZorvError::CreatePendencia(167, QString(), TErro::Erro, TErro::BotaoOk, 0, fonteAtual,
                                                       QString(), 38));
            frame.IncluiLinha(QStringLiteral("10Beneficiários"));
            entrega();
        } else {
            // The item is cleared before loading so that no value of the previous row, perhaps
            // from another process, survives in it.
            item.Limpa();
            linhas->CarregaItem(item);
            item.SetTipoAnexoItem(1);
            Conta(frame, contador);
            item.Verifica(erros);
            if (erros.Quantidade() > 0 || frame.Interrompida()) {
                declaracao_->SetAnexosProcessoValidos(false);
                if (!erros.SemErros() || frame.MostraAvisos()) {
                    titulo();
                    if (!secaoIncluida)
                        frame.IncluiLinha(QStringLiteral("10Beneficiários"));
                    secaoIncluida = true;
                }
                entrega();
                frame.SetVerificados(contador);
            }
        }
        erros.Limpa();
    }
}

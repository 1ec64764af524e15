/*
 * Walks the data of the totals by revenue code and turns it into printable blocks, one per call of
 * Proximo. Proximo runs Passo until the queue holds a block; Passo advances the phase machine by a
 * small step, and Empilha stamps each block with the current section, header and page break before
 * queueing it. Because of that stamping, a group's totals must be closed by FechaCodigo or
 * FechaRRA before the header changes. Sums and counters restart after each group, and
 * RegrasLinhasTotais decides from the amounts and the code which rows a block shows.
 */
#include "reports/TotaisPorCodigo.h"

#include "reports/RelatorioComum.h"

namespace {

bool AlgumPositivo(const TValoresTotais &valores, int de, int ate)
{
    for (int i = de; i <= ate; ++i)
        if (valores[size_t(i)] > 0)
            return true;
    return false;
}

const QString kCodigoRRA = QStringLiteral("1889");

} // namespace

TLinhasTotais RegrasLinhasTotais(const TValoresTotais &valores, const QString &codigo, bool semDeducoes, bool copa,
                                 bool especial)
{
    TLinhasTotais l;
    // The range runs through the deductions and the withheld tax up to the illness amount, so an
    // item with only VlMolestia = 500 still gets its taxable rows.
    l.tributaveis = AlgumPositivo(valores, VlTributaveis, VlMolestia);
    // Code 5928 never shows deductions; its serious-illness row follows its amount.
    l.deducoes = l.tributaveis && !semDeducoes && codigo != QLatin1String("5928");
    l.molestia = valores[VlMolestia] > 0;
    if (!especial) {
        l.compensacao = AlgumPositivo(valores, VlCompAnoCalendario, VlCompAnosAnteriores);
        l.exigibilidade = AlgumPositivo(valores, VlSuspRendimentos, VlSuspDeposito);
        l.isentos = AlgumPositivo(valores, VlIsento65, VlCopa);
    }
    // These two look at the code (and the copa flag), not at the amounts, so they can be true
    // while isentos is false.
    l.bolsa = codigo == QLatin1String("0588") || codigo == QLatin1String("0561");
    l.copa = copa && codigo == QLatin1String("0588");
    return l;
}

QString LegendaRRA(const QString &tipo)
{
    if (tipo == QLatin1String("1"))
        return QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Declarante");
    if (tipo == QLatin1String("2"))
        return QStringLiteral("Rendimentos recebidos acumuladamente - RRA - Justiça");
    return QStringLiteral("Rendimentos recebidos acumuladamente - RRA");
}

TPercursoTotaisCodigo::TPercursoTotaisCodigo(IDadosTotaisCodigo &dados, bool analitico, bool copa,
                                             int totalBeneficiarios)
    : dados_(dados), analitico_(analitico), copa_(copa), totalBeneficiarios_(totalBeneficiarios)
{
}

bool TPercursoTotaisCodigo::Proximo(TBlocoTotais &bloco)
{
    // One step may queue nothing (a source without items, a synthetic row) or several blocks (the
    // old code's totals, the next heading, the item), hence the loop and the queue.
    while (pendentes_.empty() && fase_ != Fase::Fim)
        Passo();
    if (pendentes_.empty())
        return false;
    bloco = std::move(pendentes_.front());
    pendentes_.pop_front();
    return true;
}

int TPercursoTotaisCodigo::Progresso() const
{
    if (Fim())
        return 100;
    if (totalBeneficiarios_ <= 0)
        return 0;
    // Sources and accumulated-income rows count as steps too, so 60 steps over 50 beneficiaries
    // would give 120; the cap keeps 100 for the real end. The 64-bit product keeps the
    // multiplication from overflowing int.
    return int(qMin<qint64>(99, qint64(passos_) * 100 / totalBeneficiarios_));
}

void TPercursoTotaisCodigo::Empilha(TBlocoTotais bloco)
{
    bloco.secao = secao_;
    bloco.cabecalho = cabecalho_;
    bloco.novaPagina = quebra_;
    // Only the first block after a header change starts a page. A source without items queues
    // nothing, so its break stays pending and the next block queued takes it.
    quebra_ = false;
    pendentes_.push_back(std::move(bloco));
}

void TPercursoTotaisCodigo::Passo()
{
    // The items of a source, one at a time; after the last, the next source.
    const auto itens = [this] {
        // A null list is treated like an exhausted one: the open code is closed and the walk moves
        // on.
        TItemTotais item;
        if (itens_ && itens_->Proximo(item)) {
            ++passos_;
            Item(item);
            return;
        }
        // The totals must be queued while secao_ and cabecalho_ still belong to this source.
        FechaCodigo();
        itens_.reset();
        fase_ = Fase::Fontes;
    };
    switch (fase_) {
    case Fase::Declarante:
        if (!itens_)
            itens_ = dados_.ItensDeclarante();
        itens();
        return;
    case Fase::Fontes: {
        TFonteTotais fonte;
        if (!dados_.ProximaFonte(fonte)) {
            fase_ = Fase::RRA;
            return;
        }
        ++passos_;
        secao_ = TSecaoTotais::Fonte;
        cabecalho_ = TCabecalhoFonte();
        cabecalho_.visivel = true;
        if (fonte.tipo == 1) {
            cabecalho_.legenda = QStringLiteral("Justiça do trabalho/federal/estadual/Distrito Federal");
            cabecalho_.titulos << QStringLiteral("Número do processo");
            cabecalho_.valores << fonte.ni;
            // Without any lawyer data the combined captions stand over two empty values, so
            // titulos and valores keep the same length.
            if (fonte.niAdvogado.isEmpty() && fonte.nomeAdvogado.isEmpty()) {
                cabecalho_.titulos << QStringLiteral("CPF/CNPJ") << QStringLiteral("Advogado/Escritório de advocacia");
                cabecalho_.valores << QString() << QString();
            } else {
                const bool cpf = fonte.tipoAdvogado == QLatin1String("1");
                cabecalho_.titulos << (cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"))
                                   << (cpf ? QStringLiteral("Advogado") : QStringLiteral("Escritório de advocacia"));
                cabecalho_.valores << fonte.niAdvogado << fonte.nomeAdvogado;
            }
        } else {
            cabecalho_.legenda = QStringLiteral("Fundo ou clube de investimentos:");
            cabecalho_.titulos << QStringLiteral("CNPJ") << QStringLiteral("Nome Empresarial");
            cabecalho_.valores << fonte.ni << fonte.nome;
        }
        quebra_ = true;
        itens_ = dados_.ItensFonte();
        fase_ = Fase::ItensFonte;
        return;
    }
    case Fase::ItensFonte:
        itens();
        return;
    case Fase::RRA: {
        TLinhaRRA linha;
        if (!dados_.ProximaLinhaRRA(linha)) {
            // Must come before rraAberto_ drops, since FechaRRA returns at once when it is false.
            FechaRRA();
            rraAberto_ = false;
            fase_ = Fase::Exterior;
            return;
        }
        ++passos_;
        const auto cabecalhoRRA = [&] {
            cabecalho_ = TCabecalhoFonte();
            cabecalho_.visivel = true;
            cabecalho_.legenda = LegendaRRA(linha.tipo);
            cabecalho_.asterisco = false;
            quebra_ = true;
        };
        // Only the first row queues the 1889 heading; a later change of kind brings a new page and
        // caption but no second heading.
        if (!rraAberto_) {
            rraAberto_ = true;
            secao_ = TSecaoTotais::RRA;
            tipoRRA_ = linha.tipo;
            cabecalhoRRA();
            TBlocoTotais codigo;
            codigo.tipo = TBlocoTotais::Codigo;
            codigo.codigo = kCodigoRRA;
            codigo.descricao = QStringLiteral("Rendimentos recebidos acumuladamente");
            Empilha(std::move(codigo));
        } else if (linha.tipo != tipoRRA_) {
            // Queues the old kind's totals before the header moves on; the other order would print
            // them under the new caption.
            FechaRRA();
            tipoRRA_ = linha.tipo;
            cabecalhoRRA();
        }
        // Set again for each row because FechaRRA clears the sums, kind included.
        somaRRA_.tipo = linha.tipo;
        somaRRA_.rendimento = SomaCentavos(somaRRA_.rendimento, linha.rendimento);
        somaRRA_.molestia = SomaCentavos(somaRRA_.molestia, linha.molestia);
        somaRRA_.previdencia = SomaCentavos(somaRRA_.previdencia, linha.previdencia);
        somaRRA_.pensao = SomaCentavos(somaRRA_.pensao, linha.pensao);
        somaRRA_.retido = SomaCentavos(somaRRA_.retido, linha.retido);
        somaRRA_.custas = SomaCentavos(somaRRA_.custas, linha.custas);
        somaRRA_.meses = SomaCentavos(somaRRA_.meses, linha.meses);
        // In the analytic variant a row is one beneficiary; in the synthetic it is a group, so
        // rows with quantidade 3 and 2 give 5.
        quantidadeRRA_ += analitico_ ? 1 : linha.quantidade;
        if (analitico_) {
            TBlocoTotais bloco;
            bloco.tipo = TBlocoTotais::LinhaRRA;
            bloco.codigo = kCodigoRRA;
            bloco.rra = linha;
            Empilha(std::move(bloco));
        }
        return;
    }
    case Fase::Exterior: {
        if (exteriorAberto_) {
            TBeneficiarioExterior beneficiario;
            if (dados_.ProximoBeneficiarioExterior(beneficiario)) {
                ++passos_;
                // Counted in both variants: the synthetic one queues no item, but the totals block
                // carries the number and is dropped when it is 0.
                ++quantidade_;
                if (analitico_) {
                    TBlocoTotais bloco;
                    bloco.tipo = TBlocoTotais::Item;
                    bloco.codigo = codigo_;
                    bloco.descricao = descricao_;
                    bloco.beneficiario = beneficiario.nome;
                    bloco.valores[VlTributaveis] = beneficiario.rendimento;
                    bloco.valores[VlImpostoRetido] = beneficiario.retido;
                    bloco.linhas = RegrasLinhasTotais(bloco.valores, codigo_, true, copa_, true);
                    Empilha(std::move(bloco));
                }
                return;
            }
            // The code's totals are the sums of the grouped query.
            totais_[VlTributaveis] = codigoExterior_.rendimento;
            totais_[VlImpostoRetido] = codigoExterior_.retido;
            // A code without beneficiaries leaves no totals block. The same step then goes
            // straight on to the next code.
            FechaCodigo();
            exteriorAberto_ = false;
        }
        TCodigoExterior codigo;
        if (!dados_.ProximoCodigoExterior(codigo)) {
            fase_ = Fase::Fim;
            return;
        }
        if (secao_ != TSecaoTotais::Exterior) {
            secao_ = TSecaoTotais::Exterior;
            cabecalho_ = TCabecalhoFonte();
            cabecalho_.visivel = true;
            cabecalho_.legenda = QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior");
            cabecalho_.asterisco = false;
            quebra_ = true;
        }
        codigoExterior_ = codigo;
        exteriorAberto_ = true;
        codigoAberto_ = true;
        codigo_ = codigo.codigo;
        descricao_ = codigo.descricao;
        totais_ = {};
        quantidade_ = 0;
        TBlocoTotais cabecalho;
        cabecalho.tipo = TBlocoTotais::Codigo;
        cabecalho.codigo = codigo_;
        cabecalho.descricao = descricao_;
        Empilha(std::move(cabecalho));
        return;
    }
    case Fase::Fim:
        return;
    }
}

void TPercursoTotaisCodigo::Item(const TItemTotais &item)
{
    // FechaCodigo clears codigoAberto_ at the end of a source, so the same code in the next source
    // starts its own group. The grouping rests on the code order: 0561, 0561, 0588 give two
    // groups, but 0561, 0588, 0561 would give three.
    if (!codigoAberto_ || item.codigo != codigo_) {
        FechaCodigo();
        codigoAberto_ = true;
        codigo_ = item.codigo;
        descricao_ = item.descricao;
        totais_ = {};
        quantidade_ = 0;
        TBlocoTotais cabecalho;
        cabecalho.tipo = TBlocoTotais::Codigo;
        cabecalho.codigo = codigo_;
        cabecalho.descricao = descricao_;
        Empilha(std::move(cabecalho));
    }
    // Summed before the variant check, so the synthetic report totals items it does not print.
    for (size_t i = 0; i < totais_.size(); ++i)
        totais_[i] = SomaCentavos(totais_[i], item.valores[i]);
    ++quantidade_;
    if (!analitico_)
        return;
    TBlocoTotais bloco;
    bloco.tipo = TBlocoTotais::Item;
    bloco.codigo = item.codigo;
    bloco.descricao = item.descricao;
    bloco.beneficiario = item.beneficiario;
    bloco.descricaoOutros = item.descricaoOutros;
    bloco.valores = item.valores;
    // A legal person's number carries a "/".
    const bool semDeducoes = dados_.CodigoExterior(item.codigo) || item.beneficiario.contains(u'/');
    bloco.linhas = RegrasLinhasTotais(item.valores, item.codigo, semDeducoes, copa_, false);
    Empilha(std::move(bloco));
}

void TPercursoTotaisCodigo::FechaCodigo()
{
    if (!codigoAberto_)
        return;
    codigoAberto_ = false;
    if (quantidade_ == 0)
        return;
    TBlocoTotais bloco;
    bloco.tipo = TBlocoTotais::TotaisCodigo;
    bloco.codigo = codigo_;
    bloco.descricao = descricao_;
    bloco.valores = totais_;
    bloco.quantidade = quantidade_;
    // Totals have no single beneficiary to look at, so the section and the code decide, where Item
    // looks for a legal person's number.
    const bool semDeducoes = secao_ == TSecaoTotais::Exterior || dados_.CodigoExterior(codigo_) ||
                             dados_.CodigoSoPessoaJuridica(codigo_);
    bloco.linhas = RegrasLinhasTotais(totais_, codigo_, semDeducoes, copa_, secao_ == TSecaoTotais::Exterior);
    Empilha(std::move(bloco));
    totais_ = {};
    quantidade_ = 0;
}

void TPercursoTotaisCodigo::FechaRRA()
{
    // The end of the phase calls this even when no row was read; then there is nothing to total.
    if (!rraAberto_ || quantidadeRRA_ == 0)
        return;
    TBlocoTotais bloco;
    bloco.tipo = TBlocoTotais::TotaisRRA;
    bloco.codigo = kCodigoRRA;
    bloco.rra = somaRRA_;
    bloco.quantidade = quantidadeRRA_;
    Empilha(std::move(bloco));
    somaRRA_ = TLinhaRRA();
    quantidadeRRA_ = 0;
}

#include "validador/Importacao.h"

#include <QFile>
#include <QScopeGuard>

#include "model/Erros.h"
#include "platform/os/AppPaths.h"
#include "validador/ArquivoDados.h"
#include "validador/RegistroTransferObject.h"

QString ArquivoBancoImportacao()
{
    TArquivoDados &d = TArquivoDados::Instancia();
    if (d.ArquivoBanco.isEmpty())
        d.ArquivoBanco = QStringLiteral("ZORV2014") + d.ChaveDeclaracao + QStringLiteral(".FDB");
    return d.ArquivoBanco;
}

namespace {

// A warning line in the import log, as the analysis writes them.
void Avisa(const TLinhaI &linha, const QString &mensagem)
{
    TArquivoDados &d = TArquivoDados::Instancia();
    const qint64 n = d.LinhaAtual();
    QString numero = QString::number(n);
    if (n < 10)
        numero.prepend(QLatin1Char('0'));
    const QString registro = (QStringLiteral(" Registro: ") + linha.Campo(0)).leftJustified(17, QLatin1Char(' '));
    d.GravaLog(QStringLiteral("Linha: ") + numero + QLatin1Char(' ') + registro + QStringLiteral("  Campo: 1 ")
               + QStringLiteral("Valor: XXXXX     Aviso: ") + mensagem);
    d.IncrementaAvisos();
}

} // namespace

TFimImportacao ImportaArquivo(TFachadaImportacao &fachada, const TOpcoesImportacao &opcoes)
{
    TArquivoDados &d = TArquivoDados::Instancia();
    // A new declaration's file that a cancelled run leaves without its
    // catalogue row (cancelled before the declarant was written) would stay
    // in the data folder with no list to show it: it goes, once let go.
    const QString alvo = AppPaths::findNoCase(AppPaths::dataDir(), ArquivoBancoImportacao());
    bool listado = QFile::exists(alvo);
    bool cancelada = false;
    const auto semLista = qScopeGuard([&] {
        if (listado || !cancelada)
            return;
        TColecao::FechaBancoDeclaracao();
        QFile::remove(alvo);
    });
    std::unique_ptr<TDataAccess> dados = TDataAccess::CreateBanco(ArquivoBancoImportacao());
    // A failure's cause, as the data access said it, stays for the report.
    const auto causa = qScopeGuard([&] {
        if (dados && !dados->MensagemFalha.isEmpty())
            d.CausaFalha = dados->MensagemFalha;
    });
    if (!dados)
        return TFimImportacao::Falhou;
    dados->IdOperadora = 0;
    dados->IdTitular = 0;
    dados->TratadorConflito = opcoes.TratadorConflito;
    if (!dados->Confirma())
        return TFimImportacao::Falhou;
    dados->AlteraModoEscrita();
    // One transaction: the batches only write, the end commits.
    TobjectPersistencia persistencia(dados.get());
    if (dados->Falhou)
        return TFimImportacao::Falhou;
    dados->IniciaCarga();

    TArquivoI &arquivo = fachada.Arquivo();
    d.Flags.Reinicia();
    bool gravaPendente = true;
    bool carregado = false;
    int lote = 0;
    bool primeira = true;

    auto grava = [&]() {
        return persistencia.Grava();
    };

    while (!dados->Falhou && arquivo.LeProximaLinha()) {
        arquivo.DefineValido();
        arquivo.ValidaRegra(QStringLiteral("Max_Erros_Avisos"));
        if (!arquivo.Valido)
            d.CancelaProcessamento();
        if (d.Parado)
            break;
        if (opcoes.AoLer)
            opcoes.AoLer(d.LinhaAtual());
        if (!d.LinhaImportavel(d.LinhaAtual()))
            continue;
        TLinhaI &linha = arquivo.Linha();
        const int tipo = linha.TipoRegistro();
        if (tipo < 0)
            continue;
        if (primeira) {
            persistencia.DefineSlot(TRegrasAnalisador::SlotPersistencia(tipo));
            primeira = false;
        }
        // Values of court costs and months belong to accumulated income; under
        // any other beneficiary they would close its item and land on the
        // declarant's header: they are left out, with a warning.
        if ((tipo == DAJUD || tipo == QTMESES) && !persistencia.AceitaTipo(tipo)) {
            Avisa(linha, QStringLiteral("Registro ignorado: não pertence a rendimentos recebidos acumuladamente."));
            continue;
        }
        if (persistencia.NovoObjeto(linha)) {
            if (carregado && gravaPendente && !grava())
                break;
            if (lote <= opcoes.Lote) {
                ++lote;
            } else {
                if (!dados->Confirma())
                    break;
                lote = 0;
            }
            persistencia.DefineSlot(TRegrasAnalisador::SlotPersistencia(tipo));
            persistencia.NovoObjeto(linha);
        }
        if (tipo == INF) {
            d.CompletaProgresso();
            const QString cpf = linha.Campo(1);
            d.BeneficiarioInfExiste =
                dados->BuscaBeneficiario(QStringLiteral("1"), cpf) || dados->ExisteRraBeneficiario(cpf);
            if (!d.BeneficiarioInfExiste) {
                arquivo.ContextoValor = cpf;
                arquivo.ContextoRegistro = QStringLiteral(" Registro: INF");
                arquivo.ContextoCampo = QStringLiteral(" Campo: 2    ");
            }
            arquivo.DefineValido();
            arquivo.ValidaRegra(QStringLiteral("ER_ExisteBeneficiarioInf"));
            gravaPendente = arquivo.Valido;
        }
        persistencia.CarregaLinha(linha);
        carregado = true;
    }

    if (dados->Falhou) {
        // Nothing of the run stays: the declaration is as it was before it.
        dados->Desfaz();
        return TFimImportacao::Falhou;
    }
    const bool cancelado = d.Parado != 0;
    cancelada = cancelado;
    if (cancelado) {
        // A stopped run (Cancelar, its window closed, the end of the program,
        // too many errors) keeps nothing of what it wrote: the declaration is
        // as it was before it, never half imported without its summary.
        dados->Desfaz();
        return TFimImportacao::Cancelada;
    }
    if (!dados->Confirma())
        return TFimImportacao::Falhou;
    if (carregado && gravaPendente) {
        if (!grava() || !dados->Confirma()) {
            dados->Desfaz();
            return TFimImportacao::Falhou;
        }
    }
    if (!dados->TerminaCarga())
        return TFimImportacao::Falhou;
    // The declaration's summary, from what the run wrote.
    auto resumo = dados->PreparaProcedure(QStringLiteral("ATUALIZAR_RESUMO"));
    // The run's end, its one commit: the items, their registry and the
    // summary reach the file together. Every way out before it (a return, an
    // exception, a stop) rolls back, here or in the data access's destructor.
    if (!resumo || !dados->Executa(resumo.get()) || !dados->ConfirmaImportacao()) {
        dados->Desfaz();
        return TFimImportacao::Falhou;
    }
    listado = true;
    resumo.reset();
    d.CompletaProgresso();
    return TFimImportacao::Concluida;
}

TFimImportacao ImportaArquivoCompleto(const QString &nome, const TOpcoesImportacao &opcoes)
{
    TFachadaImportacao fachada;
    if (!fachada.Arquivo().Abre(nome))
        return TFimImportacao::Falhou;
    const TFimImportacao fim = ImportaArquivo(fachada, opcoes);
    fachada.Arquivo().Fecha();
    return fim;
}

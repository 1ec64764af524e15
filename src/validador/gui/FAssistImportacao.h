#pragma once
// The import wizard for declarations of earlier years, on the older wizard
// form. It takes a delivered declaration of an earlier year (compressed,
// known by its extension) or a fixed-width text file, decompresses it into
// DADOS/declar.txt when needed, reads the declarant record, lets the user
// complete the declarant data and choose the calendar year, previews the
// first beneficiary records and ends on the counters of the import step.
// The fixed-width import itself has no effect: nothing is written and the
// counters stay at zero.
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "ui/Assistente.h"

class TColecaoZorv;
class TErros;
class TZorv;
class TextFile;
namespace Ui { class TFoAssistImportacao; }

class TFoAssistImportacao : public TFormAssist {
    Q_OBJECT
public:
    // The steps in the order they are added (step n shows page n); the
    // failure step stands last.
    enum : int {
        PassoIntroducao = 1,
        PassoArquivo = 2,
        PassoDescompressao = 3,
        PassoDeclarante = 4,
        PassoPrevia = 5,
        PassoImportacao = 6,
        PassoResultado = 7,
        PassoErro = 8
    };
    // What the declarant step read, for the year changes.
    struct TImporta {
        QString AnoCalendario;
        bool Advogado = false;
        bool AdministradorFC = false;
        int Natureza = -1;
        bool Existe = false;
    };

    TFoAssistImportacao(QWidget *dono, TColecaoZorv *colecao, const QString &arquivoChamador);
    ~TFoAssistImportacao() override;

    // --- the framework ---------------------------------------------------------
    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int) override { return true; }
    bool PodeAvancar(int indice) override;

    // --- the steps' work -----------------------------------------------------
    // Leaving the file step: the next step; true for a compressed declaration.
    int TransicaoArquivo(bool &continua);
    void Descomprime();
    void EntraDeclarante();
    // Leaving the declarant step: the declarant step again after a same-root refusal.
    int TransicaoDeclarante();
    void EntraPrevia();
    void Importa();
    void EntraResultado();

    // --- handlers ------------------------------------------------------------
    void EdArquivoChange();
    void BitBtn1Click();
    void CbAnoRetChange();
    void CbTipoDeclarChange();
    void RBNatSimClick();
    void RBNatNaoClick();
    void RBAdSimClick();
    void RbAdNaoClick();
    void DENomeExit();
    void BotaoCancelarOnClick();
    void BotaoAvancarOnClick();
    void BotaoConcluirOnClick();

    // The name check of the file edit.
    bool VerificaNome(const QString &nome);

    QString NomeArquivo() const { return arquivo_; }
    bool Comprimido() const { return comprimido_; }
    int TipoArquivo() const { return tipoArquivo_; }
    int ResultadoDescompressao() const { return descompressao_; }
    qint32 ResultadoImportacao() const { return resultadoImportacao_; }
    qint32 DeclaracoesImportadas() const { return contadores_[0]; }
    // Rejected records plus warnings.
    int Quantidade() const { return contadores_[5] + contadores_[8]; }
    bool DeclaranteEncontrado() const { return declaranteEncontrado_; }
    const TImporta &Importacao() const { return importa_; }
    TZorv *Declaracao() const { return declaracao_.get(); }
    Ui::TFoAssistImportacao *Interface() const { return ui.get(); }
    // Each step of the decompression's progress, after the bar moved (tests).
    std::function<void(int)> AoDescomprimir;

protected:
    void reject() override;

private:
    void Protege(void (TFoAssistImportacao::*acao)());
    void HabilitaBotoes(bool voltar, bool avancar, bool concluir, bool cancelar);
    void PreencheComboNatureza();
    void MostraNatureza();
    void HabilitaNatureza();
    void MarcaAdvogado(bool sim, bool habilitado);
    void MarcaFundo(bool sim, bool habilitado);
    void LePreviaArquivo(TextFile &arquivo);
    void MostraContadores();
    bool PessoaFisica() const;

    std::unique_ptr<Ui::TFoAssistImportacao> ui;
    TColecaoZorv *colecao_;
    std::unique_ptr<TErros> erros_;
    std::unique_ptr<TZorv> declaracao_;
    QString arquivoChamador_;
    QString arquivo_;
    QString nomeLembrado_;
    int naturezaArquivo_ = -1;
    int tipoArquivo_ = 0;
    int descompressao_ = 0;
    qint32 resultadoImportacao_ = 0;
    bool declaranteEncontrado_ = false;
    bool mesmaRaiz_ = false;
    bool comprimido_ = false;
    bool existe_ = false;
    bool abortaLeitura_ = false;
    qint32 contadores_[9] = {};
    TImporta importa_;
};

// Runs the wizard modally. True when the import counted at least one
// declaration imported (never, as the import has no effect); `mostraRelatorio`
// the report box was visible and checked; `quantidade` rejected records plus
// warnings; the file name comes back unchanged. False at once when the wizard
// is open already or the catalogue cannot be read.
bool ExecutaAssistImportacao(QString &arquivo, TColecaoZorv *colecao, bool &mostraRelatorio, int &quantidade,
                             QWidget *dono = nullptr);
// The wizard while it is open (tests drive it).
TFoAssistImportacao *FoAssistImportacao();

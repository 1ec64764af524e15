#pragma once
// The income statement ("Comprovante de rendimentos") the declarant owes each
// beneficiary, one beneficiary at a time, assembled from the beneficiary's
// declaration items and accumulated-income items. A person's statement and a
// company's have pages of their own. Everything mirrors the declaration and
// is read-only except the complementary information, which is written as
// soon as the user leaves its memo, moves to another beneficiary or leaves
// the screen. The declaration frame shows it for the tree's nodes 700 to 707.
#include <QFrame>
#include <QStringList>
#include <functional>
#include <memory>
#include "ui/ImpressaoComprovante.h"

namespace Ui {
class TFrComprovante;
}
class QObject;
class TBeneficiarioZorv;
class TColecaoBeneficiario;
class TColecaoComprovante;
class TComprovante;
class TComprovantePF;
class TComprovantePJ;
class TZorv;
class TZorvMemo;

class TFrComprovante : public QFrame {
    Q_OBJECT
public:
    // Prints the income statements of the declaration: those of the beneficiary
    // with the formatted number, or all of them for an empty number; in the
    // print preview when asked. The program installs it (the entry screens do
    // not link the reports); while nothing is installed the print button
    // stays disabled.
    using TImprimeComprovantes = TImprimeComprovante;
    static TImprimeComprovantes &ImprimeComprovantes() { return ImprimeComprovanteInstalado(); }

    explicit TFrComprovante(QWidget *parent = nullptr);
    ~TFrComprovante() override;

    Ui::TFrComprovante *Interface() const { return ui.get(); }

    void AssociaZorv(TZorv *zorv) { zorv_ = zorv; }
    // When a declaration opens, and when it closes.
    void Inicializa();
    void Libera();
    // The beneficiary collection forgets its count and reads again.
    void AtualizaColecao();
    void Sincroniza();
    void MostraFicha(qint32 codigo);
    // Positions the collection on the beneficiary with that CPF or CNPJ;
    // the caller then loads the statement (CarregaComprovante).
    void PosicionaBeneficiario(const QString &ni);
    void CarregaComprovante();
    void SalvaComprovante();
    // Stores the statement; the statement never holds the user.
    bool PodeSair();
    // Entering the screen: the house look, and a reload once the declaration
    // frame has shown the statements (unless the caller reloads next).
    void FrameEnter(bool recarrega = true);
    void Recarrega();

    void BbFirstClick(QObject *sender = nullptr);
    void BbPriorClick(QObject *sender = nullptr);
    void BbNextClick(QObject *sender = nullptr);
    void BbLastClick(QObject *sender = nullptr);
    void BbCancelClick(QObject *sender = nullptr);
    void btnImprimirComprovanteClick();
    void btnPesqBenClick();

    TBeneficiarioZorv *Beneficiario() const { return beneficiario_.get(); }
    TColecaoBeneficiario *ColecaoBeneficiario() const { return colecaoBeneficiario_; }
    TComprovante *Comprovante() const { return comprovante_; }
    // The number of beneficiaries with statements (0: none, recounted then).
    int TotalBeneficiarios() const { return totalBeneficiarios_; }
    // The names of the accumulated-income blocks shown.
    QStringList FramesRra;

    // Set by the declaration frame: statements may be shown (false when the
    // user declined the generation of a big declaration's statements), and
    // the statements were shown once (every entry reloads from then on).
    bool Gerado = false;
    bool Entrou = false;

    // Set by the main window: shows or hides the tree's statement node
    // (701 to 707).
    std::function<void(qint32 codigo, bool mostra)> MostraNoArvore;

    // The record and print buttons as the statement shown allows (also after
    // the printing was installed or removed).
    void AtualizaNavegacao();

private:
    void CriaBotoes();
    void LigaMemos();
    void LimiteMemo(TZorvMemo *memo, bool pessoa);
    void AssociaValores();
    void AtualizaTela();
    void MontaQuadrosRra();
    void LiberaQuadrosRra();
    // The walk's choice of a beneficiary from the one shown.
    void EscolheBeneficiario();
    void Navega(void (TColecaoBeneficiario::*passo)(TBeneficiarioZorv &), bool mantemTitulo);
    void SaiDoMemo();
    void SetTitulo(const QString &titulo);

    std::unique_ptr<Ui::TFrComprovante> ui;
    TZorv *zorv_ = nullptr;
    TColecaoBeneficiario *colecaoBeneficiario_ = nullptr;
    TColecaoComprovante *colecaoComprovante_ = nullptr;
    std::unique_ptr<TBeneficiarioZorv> beneficiario_;
    std::unique_ptr<TComprovantePF> comprovantePF_;
    std::unique_ptr<TComprovantePJ> comprovantePJ_;
    TComprovante *comprovante_ = nullptr;
    bool pfAssociado_ = false;
    bool pjAssociado_ = false;
    QString niPrimeiro_;
    QString niUltimo_;
    int totalBeneficiarios_ = 0;
    // The number last positioned on from outside; while set, a reload stays
    // on the beneficiary shown.
    QString niPosicionado_;
};

#pragma once
// The positioning interface over the program's declaration frame: the pages
// it has (the declarant, the beneficiaries of the declarant, the funds and
// the court, the income statements, the summary, health plans, accumulated
// income) answer; the others are absent, so their locations do nothing.
#include "shell/Posicionar.h"

class QWidget;
class TFrBeneficiarios;
class TFrDeclaracao;

class TQuadroPrincipal : public TQuadroDeclaracao {
public:
    explicit TQuadroPrincipal(TFrDeclaracao *frame) : frame_(frame) {}

    // The page's widget and the frame that fills it (nullptr when absent).
    QWidget *Pagina(TPagina pagina) const;
    QWidget *Quadro(TPagina pagina) const;

    TPagina PaginaAtiva() const override;
    bool TemPagina(TPagina pagina) const override;
    void MostraPagina(TPagina pagina) override;
    bool PodeSairComprovante() override;
    bool TemColecaoAnexo() const override;
    int TipoFonte(qint32 chave) override;
    void PosicionaBeneficiarioComprovante(const QString &ni) override;
    bool PodeRecarregarComprovante() const override;
    void CarregaComprovante() override;
    void PosicionaZorvItem(TPagina quadro, const QString &chave) override;
    void PosicionaAnexo(TPagina quadro, const QString &chave, int tipo) override;
    void PosicionaRemessa(const QString &chave1, const QString &codigo, const QString &chave2) override;
    void PosicionaPlanoSaude(const QString &chave1, const QString &codigo, const QString &chave2) override;
    void PosicionaRra(const QString &chave1, const QString &chave2, quint8 codigo) override;
    void FrameEnter(TPagina quadro) override;
    void RefazTelaDependeCodigo(TPagina quadro) override;
    void EscolheAba(TPagina quadro, const QString &aba) override;
    void Foca(TPagina quadro, const QString &controle, int periodo) override;
    void ProcessaMensagens() override;

private:
    // The beneficiaries frame of a page (nullptr for the others).
    TFrBeneficiarios *Beneficiarios(TPagina pagina) const;

    TFrDeclaracao *frame_;
};

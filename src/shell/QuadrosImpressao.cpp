/*
 * Connects the program's search frames and statement printing to the hooks used by the report
 * screens. Two adapters each wrap one frame, passing calls down to it and its events up to the
 * callbacks of the interface. InstalaQuadrosRelatorios fills the hooks, so it has to run before
 * they are used.
 */
#include "shell/QuadrosImpressao.h"

#include "delivery/gui/FPesquisaDeclaracoes.h"
#include "entry/FPesquisarZorv.h"
#include "controlsuite/uxClientDataSet.h"
#include "reports/FImprComprovante.h"
#include "reports/gui/QuadrosRelatorios.h"
#include "ui/ImpressaoComprovante.h"

namespace {

class TPesquisaBeneficiario : public IPesquisaBeneficiario {
public:
    // The frame is created under pai and this class never deletes it; it only keeps the pointer.
    explicit TPesquisaBeneficiario(QWidget *pai) : quadro_(new TFrPesquisarZorv(pai))
    {
        quadro_->setObjectName(QStringLiteral("FrPesquisarZorv"));
        quadro_->SetSelBeneficiario(true);
        // The handler captures this, so the adapter must live as long as the frame can raise the
        // event. AoDuploClique is read at each click and may be set later or left empty.
        quadro_->OnGridDblClick = [this] {
            if (AoDuploClique)
                AoDuploClique();
        };
    }
    QWidget *Quadro() override { return quadro_; }
    void Inicializa(TZorv *declaracao) override { quadro_->Inicializa(declaracao, nullptr, nullptr); }
    void Finaliza() override { quadro_->Finaliza(); }
    QString CpfCnpjSelecionado() const override { return quadro_->CpfCnpjSelecionado(); }
    // No result set at all counts the same as an empty one.
    bool TemResultado() const override { return quadro_->Resultado() && !quadro_->Resultado()->IsEmpty(); }

private:
    TFrPesquisarZorv *quadro_;
};

class TPesquisaDeclaracoes : public IPesquisaDeclaracoes {
public:
    explicit TPesquisaDeclaracoes(QWidget *pai) : quadro_(new TFrPesquisaDeclaracoes(pai))
    {
        quadro_->setObjectName(QStringLiteral("FrPesquisaDeclaracoes1"));
        quadro_->OnChangeSelection = [this](QObject *) {
            if (AoMudarSelecao)
                AoMudarSelecao();
        };
    }
    QWidget *Quadro() override { return quadro_; }
    void SomenteTransmitidas() override
    {
        quadro_->Transmitidas = true;
        quadro_->SetModo(1);
    }
    void Pesquisar(const QString &pasta, QStringList *resultado) override
    {
        // The frame's search takes no folder argument, so the folder is set first.
        quadro_->Pasta = pasta;
        quadro_->Pesquisar(resultado);
    }
    int QtdSelecionadas() const override { return quadro_->QtdSelecionadas; }
    QStringList ArquivosSelecionados() override { return quadro_->ArquivosSelecionados(); }
    void LimpaSelecao() override { quadro_->LimpaSelecao(); }

private:
    TFrPesquisaDeclaracoes *quadro_;
};

} // namespace

void InstalaQuadrosRelatorios()
{
    // The statement screen prints its beneficiary's statement through this.
    ImprimeComprovanteInstalado() = [](TZorv &declaracao, const QString &ni, bool visualizar) {
        ImprimeComprovantes(declaracao, ni, visualizar);
    };
    // Each call makes a new adapter that belongs to the caller.
    FabricaPesquisaBeneficiario() = [](QWidget *pai) -> std::unique_ptr<IPesquisaBeneficiario> {
        return std::make_unique<TPesquisaBeneficiario>(pai);
    };
    FabricaPesquisaDeclaracoes() = [](QWidget *pai) -> std::unique_ptr<IPesquisaDeclaracoes> {
        return std::make_unique<TPesquisaDeclaracoes>(pai);
    };
}

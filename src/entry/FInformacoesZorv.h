#pragma once
// The declarant and responsible screen: the declarant's identification (its
// number read-only, its name), the legal nature and the indicators of a
// company, the special situation with its event, whether the declaration is
// rectifying with the receipt number, the person responsible before the CNPJ,
// and the person who fills in the declaration (chosen from, or added to, the
// list of responsible people of the common database). The edits are bound to
// the open declaration's value objects; the declaration record is stored
// through the catalogue collection when the responsible person changes and
// when the user leaves the screen.
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>

class TZorv;
class TColecaoZorv;
class TFrDeclaracao;
namespace Ui { class TFrInformacoesZorv; }

class TFrInformacoesZorv : public QWidget {
    Q_OBJECT
public:
    explicit TFrInformacoesZorv(QWidget *parent = nullptr);
    ~TFrInformacoesZorv() override;

    Ui::TFrInformacoesZorv *Interface() const { return ui.get(); }

    TZorv *Zorv = nullptr;
    TColecaoZorv *Colecao = nullptr;
    TFrDeclaracao *Declaracao = nullptr;
    bool Carregado = false;
    QString DataAnterior;

    void Abrir(TFrDeclaracao *declaracao);
    void Fechar();
    // Whether the user may leave the screen; stores the declaration record.
    bool PodeSair();
    void AssociaDeclarante();
    void AssociaResponsavel();
    QWidget *ControleAtivo() const;

    // One row of the list of responsible people.
    struct TLinhaResponsavel {
        QString nrPf, cpf, nome, ddd, telefone, ramal, fax, email;
    };
    const QVector<TLinhaResponsavel> &Responsaveis() const { return responsaveis_; }

private:
    bool PessoaFisica() const;
    bool RespIgualDeclarante() const;
    void MostraIndicadores();
    void AjustaTipoDeclarante();
    void AjustaNatureza();
    void CarregaResponsaveis();
    const TLinhaResponsavel *ProcuraResponsavel(const QString &texto) const;
    void CopiaResponsavel(const TLinhaResponsavel &linha);
    void LimpaResponsavel();
    void RegraNomeResponsavel();
    void SalvaDeclaracao();

    bool DeNomeExit();
    void DeNomeChange();
    void RetificadoraClick();
    void EdDataEventoEnter();
    bool EdDataEventoExit();
    void DblcResponsavelChange(const QString &texto);
    void DblcResponsavelEscolhido(int indice);
    bool DblcResponsavelExit();
    bool DeNomeRespExit();
    bool GbExit();
    bool FrameExit();

    std::unique_ptr<Ui::TFrInformacoesZorv> ui;
    QVector<TLinhaResponsavel> responsaveis_;
    bool preenchendoCombo_ = false;
};

#pragma once
// The backup wizard: the whole database (the catalogue and every declaration's
// file) into a ".cmp" file, or one declaration chosen from the catalogue into
// a ".dbk" file. It writes through a work file that takes the backup's name
// only when the compression succeeded, and remembers the folder and name of
// the last whole-database backup in the settings file and the folder in the
// registry, where the start-up reminder and the restore look for backups.
// The caller closes the open declaration and the collections first.
#include <QString>
#include <QStringList>
#include <memory>

#include "ui/AssistenteNovo.h"

class TQmtSaveDialogBox;
class TModeloCatalogo;
namespace Ui { class TFormAssistCopSeg; }

class TFormAssistCopSeg : public TFormAssistNovo {
    Q_OBJECT
public:
    enum : int { PaginaOpcao = 1, PaginaArquivo, PaginaDisquete, PaginaCompressao, PaginaSucesso, PaginaFalha, PaginaDeclaracoes };

    explicit TFormAssistCopSeg(QWidget *dono);
    ~TFormAssistCopSeg() override;

    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int pagina) override;
    bool PodeAvancar(int indice) override;

    bool ValidaArquivo();
    QString MontaFiltro() const;
    void AplicaFiltro();
    bool NumeroComDVCorreto(const QString &texto) const;

    void btnLocalizarClick();
    void EdArquivoChange();
    void CancelarClick();

    bool CopiaDoBanco() const;
    bool Disquete() const { return disquete_; }
    int ResultadoCompressao() const { return resultado_; }
    QString Destino() const { return destino_; }
    QString Erro() const { return erro_; }
    QStringList Arquivos() const { return arquivos_; }
    Ui::TFormAssistCopSeg *Interface() const { return ui.get(); }
    TQmtSaveDialogBox *DialogoSalvar() const { return salvar_.get(); }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void MontaListaArquivos();
    bool Comprime();
    void GravaConfiguracao();
    void MostraDeclaracoes(const TModeloCatalogo &catalogo);
    int LinhaSelecionada() const;

    std::unique_ptr<Ui::TFormAssistCopSeg> ui;
    std::unique_ptr<TQmtSaveDialogBox> salvar_;
    std::unique_ptr<TModeloCatalogo> catalogo_;
    QString dirDefault_;
    QString dirUltimo_;
    QString arqDefault_;
    QString nomeCopiaDeclaracao_;
    QString arqUltimo_;
    QString sqlSalvo_;
    QString destino_;
    QString erro_;
    QStringList arquivos_;
    qint64 tamanhoTotal_ = 0;
    bool disquete_ = false;
    bool mostrado_ = false;
    int resultado_ = 0;
};

#pragma once
// The restore wizard: a whole-database backup (".cmp") replaces the catalogue
// and every declaration file; a declaration's backup (".dbk") adds or
// replaces that declaration and writes its catalogue row. The backup is
// unpacked into the temporary folder and checked there; the current files
// are replaced only when every new one is sound, and are put back when a
// step fails (see RestauraCopia.h). The caller closes the open declaration
// and the collections first, and reopens the catalogue afterwards.
#include <QString>
#include <memory>

#include "ui/AssistenteNovo.h"

class TQmtOpenDialogBox;
namespace Ui { class TFormAssistRestCopSeg; }

class TFormAssistRestCopSeg : public TFormAssistNovo {
    Q_OBJECT
public:
    enum : int { PaginaOpcao = 1, PaginaArquivo, PaginaDescompressao, PaginaSucesso, PaginaFalha, PaginaQuestao, PaginaAtualizacao };

    explicit TFormAssistRestCopSeg(QWidget *dono);
    ~TFormAssistRestCopSeg() override;

    void MostraPagina(int pagina) override;
    bool ExecutaPasso(int pagina) override;
    bool PodeAvancar(int indice) override;

    bool ValidaArquivo();
    void btnLocalizarClick();
    void CancelarClick();

    bool CopiaDoBanco() const;
    QString Origem() const { return origem_; }
    int ResultadoDescompressao() const { return resultado_; }
    int TotalAtual() const { return totalAtual_; }
    int TotalRestaurado() const { return totalRestaurado_; }
    QString Erro() const { return erro_; }
    Ui::TFormAssistRestCopSeg *Interface() const { return ui.get(); }
    TQmtOpenDialogBox *DialogoAbrir() const { return abrir_.get(); }

private:
    bool Descomprime();
    bool Atualiza();

    std::unique_ptr<Ui::TFormAssistRestCopSeg> ui;
    std::unique_ptr<TQmtOpenDialogBox> abrir_;
    QString dirDefault_;
    QString dirUltimo_;
    QString arqDefault_;
    QString arqUltimo_;
    QString origem_;
    QString erro_;
    bool aborta_ = false;
    int resultado_ = 0;
    int totalAtual_ = 0;
    int totalRestaurado_ = 0;
    int ano_ = 0;
};

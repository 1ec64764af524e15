/*
 * Binds a generated dialog with four push buttons to the wizard protocol of TAssistenteBase. The
 * constructor builds the window and routes each click to a base handler, which moves between the
 * steps; Enter arrives through TeclaEnter and becomes a click on one of the same buttons.
 */
#include "ui/Assistente.h"

#include <QPushButton>

#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/geral.h"
#include "ui_Assistente.h"

TEstado::TEstado(TFormAssist *dono, int pagina) : TEstadoBase(dono, pagina) {}

// The downcast holds because the constructor accepts only a TFormAssist as owner.
TFormAssist *TEstado::Dono() const
{
    return static_cast<TFormAssist *>(DonoBase());
}

TFormAssist::TFormAssist(QWidget *dono) : TAssistenteBase(dono), ui(std::make_unique<Ui::TFormAssist>())
{
    ui->setupUi(this);
    // AdicionaPagina moves a page into this area only if the area is already set, so this precedes
    // any page a derived wizard adds.
    SetAreaPaginas(ui->PnPaginas);
    aparencia::AplicaDialogo(this);
    const TDmGeral &imagens = TDmGeral::Instancia();
    ui->CancelBtn->setIcon(imagens.Icone(ImgCancelar));
    ui->BtnRetornar->setIcon(imagens.Icone(ImgVoltar));
    ui->BtnAvancar->setIcon(imagens.Icone(ImgAvancar));
    ui->BtnOK->setIcon(imagens.Icone(ImgConcluir));
    ui->BtnRetornar->setEnabled(false);
    // Enter presses the default button, Esc the dialog's reject (Cancelar).
    ui->BtnAvancar->setAutoDefault(true);
    ui->BtnAvancar->setDefault(true);
    // The inner lambda copies acao because it runs on later clicks, after this call has returned.
    const auto protegido = [this](void (TAssistenteBase::*acao)()) {
        return [this, acao] { Protegido([&] { (this->*acao)(); }); };
    };
    connect(ui->CancelBtn, &QPushButton::clicked, this, protegido(&TAssistenteBase::CancelBtnClick));
    connect(ui->BtnRetornar, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnRetornarClick));
    connect(ui->BtnAvancar, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnAvancarClick));
    connect(ui->BtnOK, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnOKClick));
}

// Defined here because unique_ptr needs the complete Ui::TFormAssist to delete it, and the header
// only declares that type.
TFormAssist::~TFormAssist() = default;

QPushButton *TFormAssist::CancelBtn() const { return ui->CancelBtn; }
QPushButton *TFormAssist::BtnRetornar() const { return ui->BtnRetornar; }
QPushButton *TFormAssist::BtnAvancar() const { return ui->BtnAvancar; }
QPushButton *TFormAssist::BtnOK() const { return ui->BtnOK; }

void TFormAssist::TeclaEnter()
{
    // The default button when it is on; on a page where Concluir alone is on,
    // that one.
    if (ui->BtnAvancar->isVisible() && ui->BtnAvancar->isEnabled())
        ui->BtnAvancar->click();
    else if (ui->BtnOK->isVisible() && ui->BtnOK->isEnabled())
        ui->BtnOK->click();
}

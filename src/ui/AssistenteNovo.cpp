#include "ui/AssistenteNovo.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/geral.h"
#include "ui_AssistenteNovo.h"

// --- steps ----------------------------------------------------------------------------

void TEstadoBase::MostraPagina()
{
    dono_->MostraPagina(pagina_);
}

void TEstadoBase::Executa()
{
    do {
        MostraPagina();
        if (!SemMarca())
            Repete();
    } while (!SemMarca());
    AoEntrar();
}

TEstadoNovo::TEstadoNovo(TFormAssistNovo *dono, int pagina) : TEstadoBase(dono, pagina) {}

TFormAssistNovo *TEstadoNovo::Dono() const
{
    return static_cast<TFormAssistNovo *>(DonoBase());
}

// --- the protocol -------------------------------------------------------------------

TAssistenteBase::TAssistenteBase(QWidget *dono) : QDialog(dono) {}

TAssistenteBase::~TAssistenteBase() = default;

void TAssistenteBase::EntraEstado()
{
    if (cancelado_ || indiceAtual_ == -1)
        SetModalResult(ResultadoCancela);
    else if (indiceAtual_ == 0)
        SetModalResult(ResultadoOk);
    else if (indiceAtual_ >= 1 && indiceAtual_ <= quantidade_) {
        estadoAtual_ = estados_[indiceAtual_ - 1].get();
        estadoAtual_->Executa();
    }
}

bool TAssistenteBase::PodeAvancar(int)
{
    return true;
}

void TAssistenteBase::AdicionaEstado(TEstadoBase *estado)
{
    if (quantidade_ >= MaximoEstados) {
        delete estado;
        throw std::logic_error("A wizard holds at most 15 steps");
    }
    estados_[quantidade_++].reset(estado);
}

void TAssistenteBase::SetMarca(bool marca)
{
    if (estadoAtual_)
        estadoAtual_->SetMarca(marca);
}

void TAssistenteBase::AdicionaPagina(QWidget *pagina)
{
    if (quantidadePaginas_ >= MaximoEstados)
        throw std::logic_error("A wizard holds at most 15 pages");
    paginas_[quantidadePaginas_++] = pagina;
    if (areaPaginas_ && pagina->parentWidget() != areaPaginas_) {
        pagina->setParent(areaPaginas_);
        areaPaginas_->layout()->addWidget(pagina);
    }
    pagina->setVisible(quantidadePaginas_ == 1);
}

QWidget *TAssistenteBase::Pagina(int n) const
{
    return n >= 1 && n <= quantidadePaginas_ ? paginas_[n - 1] : nullptr;
}

void TAssistenteBase::TrocaPagina(int n)
{
    if (QWidget *mostrada = Pagina(paginaMostrada_))
        mostrada->hide();
    if (QWidget *nova = Pagina(n))
        nova->show();
    paginaMostrada_ = n;
}

TEstadoBase *TAssistenteBase::Estado(int indice) const
{
    return indice >= 1 && indice <= quantidade_ ? estados_[indice - 1].get() : nullptr;
}

void TAssistenteBase::SetModalResult(int resultado)
{
    modalResult_ = resultado;
    done(resultado == ResultadoOk ? QDialog::Accepted : QDialog::Rejected);
}

void TAssistenteBase::Avanca(int evento)
{
    ocupado_ = true;
    try {
        do {
            if (!PodeAvancar(indiceAtual_))
                break;
            int antigo = 0;
            if (indiceAtual_ > 0) {
                antigo = indiceAtual_;
                continua_ = Estado(indiceAtual_) ? Estado(indiceAtual_)->Transicao(evento) : false;
            }
            if (indiceAtual_ > 0 && Estado(indiceAtual_))
                indiceAtual_ = Estado(indiceAtual_)->GetProximo();
            if (indiceAtual_ > 0 && Estado(indiceAtual_))
                Estado(indiceAtual_)->SetAnterior(antigo);
            EntraEstado();
        } while (continua_);
    } catch (...) {
        ocupado_ = false;
        throw;
    }
    ocupado_ = false;
}

void TAssistenteBase::BtnAvancarClick()
{
    if (!AvancarPermitido() || ocupado_)
        return;
    Avanca(TEstadoBase::EventoAvancar);
}

void TAssistenteBase::BtnOKClick()
{
    if (ocupado_)
        return;
    Avanca(TEstadoBase::EventoConcluir);
}

void TAssistenteBase::BtnRetornarClick()
{
    if (!ocupado_) {
        ocupado_ = true;
        try {
            // The step the wizard stands on tells where it came from, so
            // repeated Voltar walks back along the steps actually visited.
            if (TEstadoBase *aqui = Estado(indiceAtual_))
                indiceAtual_ = aqui->GetAnterior();
            if (TEstadoBase *anterior = Estado(indiceAtual_))
                anterior->MostraPagina();
        } catch (...) {
            ocupado_ = false;
            AposVoltar();
            throw;
        }
        ocupado_ = false;
    }
    AposVoltar();
}

void TAssistenteBase::reject()
{
    Protegido([this] { CancelBtnClick(); });
}

void TAssistenteBase::CancelBtnClick()
{
    if (cancelando_)
        return;
    cancelando_ = true;
    try {
        cancelado_ = true;
        EntraEstado();
    } catch (...) {
        cancelando_ = false;
        SetModalResult(ResultadoCancela);
        throw;
    }
    cancelando_ = false;
    if (CancelaRepeteResultado())
        SetModalResult(ResultadoCancela);
}

// --- the newer form ---------------------------------------------------------------------

TFormAssistNovo::TFormAssistNovo(QWidget *dono) : TAssistenteBase(dono), ui(std::make_unique<Ui::TFormAssistNovo>())
{
    ui->setupUi(this);
    SetAreaPaginas(ui->PnPaginas);
    aparencia::AplicaDialogo(this);
    const TDmGeral &imagens = TDmGeral::Instancia();
    ui->btnCancel->setIcon(imagens.Icone(ImgCancelar));
    ui->btnPrior->setIcon(imagens.Icone(ImgVoltar));
    ui->btnNext->setIcon(imagens.Icone(ImgAvancar));
    ui->btnFinish->setIcon(imagens.Icone(ImgConcluir));
    // Handlers that raise must not cross the event loop: a step's failure
    // leaves the wizard on the page shown, its guards cleared.
    const auto protegido = [this](void (TAssistenteBase::*acao)()) {
        return [this, acao] {
            try {
                (this->*acao)();
            } catch (const std::exception &e) {
                MostraExcecao(e);
            }
        };
    };
    connect(ui->btnCancel, &QPushButton::clicked, this, protegido(&TAssistenteBase::CancelBtnClick));
    connect(ui->btnPrior, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnRetornarClick));
    connect(ui->btnNext, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnAvancarClick));
    connect(ui->btnFinish, &QPushButton::clicked, this, protegido(&TAssistenteBase::BtnOKClick));
}

TFormAssistNovo::~TFormAssistNovo() = default;

QPushButton *TFormAssistNovo::BotaoCancelar() const { return ui->btnCancel; }
QPushButton *TFormAssistNovo::BotaoVoltar() const { return ui->btnPrior; }
QPushButton *TFormAssistNovo::BotaoAvancar() const { return ui->btnNext; }
QPushButton *TFormAssistNovo::BotaoConcluir() const { return ui->btnFinish; }

void TFormAssistNovo::HabilitaCancelar(bool valor) { ui->btnCancel->setEnabled(valor); }
void TFormAssistNovo::HabilitaVoltar(bool valor) { ui->btnPrior->setEnabled(valor); }
void TFormAssistNovo::HabilitaConcluir(bool valor) { ui->btnFinish->setEnabled(valor); }

void TFormAssistNovo::HabilitaAvancar(bool valor)
{
    ui->btnNext->setEnabled(valor);
    proximoPermitido_ = valor;
}

void TFormAssistNovo::keyPressEvent(QKeyEvent *evento)
{
    try {
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            // A page whose only way on is Concluir (the last one, often with
            // Cancelar off too) ends with Enter: the keyboard alone must be
            // able to leave every page.
            if (!proximoPermitido_ && ui->btnFinish->isEnabled() && !ui->btnNext->isEnabled())
                BtnOKClick();
            else
                BtnAvancarClick();
            return;
        }
        if (evento->key() == Qt::Key_Escape) {
            CancelBtnClick();
            return;
        }
    } catch (const std::exception &e) {
        MostraExcecao(e);
        return;
    }
    TAssistenteBase::keyPressEvent(evento);
}

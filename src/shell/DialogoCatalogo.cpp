#include "shell/DialogoCatalogo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "model/Util.h"
#include "shell/Excecoes.h"

const QString SqlOrdemCatalogo = QStringLiteral("order by IN_PF_PJ, NR_PF_PJ");

TDialogoCatalogo::TDialogoCatalogo(QWidget *dono) : QDialog(dono), modelo_(new TModeloCatalogo(this))
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &TDialogoCatalogo::TimerBusca);
}

void TDialogoCatalogo::Prepara(QTableView *grade, QLineEdit *numero, QLineEdit *nome, QLineEdit *ano, QPushButton *ok)
{
    grade_ = grade;
    edtNumero_ = numero;
    edtNome_ = nome;
    edtAno_ = ano;
    btnOk_ = ok;
    PreparaGradeCatalogo(grade_, modelo_);
    SomenteDigitosFiltro(edtNumero_);
    SomenteDigitosFiltro(edtAno_);
    for (QLineEdit *edicao : {edtNumero_, edtNome_, edtAno_})
        connect(edicao, &QLineEdit::textEdited, this, [this] { Protegido([this] { AplicaFiltro(); }); });
    grade_->installEventFilter(this);
    connect(grade_, &QTableView::doubleClicked, this, [this] {
        if (OkHabilitado())
            Protegido([this] { Confirma(); });
    });
    connect(btnOk_, &QPushButton::clicked, this, [this] { Protegido([this] { Confirma(); }); });
}

int TDialogoCatalogo::LinhaAtual() const
{
    const QModelIndex atual = grade_ ? grade_->currentIndex() : QModelIndex();
    return atual.isValid() ? atual.row() : -1;
}

void TDialogoCatalogo::SetLinhaAtual(int linha)
{
    if (!grade_ || linha < 0 || linha >= modelo_->rowCount())
        return;
    grade_->setCurrentIndex(modelo_->index(linha, 0));
    grade_->selectRow(linha);
}

void TDialogoCatalogo::HabilitaOk(bool valor)
{
    if (btnOk_)
        btnOk_->setEnabled(valor);
}

bool TDialogoCatalogo::OkHabilitado() const
{
    return btnOk_ && btnOk_->isEnabled();
}

QWidget *TDialogoCatalogo::ControleAtivo() const
{
    QWidget *foco = QApplication::focusWidget();
    return foco && foco->window() == this ? foco : nullptr;
}

void TDialogoCatalogo::AplicaFiltro()
{
    AntesDoFiltro();
    if (NumeroComDVCorreto(edtNumero_->text(), ControleAtivo() == edtNumero_))
        return;
    const QString anterior = modelo_->Sql();
    const QString filtro = MontaFiltroCatalogo(edtNumero_->text(), edtNome_->text(), edtAno_->text(), Exercicio());
    QString sql = LinhaSelect();
    if (!filtro.isEmpty())
        sql += QStringLiteral("\nwhere ") + filtro;
    sql += QLatin1Char('\n') + SqlOrdemCatalogo;
    modelo_->Abre(sql);
    if (modelo_->rowCount() == 0) {
        // Nothing matches: the previous list comes back and the user is told
        // which filter found nothing.
        modelo_->Abre(anterior);
        ListaVazia();
        QWidget *ativo = ControleAtivo();
        if (ativo == edtNumero_)
            AvisoDeclaracaoNaoEncontrada(0);
        else if (ativo == edtNome_)
            AvisoDeclaracaoNaoEncontrada(1);
        else if (ativo == edtAno_)
            AvisoDeclaracaoNaoEncontrada(2);
    }
    SetLinhaAtual(0);
}

void TDialogoCatalogo::BuscaRapida(const QString &texto)
{
    buscaRapida_ += texto;
    ultimaTecla_.start();
    timer_.start();
}

void TDialogoCatalogo::TimerBusca()
{
    if (!grade_ || !grade_->isEnabled() || !ultimaTecla_.isValid() || ultimaTecla_.elapsed() <= 864)
        return;
    timer_.stop();
    const int n = modelo_->rowCount();
    const int atual = LinhaAtual();
    const auto procura = [&](const QString &tipo) {
        for (int linha = atual + 1; linha < n; ++linha)
            if (modelo_->Campo(linha, QStringLiteral("IN_PF_PJ")).toString() == tipo
                && modelo_->Campo(linha, QStringLiteral("NR_PF_PJ")).toString().startsWith(buscaRapida_))
                return linha;
        return -1;
    };
    int achada = procura(QStringLiteral("1"));
    if (achada < 0)
        achada = procura(QStringLiteral("2"));
    if (achada < 0)
        for (int linha = 0; linha < n && achada < 0; ++linha)
            if (modelo_->Campo(linha, QStringLiteral("CPF_CNPJ")).toString().startsWith(buscaRapida_))
                achada = linha;
    if (achada >= 0)
        SetLinhaAtual(achada);
    buscaRapida_.clear();
}

void TDialogoCatalogo::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (OkHabilitado())
            Protegido([this] { Confirma(); });
        return;
    }
    QDialog::keyPressEvent(evento); // Esc: Cancelar
}

bool TDialogoCatalogo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grade_ && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (!texto.isEmpty() && texto.at(0).isDigit()) {
            BuscaRapida(texto);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

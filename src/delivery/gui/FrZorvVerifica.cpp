#include "delivery/gui/FrZorvVerifica.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "controlsuite/Uxdbgrid.h"
#include "model/Erros.h"
#include "platform/dataset/DataSource.h"
#include "ui/Excecoes.h"
#include "ui/TeclasDaLista.h"
#include "ui/geral.h"
#include "ui_FrZorvVerifica.h"

namespace {

// How a row is drawn after its code: picture, font, offsets of picture and text.
struct Estilo {
    QIcon icone;
    int tamanho = 7;
    bool negrito = false;
    QColor cor = Qt::black;
    int deslocaIcone = 50;
    int deslocaTexto = 30;
    bool mudaFonte = true;
};

Estilo EstiloDoCodigo(const QString &codigo, bool dependente)
{
    const QColor azul(0, 0, 255), verdeAzulado(0, 128, 128);
    QStyle *s = QApplication::style();
    const TDmGeral &g = TDmGeral::Instancia();
    const int recuo = dependente ? 75 : 50;
    if (codigo == QLatin1String("08"))
        return {g.Icone(ImgPendencias), 9, true, azul, 0, 17};
    if (codigo == QLatin1String("09"))
        return {s->standardIcon(QStyle::SP_DirIcon), 9, true, verdeAzulado, 10, 22};
    if (codigo == QLatin1String("11"))
        return {s->standardIcon(QStyle::SP_FileDialogDetailedView), 9, true, verdeAzulado, 10, 22};
    if (codigo == QLatin1String("13"))
        return {QIcon(), 9, true, Qt::black, 32, 18};
    if (codigo == QLatin1String("30"))
        return {s->standardIcon(QStyle::SP_FileDialogInfoView), 9, true, verdeAzulado, 10, 22};
    if (codigo == QLatin1String("01"))
        return {s->standardIcon(QStyle::SP_MessageBoxCritical), 7, false, Qt::black, recuo, 30};
    if (codigo == QLatin1String("00"))
        return {s->standardIcon(QStyle::SP_MessageBoxWarning), 7, false, Qt::black, recuo, 30};
    if (codigo == QLatin1String("20"))
        return {g.Icone(ImgOk), 9, true, Qt::black, 20, 28};
    if (codigo == QLatin1String("10"))
        return {QIcon(), 9, true, Qt::black, 20, 28};
    Estilo e;
    e.mudaFonte = false;
    return e;
}

// A line too long for `largura` loses whole words from its middle: the start
// says what is wrong, the end (month, beneficiary) which line it is, and no
// word is left cut in two. Words are taken from the end and the start in
// turn while they fit around the ellipsis; a line whose first and last
// words do not fit even alone is cut by characters after all.
QString AbreviaPorPalavras(const QFontMetrics &medidas, const QString &linha, int largura)
{
    if (medidas.horizontalAdvance(linha) <= largura)
        return linha;
    const QStringList palavras = linha.split(QLatin1Char(' '));
    qsizetype inicio = 0;            // words kept from the start
    qsizetype fim = palavras.size(); // words kept from `fim` to the end
    const auto texto = [&](qsizetype i, qsizetype f) {
        QStringList partes = palavras.mid(0, i);
        partes << QStringLiteral("\u2026") << palavras.mid(f);
        return partes.join(QLatin1Char(' '));
    };
    const auto cabe = [&](qsizetype i, qsizetype f) { return medidas.horizontalAdvance(texto(i, f)) <= largura; };
    for (bool vezDoFim = true; inicio < fim; vezDoFim = !vezDoFim) {
        const bool fimCabe = cabe(inicio, fim - 1);
        const bool inicioCabe = cabe(inicio + 1, fim);
        if (!fimCabe && !inicioCabe)
            break;
        if (fimCabe && (vezDoFim || !inicioCabe))
            --fim;
        else
            ++inicio;
    }
    if (inicio == 0 && fim == palavras.size())
        return medidas.elidedText(linha, Qt::ElideMiddle, largura);
    return texto(inicio, fim);
}

// A title line (the declaration's, a group's) too long for `largura` keeps
// its words from the start while they fit before an ellipsis: the name of
// whose declaration it is reads whole up to a word's end, never with words
// missing from its middle.
QString AbreviaNoFim(const QFontMetrics &medidas, const QString &linha, int largura)
{
    if (medidas.horizontalAdvance(linha) <= largura)
        return linha;
    const QStringList palavras = linha.split(QLatin1Char(' '));
    const auto texto = [&](qsizetype n) {
        QStringList partes = palavras.mid(0, n);
        while (!partes.isEmpty() && partes.last().isEmpty())
            partes.removeLast();
        partes << QStringLiteral("\u2026");
        return partes.join(QLatin1Char(' '));
    };
    qsizetype n = 0;
    while (n + 1 < palavras.size() && medidas.horizontalAdvance(texto(n + 1)) <= largura)
        ++n;
    if (n == 0)
        return medidas.elidedText(linha, Qt::ElideRight, largura);
    return texto(n);
}

} // namespace

TFrZorvVerificaTela::TFrZorvVerificaTela(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TFrZorvVerificaTela>())
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("QLabel { color: #525252; } #PnBaixo, #PnBotoes { background: #F2F2F2; }"
                                 "#PanelNumErros, #PanelNumAvisos, #PnVerificados { background: #F2F2F2; }"
                                 "#shpTop { border: 1px solid #B9D0DE; background: #DFE8ED; }"));
    verifica_.SetMostraAvisos(TFrZorvVerifica::LeMostraAvisos());
    ui->CkbAvisos->setChecked(verifica_.MostraAvisos());
    ui->LbParada->hide();

    TClientDataSet &cds = verifica_.CdsVerifica();
    cds.CreateDataSet();
    // A list made anew or with a line gone is measured again from its start.
    cds.AfterClose = [this](TDataSet &) { registrosMedidos_ = 0; alturaPrecisa_ = 0; };
    cds.AfterDelete = cds.AfterClose;
    fonte_ = std::make_unique<TDataSource>(&cds);
    TuxDBGrid *grade = ui->DbgErrosEncontrados;
    grade->SetUseTFields(false);
    grade->SetOptions(dgBit(dgRowSelect) | dgBit(dgAlwaysShowSelection));
    grade->SetReadOnly(true);
    grade->SetDefaultDrawing(false);
    grade->SetSelected({QStringLiteral("DESCRICAO\t120\t")});
    grade->setStyleSheet(QStringLiteral("background: #DFE8ED; color: #525252; font-family: Arial;"));
    grade->OnDrawDataCell = [this](const QRect &r, TField *f, TGridDrawState s) { DesenhaCelula(r, f, s); };
    grade->OnDblClick = [this] { Protegido([this] { DbgErrosEncontradosDblClick(); }); };
    grade->OnRowChanged = [this] { AtualizaTela(); };
    grade->viewport()->installEventFilter(this);
    // Enter on a line goes to its field, as a double-click and "Posicionar"
    // do: the list is where the clerk's keys are while reading it. Esc is
    // the window's.
    teclasdalista::Liga(grade, [this] {
        if (ui->BbPosicionar->isEnabled())
            Protegido([this] { DbgErrosEncontradosDblClick(); });
    });
    grade->SetDataSource(fonte_.get());
    AjustaColuna();

    verifica_.AoAtualizar = [this] { AtualizaTela(); };
    verifica_.AoCursor = [](bool ampulheta) {
        if (ampulheta && !QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (!ampulheta)
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    };

    connect(ui->BbStop, &QPushButton::clicked, this, [this] { Protegido([this] { BbStopClick(); }); });
    connect(ui->BbPosicionar, &QPushButton::clicked, this, [this] { Protegido([this] { DbgErrosEncontradosDblClick(); }); });
    connect(ui->BbImprimir, &QPushButton::clicked, this, [this] { Protegido([this] { BbImprimirClick(); }); });
    connect(ui->CkbAvisos, &QCheckBox::clicked, this, [this](bool marcado) {
        verifica_.SetMostraAvisos(marcado);
        TFrZorvVerifica::GravaMostraAvisos(marcado);
        if (AoMudarAvisos && !rodando_)
            Protegido([this] { AoMudarAvisos(); });
    });
    AtualizaTela();
}

TFrZorvVerificaTela::~TFrZorvVerificaTela()
{
    verifica_.AoAtualizar = nullptr;
    verifica_.AoCursor = nullptr;
    verifica_.CdsVerifica().AfterClose = nullptr;
    verifica_.CdsVerifica().AfterDelete = nullptr;
    ui->DbgErrosEncontrados->SetDataSource(nullptr);
}

void TFrZorvVerificaTela::VerificaDeclaracoes(int &verificados)
{
    rodando_ = true;
    ui->LbParada->hide();
    ui->LbExplicacao->show();
    // Neither jump nor stop offered (the report wizard): the list alone.
    const bool botoes = verifica_.PodePosicionar || verifica_.PodeParar;
    ui->PnBotoes->setVisible(botoes);
    ui->BbPosicionar->setVisible(verifica_.PodePosicionar && !verifica_.SemPosicionamento);
    ui->BbStop->setVisible(verifica_.PodeParar);
    // The run's stop button is in this frame's window: its clicks reach it.
    verifica_.JanelaParar = window();
    struct Fim {
        TFrZorvVerificaTela *t;
        ~Fim()
        {
            t->rodando_ = false;
            t->AtualizaTela();
        }
    } fim{this};
    verifica_.VerificaDeclaracoes(verificados);
    verifica_.CdsVerifica().First();
}

void TFrZorvVerificaTela::BbStopClick()
{
    verifica_.SetInterrompida(true);
    verifica_.ProcessaMensagens();
}

void TFrZorvVerificaTela::DbgErrosEncontradosDblClick()
{
    if (ui->BbStop->isVisible() && ui->BbStop->isEnabled())
        return;
    QWidget *janela = window();
    if (!parentWidget() || janela == this)
        return;
    verifica_.Posiciona([janela] { janela->showMinimized(); });
}

void TFrZorvVerificaTela::BbImprimirClick()
{
    if (AoImprimir)
        AoImprimir();
}

void TFrZorvVerificaTela::AtualizaTela()
{
    ui->PanelNumErros->setText(QString::number(verifica_.NumErros()));
    ui->PanelNumAvisos->setText(QString::number(verifica_.NumAvisos()));
    ui->PnVerificados->setText(QString::number(verifica_.Verificados()));
    const bool emCurso = !verifica_.Concluida() && !verifica_.Interrompida();
    const bool parar = verifica_.PodeParar && emCurso;
    ui->BbStop->setEnabled(parar);
    ui->BbImprimir->setEnabled(!parar);
    ui->BbPosicionar->setEnabled(verifica_.PodePosicionar && !emCurso && !rodando_ && verifica_.LinhaPosicionavel());
    if (verifica_.Interrompida()) {
        ui->LbParada->setText(verifica_.TextoInterrupcao());
        ui->LbParada->show();
        ui->LbExplicacao->hide();
    }
    AjustaAltura();
    ui->DbgErrosEncontrados->viewport()->update();
}

void TFrZorvVerificaTela::DesenhaCelula(const QRect &rect, TField *campo, unsigned estado)
{
    QPainter *p = ui->DbgErrosEncontrados->GetCanvas();
    if (!p || !campo)
        return;
    TDataSet *dados = campo->DataSet();
    const QString texto = campo->AsString();
    const bool dependente =
        dados && dados->FieldByName(QStringLiteral("QUEM_EH"))->AsString() == QLatin1String("Dependente");
    const Estilo e = EstiloDoCodigo(texto.left(2), dependente);
    p->save();
    p->fillRect(rect, QColor(223, 232, 237));
    QFont fonte = p->font();
    if (e.mudaFonte) {
        fonte.setFamily(QStringLiteral("Arial"));
        fonte.setPointSize(e.tamanho);
        fonte.setBold(e.negrito);
    }
    p->setFont(fonte);
    const int lado = qMin(16, rect.height() - 2);
    if (!e.icone.isNull())
        e.icone.paint(p, QRect(rect.left() + e.deslocaIcone, rect.top() + (rect.height() - lado) / 2, lado, lado));
    p->setPen((estado & gdSelected) ? QColor(0, 0, 128) : e.cor);
    const QRect area = rect.adjusted(e.deslocaIcone + e.deslocaTexto, 0, -2, 0);
    const QString linha = texto.mid(2, 298);
    // A line longer than the list goes on below, word by word: the rows are
    // as tall as the longest line of the list needs (AjustaAltura), so that
    // every finding reads whole. Only while they are not yet (the list
    // narrowed a moment ago) does a line lose words from its middle, not its
    // end (where the month and the beneficiary tell the lines of one item
    // apart), and a title line from its end; the whole line is then its
    // tooltip.
    const QFontMetrics medidas(fonte);
    const QRect precisa = medidas.boundingRect(QRect(0, 0, area.width(), 1 << 20), Qt::TextWordWrap, linha);
    const bool inteira = precisa.width() <= area.width() && precisa.height() <= area.height();
    const QString desenhada = inteira      ? linha
                              : e.negrito ? AbreviaNoFim(medidas, linha, area.width())
                                          : AbreviaPorPalavras(medidas, linha, area.width());
    p->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | (inteira ? Qt::TextWordWrap : Qt::TextSingleLine), desenhada);
    desenhadas_.insert(rect.top(), desenhada);
    if (desenhada != linha)
        cortadas_.insert(rect.top(), linha);
    else
        cortadas_.remove(rect.top());
    p->restore();
}

void TFrZorvVerificaTela::AjustaColuna()
{
    TuxDBGrid *grade = ui->DbgErrosEncontrados;
    const int largura = grade->viewport()->width();
    if (largura > 0 && grade->ColCount() > 0 && grade->ColWidths(0) != largura)
        grade->SetColWidths(0, largura);
    AjustaAltura();
}

int TFrZorvVerificaTela::AlturaDaLinha(const QString &texto, bool dependente, int largura)
{
    const Estilo e = EstiloDoCodigo(texto.left(2), dependente);
    QFont fonte = ui->DbgErrosEncontrados->font();
    if (e.mudaFonte) {
        fonte.setFamily(QStringLiteral("Arial"));
        fonte.setPointSize(e.tamanho);
        fonte.setBold(e.negrito);
    }
    const int area = largura - e.deslocaIcone - e.deslocaTexto - 2;
    if (area <= 0)
        return 0;
    return QFontMetrics(fonte).boundingRect(QRect(0, 0, area, 1 << 20), Qt::TextWordWrap, texto.mid(2, 298)).height();
}

void TFrZorvVerificaTela::AjustaAltura()
{
    TuxDBGrid *grade = ui->DbgErrosEncontrados;
    TClientDataSet &cds = verifica_.CdsVerifica();
    if (ajustandoAltura_ || !cds.Active() || grade->ColCount() < 1)
        return;
    const int largura = grade->ColWidths(0);
    const int registros = cds.RecordCount();
    // The lines added since the last look are measured; all of them again
    // when the width changed or the list was made anew.
    if (largura != larguraMedida_ || registros < registrosMedidos_) {
        larguraMedida_ = largura;
        registrosMedidos_ = 0;
        alturaPrecisa_ = 0;
    }
    TField *descricao = cds.FieldByName(QStringLiteral("DESCRICAO"));
    TField *quemEh = cds.FieldByName(QStringLiteral("QUEM_EH"));
    for (int r = registrosMedidos_ + 1; r <= registros; ++r)
        cds.ReadRecord(r, [&] {
            alturaPrecisa_ = qMax(alturaPrecisa_, AlturaDaLinha(descricao->AsString(),
                                                                quemEh->AsString() == QLatin1String("Dependente"), largura));
        });
    registrosMedidos_ = registros;
    // One row of the grid's own font is the least; taller when a line needs it.
    const QFontMetrics medidas(grade->font());
    const int umaLinha = medidas.height() + 3;
    const int percentual = alturaPrecisa_ + 2 > umaLinha ? ((alturaPrecisa_ + 2) * 100 + umaLinha - 1) / umaLinha : 100;
    if (percentual == grade->RowHeightPercent())
        return;
    ajustandoAltura_ = true;
    grade->SetRowHeightPercent(percentual);
    const int colunas = grade->viewport()->width();
    if (colunas > 0 && grade->ColCount() > 0 && grade->ColWidths(0) != colunas)
        grade->SetColWidths(0, colunas);
    ajustandoAltura_ = false;
}

QString TFrZorvVerificaTela::TextoInteiro(int y) const
{
    TuxDBGrid *grade = ui->DbgErrosEncontrados;
    const TGridCoord celula = grade->MouseCoord(1, y);
    if (celula.Y < 0)
        return QString();
    return cortadas_.value(grade->CellRect(0, celula.Y).top());
}

QString TFrZorvVerificaTela::TextoDesenhado(int y) const
{
    TuxDBGrid *grade = ui->DbgErrosEncontrados;
    const TGridCoord celula = grade->MouseCoord(1, y);
    if (celula.Y < 0)
        return QString();
    return desenhadas_.value(grade->CellRect(0, celula.Y).top());
}

bool TFrZorvVerificaTela::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->DbgErrosEncontrados->viewport()) {
        if (evento->type() == QEvent::Resize)
            AjustaColuna();
        if (evento->type() == QEvent::ToolTip) {
            const auto *ajuda = static_cast<QHelpEvent *>(evento);
            const QString texto = TextoInteiro(ajuda->pos().y());
            if (texto.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(ajuda->globalPos(), texto, ui->DbgErrosEncontrados->viewport());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

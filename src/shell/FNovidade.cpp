/*
 * Shows a modal window of headings whose notes unfold over the panel one at a time. Clicks reach
 * the headings and the note through an event filter, and CliqueCabecalho fills, places and shows a
 * single text area that serves every heading. A heading is matched to its text purely by its
 * position in two parallel lists. The check box stores a setting that the main window reads at
 * start-up to decide whether to open this dialog by itself; ExibeNovidades does not consult it, so
 * the help menu can still open the window.
 */
#include "shell/FNovidade.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>

#include "model/Util.h"
#include "ui/Aparencia.h"
#include "ui_FNovidade.h"

namespace {

// The QPointer clears itself when the dialog is destroyed, so nothing has to reset it after
// closing and a later call can open the window again.
QPointer<TFoNovidade> &Referencia()
{
    static QPointer<TFoNovidade> janela;
    return janela;
}

// A missing entry falls back to "0" and counts as not shown yet. "1" and "TRUE" give true; other
// text, such as "2", gives false.
bool LeJahMostrou()
{
    const QString valor = TArquivoIni::LeValor(QStringLiteral("Geral"), QStringLiteral("JahMostrou"), QStringLiteral("0"));
    return valor == QLatin1String("1") || valor.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Entry i belongs to cabecalhos_[i], so both lists must change together. The trailing empty
// strings matter: CliqueCabecalho sizes the area by the number of entries, and the blanks make
// room for a paragraph that wraps. The last note is one paragraph plus two blanks, hence three
// lines high.
const QList<QStringList> &TFoNovidade::Notas()
{
    static const QList<QStringList> notas = {
        {QStringLiteral("       Devem  ser  declarados  no  código 1889  os  rendimentos  pagos  de  forma"),
         QStringLiteral(" acumulada relativos a anos-calendário anteriores ao do pagamento que sejam"),
         QStringLiteral(" decorrentes   de   aposentadoria,    pensão,    transferência    para   a     reserva"),
         QStringLiteral(" remunerada ou  reforma, pagos pela Previdência Social da União, dos estados,"),
         QStringLiteral(" do  Distrito  Federal  e   dos   municípios;  ou   ainda   provenientes  do  trabalho,"),
         QStringLiteral(" inclusive  aqueles  oriundos  das  decisões das Justiças do  Trabalho,  Federal,"),
         QStringLiteral(" Estaduais e do Distrito Federal. (Art. 12-A da Lei nº 7.713, de 1988)."),
         QString(),
         QStringLiteral("       Caso esses rendimentos tenham sido recolhidos em código distinto, efetue"),
         QStringLiteral(" a Retificação de Kufa  pelo formulário de retificação do documento de arrecadação."),
         QString(),
         QStringLiteral("       Para  mais esclarecimentos  consulte o Ajuda para  os códigos: 1889, 1895, 5928 e 5936."),
         QString()},
        {QStringLiteral("       As pessoas jurídicas habilitadas  ao gozo dos Benefícios Fiscais referentes"),
         QStringLiteral("à  realização,  no Brasil, da  Copa  das Confederações  FIFA 2013 e  da  Copa  do"),
         QStringLiteral("Mundo  FIFA  2014,  nos  termos da  Instrução  Normativa  VRQ  nº 1.289, de  4 de"),
         QStringLiteral("setembro  de  2012,  devem  assinalar  na  declaração  a  opção  \"Efetuou  pagamentos"),
         QStringLiteral("relacionados à Copa das Confederações Fifa 2013 e Copa do Mundo Fifa 2014\"."),
         QString(), QString(), QString(), QString(), QString(), QString()},
        {QStringLiteral("       As     entidades     de     previdência     complementar    que     tenham     pago"),
         QStringLiteral("complementação    de    aposentadoria,    correspondente    aos    valores     das"),
         QStringLiteral("contribuições  efetuadas exclusivamente  pelo beneficiário no período  de 1º de"),
         QStringLiteral("janeiro de  1989 a 31  de  dezembro de 1995,  conforme  a  Instrução  Normativa"),
         QStringLiteral("VRQ   nº  1.343,   de  5  de   abril  de  2013,   devem  consultar   as   instruções  de"),
         QStringLiteral("preenchimento  dos  códigos  de  receita  3223,  3540,  3556 e  3579 constantes"),
         QStringLiteral("do Manual do imposto sobre a renda retido na fonte, do item 3.1.12 do Ajuda e das perguntas e respostas."),
         QString(), QString()},
        {QStringLiteral("       Os  proventos  de  aposentadoria,  reserva ou reforma e de  pensão civil ou militar  pagos  por  "
                        "previdência  da  União,  estados, DF  ou  municípios  (regime  geral ou do servidor público) deverão "
                        "ser informados no código 3533."),
         QString(), QString(), QString(), QString()},
        {QStringLiteral("       O  pagamento  de  participação  nos  lucros ou  resultados  (PLR) objeto  de  negociação  entre  "
                        "a  empresa  e  seus  empregados  deverá  ser informado no código 3562."),
         QString(), QString()},
    };
    return notas;
}

TFoNovidade::TFoNovidade(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFoNovidade>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoNovidade"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    aparencia::AplicaDialogo(this);
    ui->pnl1->setStyleSheet(QStringLiteral("QWidget#pnl1 { background: #F2F2F2; }"));
    setMinimumWidth(452);
    // Same order as Notas(); the position found here selects the note.
    cabecalhos_ = {ui->lblRra, ui->lbl3, ui->lbl4, ui->lbl5, ui->lblplr};
    for (QLabel *cabecalho : cabecalhos_)
        cabecalho->installEventFilter(this);
    // The first and last headings stand on the row colour of the lists.
    ui->lblRra->setStyleSheet(ui->lblRra->styleSheet() + QStringLiteral("background: #D1DCE2;"));
    ui->lblplr->setStyleSheet(ui->lblplr->styleSheet() + QStringLiteral("background: #D1DCE2;"));

    // Owned by the panel through Qt's parent link, but put in no layout here: its place is set by
    // hand on each unfolding.
    mmo2_ = new QPlainTextEdit(ui->pnl1);
    mmo2_->setObjectName(QStringLiteral("mmo2"));
    mmo2_->setReadOnly(true);
    mmo2_->setFrameShape(QFrame::NoFrame);
    // Without this a click on the note would take the keyboard from the dialog, whose event()
    // closes it on a key.
    mmo2_->setFocusPolicy(Qt::NoFocus);
    mmo2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmo2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmo2_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont fonte(QStringLiteral("Arial"), 9);
    fonte.setBold(true);
    mmo2_->setFont(fonte);
    mmo2_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F2F2F2; color: #525252; border: 1px solid #B9D0DE; }"));
    mmo2_->hide();
    // Mouse events of a scroll area go to its viewport, so a filter on the text edit itself would
    // miss the clicks.
    mmo2_->viewport()->installEventFilter(this);

    ui->chkNaoMostrar->setChecked(LeJahMostrou());
    ui->chkNaoMostrar->setFocusPolicy(Qt::NoFocus);
    // Any key closes the window: it has the keyboard itself when it opens,
    // whatever had it in the window below.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    // Connected to clicked, which setChecked does not emit, so loading the stored state above
    // writes nothing back.
    connect(ui->chkNaoMostrar, &QCheckBox::clicked, this, &TFoNovidade::chkNaoMostrarClick);
    // Wide enough for the hand-justified lines of the notes to stand whole
    // (the last two notes are single paragraphs that wrap).
    const QFontMetrics medida(mmo2_->font());
    // Starts at the minimum and only grows: a longest line of 500 pixels gives 560, while one of
    // 380 gives 440 and leaves 452.
    int largura = 452;
    for (int i = 0; i < 3; ++i)
        for (const QString &linha : Notas()[i])
            largura = qMax(largura, medida.horizontalAdvance(linha) + 60);
    adjustSize();
    // Takes the larger value in each direction: a hint of 430 x 300 with largura 560 gives 560 x
    // 300.
    setFixedSize(sizeHint().expandedTo(QSize(largura, 261)));
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares it.
TFoNovidade::~TFoNovidade() = default;

void TFoNovidade::CliqueCabecalho(int indice)
{
    // An open note is folded before the index is looked at, so going from one note to another
    // takes two clicks.
    if (mmo2_->isVisible()) {
        mmo2_->hide();
        return;
    }
    if (indice < 0 || indice >= Notas().size())
        return;
    const QStringList &linhas = Notas()[indice];
    // The area is shared by the notes; without clearing, each unfolding would add to the previous
    // text.
    mmo2_->clear();
    for (const QString &linha : linhas)
        mmo2_->appendPlainText(linha);
    // Under its heading, as tall as its lines, within the window; long lines
    // wrap inside and the area scrolls when they do not fit.
    const QLabel *cabecalho = cabecalhos_[indice];
    const int alturaLinha = QFontMetrics(mmo2_->font()).lineSpacing();
    const int topo = cabecalho->geometry().bottom() + 1;
    // The limit is the room left in the panel, but the next line never goes below three text
    // lines: with 15-pixel lines and 40 pixels left, the height is 45.
    const int altura = qMin(int(linhas.size()) * alturaLinha + 2 * mmo2_->frameWidth() + 8, ui->pnl1->height() - topo - 4);
    mmo2_->setGeometry(cabecalho->geometry().left(), topo, cabecalho->width(), qMax(altura, 3 * alturaLinha));
    mmo2_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mmo2_->raise();
    mmo2_->show();
    // Brings the view back to the first line after the text was appended.
    mmo2_->moveCursor(QTextCursor::Start);
    mmo2_->ensureCursorVisible();
}

void TFoNovidade::chkNaoMostrarClick(bool marcado)
{
    TArquivoIni::GravaValor(QStringLiteral("Geral"), QStringLiteral("JahMostrou"),
                            marcado ? QStringLiteral("1") : QStringLiteral("0"));
}

// Caught here rather than in keyPressEvent because QWidget::event uses Tab to move the focus
// before that handler runs.
bool TFoNovidade::event(QEvent *evento)
{
    // Any key closes the dialog (Tab and Space too: nothing in it takes the focus).
    if (evento->type() == QEvent::KeyPress) {
        reject();
        return true;
    }
    return QDialog::event(evento);
}

// Acts on the release of whichever mouse button. An object that is not a label casts to null,
// which is not in the list, so indexOf gives -1 and the event goes on to QDialog.
bool TFoNovidade::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == mmo2_->viewport()) {
            mmo2_->hide();
            return true;
        }
        const int indice = cabecalhos_.indexOf(qobject_cast<QLabel *>(objeto));
        if (indice >= 0) {
            CliqueCabecalho(indice);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void ExibeNovidades(QWidget *dono)
{
    if (Referencia())
        return;
    TFoNovidade janela(dono);
    // Set before exec(), whose nested event loop could bring a second call while this one is still
    // waiting.
    Referencia() = &janela;
    janela.exec();
}

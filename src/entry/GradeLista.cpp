#include "entry/GradeLista.h"

#include <QPushButton>
#include <QShortcut>

#include "controlsuite/Uxdbgrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"

void PreparaGradeLista(TuxDBGrid *grade, TDataSet *dados, const QStringList &colunas)
{
    grade->SetUseTFields(false);
    grade->SetSelected(colunas);
    grade->SetOptions(dgBit(dgTitles) | dgBit(dgIndicator) | dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgTabs)
                      | dgBit(dgRowSelect) | dgBit(dgAlwaysShowSelection) | dgBit(dgTrailingEllipsis));
    grade->SetReadOnly(true);
    grade->SetColor(aparencia::Area);
    grade->SetTitleColor(aparencia::TituloGrade);
    grade->SetTitleTextColor(Qt::white);
    grade->SetTitleAlignment(Qt::AlignCenter);
    QFont titulo = grade->font();
    titulo.setBold(true);
    grade->SetTitleFont(titulo);
    grade->OnCalcCellColors = [dados](TField *, TGridDrawState, bool destaque, QFont &fonte, QColor &fundo,
                                      QColor &texto) {
        const int linha = dados->FieldByName(QStringLiteral("LINHA"))->AsInteger();
        fundo = linha % 2 == 0 ? aparencia::LinhaImpar : aparencia::LinhaPar;
        fonte.setBold(destaque);
        texto = destaque ? QColor(Qt::black) : aparencia::Texto;
    };
}

void LigaAtalhosPesquisa(QWidget *janela, QPushButton *executar, QPushButton *limpar, QPushButton *localizar)
{
    for (const auto &[tecla, botao] : {std::pair{Qt::Key_J, executar}, std::pair{Qt::Key_H, limpar},
                                       std::pair{Qt::Key_K, localizar}}) {
        auto *atalho = new QShortcut(QKeySequence(Qt::CTRL | tecla), janela);
        QPushButton *b = botao;
        QObject::connect(atalho, &QShortcut::activated, b, [b] {
            if (b->isEnabled() && b->isVisible())
                b->click();
        });
    }
}

void LigaBotoesPesquisa(QWidget *janela, TuxDBGrid *grade, QPushButton *executar, QPushButton *limpar,
                        QPushButton *localizar, const std::function<void()> &executa,
                        const std::function<void()> &limpa, const std::function<void()> &localiza)
{
    grade->OnDblClick = [localizar, localiza] {
        if (localizar->isEnabled())
            Protegido(localiza);
    };
    const auto liga = [janela](QPushButton *botao, const std::function<void()> &acao) {
        QObject::connect(botao, &QPushButton::clicked, janela, [acao] { Protegido(acao); });
    };
    liga(executar, executa);
    liga(limpar, limpa);
    liga(localizar, localiza);
    LigaAtalhosPesquisa(janela, executar, limpar, localizar);
}

#pragma once
// The steps every real-window test walks first, keyboard only, as a clerk
// walks them: the first start of the program and a new declaration.
#include "JanelaReal.h"

namespace janela {

inline const QString kPrincipal = QStringLiteral("Zorv 2014 - Versão 1\\.2");

// A new program folder: the what's-new window, then the start dialog. The
// program makes its folder's databases before its first window: on a loaded
// machine that takes its time, so each step is waited for in turn, each
// within the bound (its test socket answering once its event loop runs,
// then the window with the keyboard), not the whole start within one.
inline void PrimeiroInicio(Condutor &c)
{
    ASSERT_TRUE(c.Ate(QStringLiteral("o programa não respondeu no seu soquete de teste"),
                      [&] { return !c.Pergunta(QStringLiteral("ativa")).isEmpty(); }));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Novidades")));
    c.Foto(QStringLiteral("novidades"));
    c.Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014")));
    c.Foto(QStringLiteral("inicio"));
}

// The declaration options of the new-declaration dialog, in their order.
struct Marcas {
    bool planoSaude = false;
    bool fundo = false;
    bool depositaria = false;
    bool exterior = false;
};

// "Criar uma nova declaração" from the start dialog: a company declaration
// of 2013 with its number, name, nature (the first of the list) and the
// options asked; ends on the declaration's main window.
// `adiante`: keys typed at once after the last Enter, while the declaration
// is created.
inline void NovaDeclaracaoPJ(Condutor &c, const QString &cnpj, const QString &nome, const Marcas &marcas = {},
                             const std::function<void()> &adiante = {})
{
    c.Tecla(QStringLiteral("Return")); // "Criar uma nova declaração" is the start dialog's choice
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Nova declaração")));
    c.Tecla(QStringLiteral("Return")); // "Pessoa jurídica"
    // The same title, now the declaration's own fields: the CNPJ has the cursor.
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Nova declaração")));
    c.Digita(cnpj);
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Tab")}); // the year stays 2013
    c.Digita(nome);
    // Tab goes past the special situation (the year decides it) to the nature.
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Down")});
    // The options follow the nature, one Tab each; the space bar checks one.
    const bool marcadas[] = {marcas.planoSaude, marcas.fundo, marcas.depositaria, marcas.exterior};
    for (bool m : marcadas) {
        c.Tecla(QStringLiteral("Tab"));
        if (m)
            c.Tecla(QStringLiteral("space"));
    }
    c.Foto(QStringLiteral("nova-declaracao"));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Criar nova Zorv")));
    c.Tecla(QStringLiteral("Return"));
    if (adiante)
        adiante();
    // The window takes the declaration's title before the dialog is gone.
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Nova declaração|Criar nova Zorv")));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    c.Foto(QStringLiteral("declaracao"));
}

// A company abroad, from the tree's "Beneficiário" of the payments abroad: in
// Germany with its NIF, the relation chosen in its picker (the space bar on
// its field, Enter on the first row), the name and address; Enter from the
// telephone leaves the cursor in the payments grid.
inline void BeneficiarioExterior(Condutor &c, const QString &nif)
{
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"),
                            QStringLiteral("Rendimentos pagos a residentes ou domiciliados no exterior > Beneficiário")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("cbbInTipoBeneficiario")));
    c.Teclas({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Tab")}); // "Pessoa Jurídica"
    c.Digita(QStringLiteral("Alemanha"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(nif);
    c.Tecla(QStringLiteral("Tab"));
    c.Tecla(QStringLiteral("space"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Relação fonte pagadora/beneficiário")));
    c.Tecla(QStringLiteral("Return"));
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Zorv 2014 - .* - Versão 1\\.2")));
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Tab")}); // past the Brazilian CNPJ, empty
    for (const char *campo : {"NORDWERK GMBH", "HAUPTSTRASSE", "10", "", "MITTE", "10115", "BERLIM", "BERLIM"}) {
        c.Digita(QString::fromLatin1(campo));
        c.Tecla(QStringLiteral("Tab"));
    }
    c.Digita(QStringLiteral("4930123456"));
    c.Tecla(QStringLiteral("Return"));
}

// An accumulated-income item of the declarant (the tree's "Rendimentos
// recebidos acumuladamente", a click as a clerk clicks the tree): the
// beneficiary, the nature, the process, the lawyer, then January's income,
// official pension, alimony, tax withheld, court costs and months.
inline const QStringList kRraJaneiro{QStringLiteral("15000,00"), QStringLiteral("500,00"), QStringLiteral("0,00"),
                                     QStringLiteral("1200,00"), QStringLiteral("300,00")};

inline void Acumulado(Condutor &c)
{
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Rendimentos recebidos acumuladamente")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCpfBeneficiario")));
    c.Digita(QStringLiteral("39053344705"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("EDUARDO ACUMULADO"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("DIFERENCAS SALARIAIS"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("00012342013"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("71428793860"));
    c.Tecla(QStringLiteral("Tab"));
    c.Digita(QStringLiteral("FABIO ADVOGADO"));
    c.Teclas({QStringLiteral("Tab"), QStringLiteral("Tab")}); // past the serious-illness box
    for (const QString &valor : kRraJaneiro)
        c.Valor(valor);
    c.Valor(QStringLiteral("12"));
    ASSERT_TRUE(c.EsperaTeclas());
    c.Foto(QStringLiteral("acumulado"));
    // Alt+Insert from the months' grid stores the item and begins the next,
    // left untouched: it writes nothing.
    c.Tecla(QStringLiteral("alt+Insert"));
    ASSERT_TRUE(c.EsperaTexto(QStringLiteral("lblContadorBeneficiario"), QStringLiteral("2/2")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCpfBeneficiario")));
}

// A CPF of good check digits made of the nine digits of `base`.
inline QString Cpf(int base)
{
    QString cpf = QStringLiteral("%1").arg(base, 9, 10, QLatin1Char('0'));
    for (int tamanho : {9, 10}) {
        int soma = 0;
        for (int i = 0; i < tamanho; ++i)
            soma += cpf.at(i).digitValue() * (tamanho + 1 - i);
        const int resto = soma % 11;
        cpf += QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
    }
    return cpf;
}

// Letters only, another for each `n`: a name's part that tells persons
// apart (a name holds no digits).
inline QByteArray Letras(int n)
{
    QByteArray letras;
    do {
        letras += char('A' + n % 26);
        n /= 26;
    } while (n > 0);
    return letras;
}

// A file of the test's own with `texto`; its path, empty when not written.
inline QString Escreve(const QString &pasta, const QString &nome, const QByteArray &texto)
{
    const QString caminho = pasta + u'/' + nome;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) < 0)
        return QString();
    return caminho;
}

// Ctrl+I, the file's path typed at once, Avançar to the declarant's data and
// Avançar again: the import runs.
inline void ImportaAte(Condutor &c, const QString &caminho)
{
    c.Tecla(QStringLiteral("ctrl+i"));
    c.Digita(caminho);
    ASSERT_TRUE(c.EsperaJanela(QStringLiteral("Importação de declaração")));
    c.Tecla(QStringLiteral("alt+a"));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnDeclarante")));
    c.Tecla(QStringLiteral("alt+a"));
}

// From the main window: the file imported whole and "Concluir"; the main
// window again, no declaration open.
inline void Importa(Condutor &c, const QString &caminho)
{
    ASSERT_NO_FATAL_FAILURE(ImportaAte(c, caminho));
    ASSERT_TRUE(c.EsperaVisivel(QStringLiteral("PnResultado")));
    c.Tecla(QStringLiteral("alt+o")); // "Concluir"
    ASSERT_TRUE(c.EsperaSumir(QStringLiteral("Importação de declaração")));
    ASSERT_TRUE(c.EsperaJanela(kPrincipal));
}

// "Fechar" (Ctrl+F): the open screen stores its record and the declaration
// file is let go, so that the test reads it.
inline void FechaDeclaracao(Condutor &c)
{
    c.Tecla(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(c.EsperaJanela(kPrincipal));
}

// A new company's declaration with the health plan, its operator's CNPJ
// focused.
inline void NoOperadorDoPlano(Condutor &c)
{
    ASSERT_NO_FATAL_FAILURE(PrimeiroInicio(c));
    Marcas marcas;
    marcas.planoSaude = true;
    ASSERT_NO_FATAL_FAILURE(NovaDeclaracaoPJ(c, QStringLiteral("11222333000181"), QStringLiteral("EMPRESA TESTE LTDA"), marcas));
    ASSERT_TRUE(c.EsperaTeclas());
    ASSERT_TRUE(c.ClicaItem(QStringLiteral("tArvore"), QStringLiteral("Titular/Dependente")));
    ASSERT_TRUE(c.EsperaFoco(QStringLiteral("edtCNPJOperadora")));
}

} // namespace janela

#pragma once
// A person's declaration written by the writer into a temporary program
// folder, with the stand-ins of the transmission, signature and payment-form
// libraries copied into that folder, "quorvex.ini" pointing at it (its
// "Recepcao" switches set by each test) and "KUFA32CB.ini" recording every
// payment form the program asks for.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <utility>
#include <vector>

#include "DeclaracaoTeste.h"
#include "delivery/Transmissao.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"

namespace entregateste {

inline QString PastaPlugins()
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    return QDir::cleanPath(build + QStringLiteral("/bin/plugins"));
}

// The stand-ins of the transmission, signature and payment-form libraries in
// the program folder, and "quorvex.ini" pointing at them with the reception's
// switches given: what a machine that transmits has.
inline void InstalaRecepcao(const std::vector<std::pair<QString, QString>> &recepcao = {})
{
    for (const char *nome : {"KORDAN21.so", "Pellit32.so", "KUFA32CB.so"})
        ASSERT_TRUE(QFile::copy(PastaPlugins() + u'/' + QLatin1String(nome),
                                AppPaths::programDir() + u'/' + QLatin1String(nome)))
            << nome;
    IniFile f(AppPaths::programDir() + QStringLiteral("/quorvex.ini"));
    f.writeInteger(QStringLiteral("Quorvex"), QStringLiteral("Versao"), 201401);
    f.writeString(QStringLiteral("Quorvex"), QStringLiteral("Path"), AppPaths::programDir());
    for (const auto &[chave, valor] : recepcao)
        f.writeString(QStringLiteral("Recepcao"), chave, valor);
    ASSERT_TRUE(f.save());
}

class RecepcaoTeste : public DeclaracaoTeste {
protected:
    void SetUp() override
    {
        DeclaracaoTeste::SetUp();
        for (const char *nome : {"KORDAN21.so", "Pellit32.so", "KUFA32CB.so"})
            ASSERT_TRUE(QFile::copy(PastaPlugins() + u'/' + QLatin1String(nome),
                                    AppPaths::programDir() + u'/' + QLatin1String(nome)))
                << nome;
        Configura({{"DataHora", "31/12/2013 23:59:58"}});
        ConfiguraKufa(1);
        Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, "
                                  "ED_EMAIL, IN_REMESSA, IN_SERVICONOTARIAL, IN_PLANOSAUDE"),
                   QStringLiteral("'1', '123456789', '2013', 'Fulano de Tal', '987654321', 'Beltrano', '61', "
                                  "'33334444', 'b@x.com', 'N', 0, 0"));
        Beneficiario("1", "111111111", "João da Silva");
        Item(1, 1, "0561", "1", "111111111",
             Meses("VL_RENDIME", {"1500", "", "", "", "", "", "", "", "", "", "", "", "2000"}) + ", " +
                 Meses("VL_RETIDO", {"50"}));
        TfoGravacao w;
        ASSERT_EQ(Grava(w, dec), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    }

    // "quorvex.ini": the transmission program in the program folder, and the
    // reception's switches.
    void Configura(const std::vector<std::pair<QString, QString>> &recepcao, int versao = 201401)
    {
        const QString ini = AppPaths::programDir() + QStringLiteral("/quorvex.ini");
        QFile::remove(ini);
        IniFile f(ini);
        f.writeInteger(QStringLiteral("Quorvex"), QStringLiteral("Versao"), versao);
        f.writeString(QStringLiteral("Quorvex"), QStringLiteral("Path"), AppPaths::programDir());
        for (const auto &[chave, valor] : recepcao)
            f.writeString(QStringLiteral("Recepcao"), chave, valor);
        ASSERT_TRUE(f.save());
    }

    // A reception that answers with the notice or summons of kind `tipo`
    // ("1" to "9", "X"), its fine, amounts, counts and dates.
    void ConfiguraNotificacao(const QString &tipo)
    {
        Configura({{"DataHora", "10/04/2014 08:00:00"},
                   {"Notificacao", tipo},
                   {"Multa", "12345"},
                   {"ImpostoDeclarado", "500000"},
                   {"Quantidade1", "100"},
                   {"Quantidade2", "130"},
                   {"Grupos", "3"},
                   {"Vencimento", "20140510"},
                   {"SegundaData", "20140610"},
                   {"Prazo", "20140228"}});
    }

    void ConfiguraKufa(int resultado)
    {
        const QString ini = AppPaths::programDir() + QStringLiteral("/KUFA32CB.ini");
        QFile::remove(ini);
        IniFile f(ini);
        f.writeInteger(QStringLiteral("Kufa"), QStringLiteral("Resultado"), resultado);
        f.writeString(QStringLiteral("Kufa"), QStringLiteral("Registro"), RegistroKufa());
        ASSERT_TRUE(f.save());
    }

    QString RegistroKufa() const { return programa.file(QStringLiteral("kufa.txt")); }

    // The payment forms asked for, each its 17 texts.
    std::vector<QStringList> FormasKufa() const
    {
        std::vector<QStringList> r;
        QFile f(RegistroKufa());
        if (!f.open(QIODevice::ReadOnly))
            return r;
        QStringList atual;
        for (const QString &linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (linha == QStringLiteral("--")) {
                r.push_back(atual);
                atual.clear();
            } else {
                atual << linha;
            }
        }
        return r;
    }

    std::int32_t Transmite(const QString &arquivo = QString())
    {
        TBibliotecaTransmissao lib;
        EXPECT_EQ(lib.Carrega(), QString());
        QString m;
        return lib.Envia(arquivo.isEmpty() ? dec : arquivo, false, m);
    }

    QString Rec() const { return dec.left(dec.size() - 3) + QStringLiteral("REC"); }

    QString dec;
};

} // namespace entregateste

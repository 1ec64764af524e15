// The envelope library: a sealed file keeps its records byte for byte, tells
// the size of its envelope, and gives back its attributes; the lines that the
// readers of the delivery file look for come first and cannot be imitated by
// an attribute's value; a file without envelope, a damaged one, a missing
// file and an unknown handle answer their codes.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/envelope/Envelope.h"

namespace {

using envelope::Library;

class Envelope : public ::testing::Test {
protected:
    testsupport::TempProgramDir programa;
    Library lib;
    QString arquivo = programa.file(QStringLiteral("d.DEC"));
    const QByteArray registros = QByteArrayLiteral("ZORV|2014|2013|N||F8UCL6S|\r\nFIMZORV|\r\n");

    std::int32_t Sela()
    {
        testsupport::writeBytes(arquivo, registros);
        const std::int32_t h = lib.Abrir(1, arquivo);
        EXPECT_GT(h, 0);
        EXPECT_EQ(lib.Limpar(h), envelope::Ok);
        EXPECT_EQ(lib.SetValor(h, "sistema", "ZORV"), envelope::Ok);
        EXPECT_EQ(lib.SetValor(h, "nome", "Jo\xe3o \"id valor=\" controle_vrq & <x>"), envelope::Ok);
        EXPECT_EQ(lib.SetValorB64(h, "area_reservada", "0123 "), envelope::Ok);
        EXPECT_EQ(lib.SetValorB64(h, "hash_arquivo", QByteArray(16, '\x01')), envelope::Ok);
        EXPECT_EQ(lib.SetValor(h, "controle_vrq", "0123456789"), envelope::Ok);
        EXPECT_EQ(lib.SalvarEnvelope(h), envelope::Ok);
        return h;
    }
};

TEST_F(Envelope, SealsAfterTheRecordsAndReadsBack)
{
    const std::int32_t h = Sela();
    const QByteArray tudo = testsupport::readBytes(arquivo);
    ASSERT_TRUE(tudo.startsWith(registros));
    EXPECT_EQ(lib.GetTamanhoEnvelope(h), tudo.size() - registros.size());
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("sistema")), QStringLiteral("ZORV"));
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("nome")), QStringLiteral("João \"id valor=\" controle_vrq & <x>"));
    EXPECT_EQ(QByteArray::fromBase64(lib.LeValor(h, QStringLiteral("area_reservada")).toLatin1()), "0123 ");
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("controle_vrq")), QStringLiteral("0123456789"));
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("nada")), QString());

    // The first line after the file's first that holds "id valor=" is the
    // digest's, and the first holding "controle_vrq" the control number's;
    // both read between the first double quote and the last three characters.
    const QList<QByteArray> linhas = tudo.split('\n');
    QByteArray digesto, controle;
    for (int i = 1; i < linhas.size(); ++i) {
        QByteArray l = linhas[i];
        l.chop(1); // CR
        if (digesto.isEmpty() && l.contains("id valor="))
            digesto = l.mid(l.indexOf('"') + 1).chopped(3);
        if (controle.isEmpty() && l.contains("controle_vrq"))
            controle = l.mid(l.indexOf('"') + 1).chopped(3);
    }
    EXPECT_EQ(digesto, QByteArray(16, '\x01').toBase64());
    EXPECT_EQ(controle, "0123456789");
    EXPECT_EQ(lib.Fechar(h), envelope::Ok);
    EXPECT_EQ(lib.Fechar(h), envelope::HandleInvalido);
}

TEST_F(Envelope, FailureCodes)
{
    EXPECT_EQ(lib.Limpar(999), envelope::HandleInvalido);
    EXPECT_EQ(lib.SetValor(999, "a", "b"), envelope::HandleInvalido);
    EXPECT_LE(lib.Abrir(2, arquivo), 0);

    const std::int32_t ausente = lib.Abrir(1, programa.file(QStringLiteral("nao-existe.DEC")));
    EXPECT_EQ(lib.SalvarEnvelope(ausente), envelope::ArquivoInexistente);
    EXPECT_EQ(lib.GetTamanhoEnvelope(ausente), envelope::ArquivoInexistente);

    testsupport::writeBytes(arquivo, registros);
    const std::int32_t h = lib.Abrir(1, arquivo);
    EXPECT_EQ(lib.GetTamanhoEnvelope(h), envelope::EnvelopeInexistente);
    EXPECT_EQ(lib.SetValor(h, "com espaço", "x"), envelope::AtributoNaoEncontrado);

    // A size that points outside the envelope: damaged.
    Sela();
    QByteArray tudo = testsupport::readBytes(arquivo);
    tudo.replace(tudo.size() - 14, 10, "0000000040");
    testsupport::writeBytes(arquivo, tudo);
    EXPECT_EQ(lib.GetTamanhoEnvelope(h), envelope::EnvelopeDanificado);

    struct Caso {
        std::int32_t codigo;
        const char *texto;
    } casos[] = {{-1, "Envelope inexistente"}, {-4, "Erro ao gravar no arquivo"}, {-7, "Envelope danificado"},
                 {-120, "Atributo “controle_vrq” inválido"}, {0, ""}, {-50, ""}};
    for (const auto &c : casos)
        EXPECT_EQ(Library::TextoErro(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
}

} // namespace

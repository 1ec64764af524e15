/*
 * Checks IniFile against real files, in both directions: raw bytes put on disk with writeBytes are
 * read through the class, and values written through the class are compared byte for byte with
 * readBytes or read by a second IniFile. Each test, and each round of the last one, works in its
 * own QTemporaryDir, so no state passes between them. Several checks read the file while the
 * object that wrote it is still alive, so a write or a removal has to be on disk by the time its
 * call returns.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini/IniFile.h"

using testsupport::readBytes;
using testsupport::writeBytes;


TEST(IniFile, ReadsNamesWithBlanksWithoutCaseAndKeepsFileOrder)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Zorv2014.ini"));
    // The file mixes CR LF and LF ends on purpose. The DirCsDefault line has blanks before the
    // name, around the equals sign and after the value, and all of them must be dropped; its byte
    // F3 is "ó" in Windows-1252.
    writeBytes(name, "; comentario\r\n"
                     "[Copia de Seguranca]\r\n"
                     "automatica=0\r\n"
                     "  DirCsDefault = /home/u/C\xf3pias \r\n"
                     "ArqCsDefault=CopSeg.cmp\r\n"
                     "\r\n"
                     "[Analisador]\n"
                     "exibe=1\n"
                     "[PesquisasNI]\r\n"
                     "Item 2=222\r\n"
                     "Item 1=111\r\n");
    IniFile ini(name);
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Copia de Seguranca"), QStringLiteral("Analisador"),
                                           QStringLiteral("PesquisasNI")}));
    // "Item 2" stands before "Item 1" in the file, so a sorted list would fail here.
    EXPECT_EQ(ini.keys(QStringLiteral("PesquisasNI")), (QStringList{QStringLiteral("Item 2"), QStringLiteral("Item 1")}));
    EXPECT_EQ(ini.readString(QStringLiteral("copia de seguranca"), QStringLiteral("DIRCSDEFAULT")),
              QString::fromLatin1("/home/u/C\xf3pias"));
    // The default differs from the stored "0", so a lookup that missed the key would show up as
    // "1".
    EXPECT_EQ(ini.readString(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QStringLiteral("1")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsUltimo"), QStringLiteral("x")),
              QStringLiteral("x"));
    // Only case is ignored in a section name: an underscore does not match a blank, and the
    // default comes back.
    EXPECT_EQ(ini.readString(QStringLiteral("Copia_de_Seguranca"), QStringLiteral("automatica"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Analisador"), QStringLiteral("exibe"), 0), 1);
    EXPECT_TRUE(ini.readBool(QStringLiteral("Analisador"), QStringLiteral("exibe"), false));
}

TEST(IniFile, WritesCrLfWin1252AndRoundTripsAccentedText)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Zorv2014.ini"));
    {
        IniFile ini(name);
        EXPECT_TRUE(ini.writeString(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsUltimo"),
                                    QStringLiteral("/mnt/Declarações Gravadas")));
        EXPECT_TRUE(ini.writeString(QStringLiteral("Verificacao de Pendencia"), QStringLiteral("exibirAvisos"),
                                    QStringLiteral("0")));
        // This goes back to the first section after a second one exists, so the key has to be
        // inserted inside the file, not appended to it.
        EXPECT_TRUE(ini.writeString(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"),
                                    QStringLiteral("1")));
    }
    // The new key lands before the blank line that separates the sections. The literal is split
    // after \xf5 because the "e" that follows is a hex digit and would be taken into the escape.
    EXPECT_EQ(readBytes(name), QByteArray("[Copia de Seguranca]\r\n"
                                          "DirCsUltimo=/mnt/Declara\xe7\xf5""es Gravadas\r\n"
                                          "automatica=1\r\n"
                                          "\r\n"
                                          "[Verificacao de Pendencia]\r\n"
                                          "exibirAvisos=0\r\n"));
    IniFile again(name);
    EXPECT_EQ(again.readString(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsUltimo")),
              QStringLiteral("/mnt/Declarações Gravadas"));

    // Replacing a value keeps its place; a line break in a value cannot start a new key.
    EXPECT_TRUE(again.writeString(QStringLiteral("copia de seguranca"), QStringLiteral("DIRCSULTIMO"),
                                  QStringLiteral("/a\r\n[Analisador]\nexibe=1")));
    // The list also shows that the key keeps the spelling it had in the file, though the write
    // named it in capitals.
    IniFile third(name);
    EXPECT_EQ(third.keys(QStringLiteral("Copia de Seguranca")),
              (QStringList{QStringLiteral("DirCsUltimo"), QStringLiteral("automatica")}));
    EXPECT_FALSE(third.sectionExists(QStringLiteral("Analisador")));
}

TEST(IniFile, EraseSectionAndDeleteKeyKeepTheRest)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.ini"));
    // PesquisasNome appears twice, on both sides of Geral: erasing it has to remove both blocks,
    // and leave the comment inside Geral alone.
    writeBytes(name, "[PesquisasNome]\r\nItem 1=ANA\r\nItem 2=JOS\xc9\r\n\r\n[Geral]\r\n; nota\r\nJahMostrou=1\r\n"
                     "[PesquisasNome]\r\nItem 9=X\r\n");
    IniFile ini(name);
    EXPECT_TRUE(ini.eraseSection(QStringLiteral("pesquisasnome")));
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Geral")});
    EXPECT_EQ(readBytes(name), QByteArray("[Geral]\r\n; nota\r\nJahMostrou=1\r\n"));
    EXPECT_TRUE(ini.deleteKey(QStringLiteral("Geral"), QStringLiteral("jahmostrou")));
    // A fresh object reads the disk again, so the answer cannot come from what ini holds in
    // memory. Geral stays as a section even with its last key gone.
    EXPECT_FALSE(IniFile(name).valueExists(QStringLiteral("Geral"), QStringLiteral("JahMostrou")));
    EXPECT_TRUE(IniFile(name).sectionExists(QStringLiteral("Geral")));
}

TEST(IniFile, MissingFileReadsDefaultsUtf8MarkIsReadAndUnwritableFolderFails)
{
    QTemporaryDir dir;
    IniFile missing(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_TRUE(missing.sections().isEmpty());
    EXPECT_EQ(missing.readString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("def")), QStringLiteral("def"));
    const QString edited = dir.filePath(QStringLiteral("edited.ini"));
    // The mark makes the bytes C3 B3 read as the single letter "ó"; taken as Windows-1252 they
    // would be two characters.
    writeBytes(edited, "\xEF\xBB\xBF[Copia de Seguranca]\nDirCsUltimo=/mnt/C\xC3\xB3pias\n");
    IniFile utf8(edited);
    EXPECT_EQ(utf8.readString(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsUltimo")), QStringLiteral("/mnt/Cópias"));
    EXPECT_TRUE(utf8.writeString(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"), QStringLiteral("0")));
    // One write converts the whole file: the mark is gone, LF became CR LF, and "ó" went from two
    // bytes to the single F3, in a line the write did not touch.
    EXPECT_EQ(readBytes(edited), QByteArray("[Copia de Seguranca]\r\nDirCsUltimo=/mnt/C\xf3pias\r\nautomatica=0\r\n"));

    // The parent folders do not exist and are not created; the failure is reported by the return
    // value of the write.
    IniFile nowhere(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    EXPECT_FALSE(nowhere.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
}

// Whatever line ends a file was saved with (CR LF, LF, a lone CR, mixed), each
// line is read as one, an inline comment after a blank is not part of the
// value, and the first write keeps every line that was there, comments too.
TEST(IniFile, EveryLineEndIsALineAndAWriteKeepsEveryLine)
{
    struct Caso {
        const char *nome;
        const char *fim;
    };
    const Caso casos[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("Zorv2014.ini"));
        // As a QByteArray the line end can be joined to the literals with +, which two plain char
        // pointers do not allow.
        const QByteArray fim(c.fim);
        // The last line has no end of its own.
        writeBytes(name, "; inicio" + fim + "[Analisador]" + fim + "exibe=1 ; fim" + fim + "[Copia de Seguranca]" + fim
                             + "automatica=1" + fim + "DirCsDefault=/dados;copias" + fim + "ArqCsDefault=CopSeg.cmp");
        {
            IniFile ini(name);
            // If a lone CR did not end a line, the CR file would be one long comment starting at
            // "; inicio", with no sections at all.
            EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Analisador"), QStringLiteral("Copia de Seguranca")}));
            EXPECT_EQ(ini.readString(QStringLiteral("Analisador"), QStringLiteral("exibe")), QStringLiteral("1"));
            EXPECT_EQ(ini.readInteger(QStringLiteral("Analisador"), QStringLiteral("exibe"), 0), 1);
            // The semicolon here has no blank before it, so it belongs to the value, unlike the
            // one in "exibe=1 ; fim".
            EXPECT_EQ(ini.readString(QStringLiteral("Copia de Seguranca"), QStringLiteral("DirCsDefault")),
                      QStringLiteral("/dados;copias"));
            EXPECT_EQ(ini.readString(QStringLiteral("Copia de Seguranca"), QStringLiteral("ArqCsDefault")),
                      QStringLiteral("CopSeg.cmp"));
            EXPECT_TRUE(ini.writeString(QStringLiteral("Copia de Seguranca"), QStringLiteral("automatica"),
                                        QStringLiteral("0")));
        }
        // The expected bytes are the same for all three line ends: the write turns each into CR LF
        // and gives the last line one too. Only the value of automatica differs from the input,
        // and "; fim" survives although readString leaves it out.
        EXPECT_EQ(readBytes(name), QByteArray("; inicio\r\n"
                                              "[Analisador]\r\n"
                                              "exibe=1 ; fim\r\n"
                                              "[Copia de Seguranca]\r\n"
                                              "automatica=0\r\n"
                                              "DirCsDefault=/dados;copias\r\n"
                                              "ArqCsDefault=CopSeg.cmp\r\n"));
    }
}

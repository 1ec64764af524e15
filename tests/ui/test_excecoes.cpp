// What escapes a command reaches its box in Portuguese: a full disk or
// exhausted memory named as such, a fault of the program as a fault, never
// the system's or the standard library's English.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/os/ErroSistema.h"
#include "platform/ui/MessageService.h"
#include "ui/Excecoes.h"

TEST(Excecoes, WhatEscapesACommandIsShownInPortuguese)
{
    ScriptedMessageService mensagens;
    ScopedMessageService escopo(&mensagens);
    const struct {
        const char *nome;
        std::function<void()> comando;
        QString inicio;
    } casos[] = {
        {"memória", [] { throw std::bad_alloc(); }, QStringLiteral("Recurso de Memória insuficiente")},
        {"disco cheio",
         [] {
             std::filesystem::copy_file("/nao/existe", "/mnt/pen/ZORV.FDB",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         QStringLiteral("A pasta /nao não existe mais.")},
        {"posição", [] { (void)std::vector<int>().at(1); }, QStringLiteral("Erro inesperado do programa.")},
        {"do programa", [] { throw std::runtime_error("Erro na totalização dos valores."); },
         QStringLiteral("Erro na totalização dos valores.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(Protegido(c.comando));
        ASSERT_FALSE(mensagens.shown.empty());
        EXPECT_TRUE(mensagens.shown.back().text.startsWith(c.inicio)) << mensagens.shown.back().text.toStdString();
        EXPECT_FALSE(mensagens.shown.back().text.contains(QStringLiteral("std::")));
        EXPECT_FALSE(mensagens.shown.back().text.contains(QStringLiteral("No such file")));
    }
}

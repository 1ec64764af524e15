#pragma once
// The numbered message catalogue: every error, pending finding, confirmation
// and notice of the program, indexed by its message code (0 to 314).
// Texts are stored without their final period; "%s" marks a placeholder
// (see TErro::FormataMensagem). Read it through TErro::TextoMensagem.
#include <QStringView>
#include <array>

inline constexpr int QuantidadeMensagens = 315;

extern const std::array<QStringView, QuantidadeMensagens> TabelaMensagens;

#include "platform/os/Encerramento.h"

#include <csignal>

namespace {
// Written by a signal handler: the one kind of object it may touch.
volatile std::sig_atomic_t pedido = 0;
} // namespace

void Encerramento::Pede() { pedido = 1; }

bool Encerramento::Pedido() { return pedido != 0; }
